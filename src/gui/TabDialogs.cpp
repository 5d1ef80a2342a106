/*
 * Shows two modal lists on behalf of core code that knows nothing of Qt. A ShowModal call converts
 * the byte strings to QString, fills the dialog and blocks in exec() while button clicks travel to
 * the controller passed for that call. From inside those callbacks the controller can read the
 * chosen row through SelectedIndex and, in the editor, replace the rows through SetItems. Both
 * dialogs are reused between openings, so run() resets the title, the rows and the controller
 * pointer each time.
 */
#include "TabDialogs.h"

#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "Bytes.h"

namespace kelp::gui {

namespace {

// Keeps order and duplicates, so a row number in the list is also the index in the core's vector.
QStringList ToList(const std::vector<std::string>& items) {
  QStringList out;
  for (const auto& i : items) out << FromBytes(i);
  return out;
}

// An absent or out-of-range index leaves nothing selected: with 3 items, 2 selects the last row
// and 3 selects none.
void Fill(QListWidget* list, const QStringList& items, std::optional<int> selected) {
  list->clear();
  list->addItems(items);
  if (selected && *selected >= 0 && *selected < list->count()) {
    list->setCurrentRow(*selected);
  } else {
    list->setCurrentRow(-1);
    list->clearSelection();
  }
}

}  // namespace

// ---------------------------------------------------------------- chooser

CategoryChooserDialog::CategoryChooserDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("TFormCategories");
  setModal(true);
  list_ = new QListWidget(this);
  list_->setObjectName("ListBox1");
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  auto* ok = new QPushButton(tr("OK"), this);
  ok->setObjectName("OK");
  ok->setDefault(true);
  auto* cancel = new QPushButton(tr("Cancel"), this);
  cancel->setObjectName("Cancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(buttons);
  resize(260, 300);
  // The controller is asked while the dialog is still open, so it can read the selection; on false
  // the dialog stays up for another try.
  connect(ok, &QPushButton::clicked, this, [this] {
    if (controller_ && controller_->OnOkPressed()) accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CategoryChooserDialog::run(const QString& title, const QStringList& items, CategoryChooserController& controller) {
  setWindowTitle(title);
  Fill(list_, items, std::nullopt);
  // A focused list draws its first entry as current, which reads as chosen.
  findChild<QPushButton*>("OK")->setFocus();
  controller_ = &controller;
  // The result is dropped: after Cancel the caller knows only that OnOkPressed never agreed.
  exec();
  controller_ = nullptr;
}

// ---------------------------------------------------------------- list editor

ListEditorDialog::ListEditorDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("TEditForm");
  setModal(true);
  list_ = new QListWidget(this);
  list_->setObjectName("ListBox1");
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  auto make = [this](const char* name) {
    auto* b = new QPushButton(this);
    b->setObjectName(name);
    // Otherwise QDialog would let Enter in the list press one of these buttons.
    b->setAutoDefault(false);
    return b;
  };
  add_ = make("AddTabName");
  remove_ = make("DeleteTabName");
  rename_ = make("EditTabName");
  // SignalCloser finds this button by its object name to tell the editor from dialogs it may
  // reject, so the two must change together.
  close_ = make("CloseChanges");
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(add_);
  buttons->addWidget(remove_);
  buttons->addWidget(rename_);
  buttons->addStretch();
  buttons->addWidget(close_);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  resize(340, 300);
  connect(add_, &QPushButton::clicked, this, [this] { if (controller_) controller_->OnAddPressed(); });
  connect(remove_, &QPushButton::clicked, this, [this] { if (controller_) controller_->OnDeletePressed(); });
  connect(rename_, &QPushButton::clicked, this, [this] { if (controller_) controller_->OnRenamePressed(); });
  connect(close_, &QPushButton::clicked, this, [this] {
    if (!controller_ || !controller_->OnClosePressed()) return;
    // closeEvent lets a close through only while this is set; it is cleared afterwards because the
    // same dialog is opened again.
    closing_ = true;
    done(QDialog::Accepted);
    closing_ = false;
  });
}

void ListEditorDialog::run(const ListEditorCaptions& captions, const QStringList& items,
                           ListEditorController& controller) {
  setWindowTitle(FromBytes(captions.title));
  add_->setText(FromBytes(captions.add));
  remove_->setText(FromBytes(captions.remove));
  rename_->setText(FromBytes(captions.rename));
  close_->setText(FromBytes(captions.close));
  Fill(list_, items, std::nullopt);
  add_->setFocus();
  controller_ = &controller;
  exec();
  controller_ = nullptr;
}

// The base reject() is not called, so a controller that refuses keeps the dialog open.
void ListEditorDialog::reject() { close_->click(); }

void ListEditorDialog::closeEvent(QCloseEvent* event) {
  // Close is the way out, so every opening ends in a commit.
  if (closing_) event->accept();
  else event->ignore();
}

// ---------------------------------------------------------------- the port

CategoryChooserDialog* QtTabDialogs::Chooser() {
  // The QPointer turns null if the parent deletes the dialog, and the next call then builds a new
  // one.
  if (!chooser_) chooser_ = new CategoryChooserDialog(parent_);
  return chooser_;
}

ListEditorDialog* QtTabDialogs::ListEditor() {
  if (!editor_) editor_ = new ListEditorDialog(parent_);
  return editor_;
}

void QtTabDialogs::ShowModal(const std::string& title, const std::vector<std::string>& categories,
                             CategoryChooserController& controller) {
  CategoryChooserDialog* dlg = Chooser();
  // Restored afterwards, so if one dialog opens from the other's callback, SelectedIndex reads the
  // outer list again once the inner one closes.
  QListWidget* before = shownList_;
  shownList_ = dlg->list();
  dlg->run(FromBytes(title), ToList(categories), controller);
  shownList_ = before;
}

void QtTabDialogs::ShowModal(const ListEditorCaptions& captions, const std::vector<std::string>& items,
                             ListEditorController& controller) {
  ListEditorDialog* dlg = ListEditor();
  QListWidget* before = shownList_;
  shownList_ = dlg->list();
  dlg->run(captions, ToList(items), controller);
  shownList_ = before;
}

// Meant for use while the editor is shown, since run() refills the list at each opening.
void QtTabDialogs::SetItems(const std::vector<std::string>& items, std::optional<int> selected) {
  Fill(ListEditor()->list(), ToList(items), selected);
}

std::optional<int> QtTabDialogs::SelectedIndex() const {
  // Asks for the selection, not the current row, because a list can have a current row with
  // nothing selected.
  if (!shownList_ || shownList_->selectedItems().isEmpty()) return std::nullopt;
  return shownList_->row(shownList_->selectedItems().first());
}

// ---------------------------------------------------------------- trash


}  // namespace kelp::gui
