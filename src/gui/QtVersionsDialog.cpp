/*
 * Lets the user pick one of several saved versions from a list, with the selected one's text
 * beside it. The constructor builds the widgets and connections once; each ChooseVersion call then
 * fills them, runs the dialog modally and empties them again. Selecting a row drives the preview
 * through a callback that is held only during that call.
 */
#include "QtVersionsDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Bytes.h"

namespace kelp::gui {

QtVersionsDialog::QtVersionsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("EarlierVersionsDialog"));
  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("VersionList"));
  list_->setColumnCount(3);
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->header()->setStretchLastSection(true);
  list_->setHeaderLabels({tr("Saved"), tr("Size"), tr("Note")});
  preview_ = new QPlainTextEdit(this);
  preview_->setObjectName(QStringLiteral("VersionPreview"));
  preview_->setReadOnly(true);
  preview_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  auto* split = new QSplitter(Qt::Horizontal, this);
  split->addWidget(list_);
  split->addWidget(preview_);
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 1);
  split->setSizes({380, 380});
  restore_ = new QPushButton(this);
  restore_->setObjectName(QStringLiteral("RestoreVersion"));
  restore_->setDefault(true);
  cancel_ = new QPushButton(this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(restore_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(split, 1);
  layout->addLayout(buttons);
  resize(760, 440);
  connect(restore_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
  // Also runs with a null item when the list loses its current row; Restore is then disabled and
  // the preview emptied.
  connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    restore_->setEnabled(item != nullptr);
    if (!item || !previewOf_) {
      preview_->clear();
      return;
    }
    // Rows are added in order and never sorted, so the item's index is also its index in the
    // caller's rows.
    const std::string text = previewOf_(list_->indexOfTopLevelItem(item));
    if (text.empty()) preview_->setPlaceholderText(emptyText_);
    preview_->setPlainText(FromBytes(text));
  });
}

std::optional<int> QtVersionsDialog::ChooseVersion(const VersionsDialogTexts& texts, const std::vector<VersionRow>& rows,
                                                   const std::function<std::string(int)>& preview) {
  setWindowTitle(FromUtf8(texts.title));
  restore_->setText(FromUtf8(texts.restore));
  cancel_->setText(FromUtf8(texts.cancel));
  emptyText_ = FromUtf8(texts.empty);
  // Set before a row is made current below, since that selection already asks for the first
  // preview.
  previewOf_ = preview;
  list_->clear();
  for (const auto& r : rows)
    list_->addTopLevelItem(new QTreeWidgetItem({FromBytes(r.when), FromBytes(r.size), FromBytes(r.whose)}));
  for (int c = 0; c < 3; ++c) list_->resizeColumnToContents(c);
  if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
  list_->setFocus();
  const bool ok = exec() == QDialog::Accepted;
  // Read before the list is cleared; -1 means no row is current, so even an accepted dialog
  // returns nullopt.
  const int row = list_->currentItem() ? list_->indexOfTopLevelItem(list_->currentItem()) : -1;
  // Dropped before clearing, so that no selection change from here on reaches the caller's
  // function.
  previewOf_ = nullptr;
  list_->clear();
  preview_->clear();
  if (!ok || row < 0) return std::nullopt;
  return row;
}

}  // namespace kelp::gui
