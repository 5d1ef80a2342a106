#include "QtFindDialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

#include "Bytes.h"

namespace kelp::gui {

QtFindDialog::QtFindDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FindInNotebook"));
  setWindowTitle(QStringLiteral("Find in Notebook"));
  setModal(false);
  query_ = new QLineEdit;
  query_->setObjectName(QStringLiteral("Query"));
  matchCase_ = new QCheckBox(QStringLiteral("Match &case"));
  wholeWord_ = new QCheckBox(QStringLiteral("&Whole word"));
  find_ = new QPushButton(QStringLiteral("&Find"));
  find_->setDefault(true);
  list_ = new QTreeWidget;
  list_->setObjectName(QStringLiteral("Matches"));
  list_->setHeaderLabels({QStringLiteral("Category"), QStringLiteral("Tab"), QStringLiteral("Line"),
                          QStringLiteral("Text")});
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);  // thousands of rows stay quick
  list_->header()->setStretchLastSection(true);
  status_ = new QLabel;

  auto* top = new QHBoxLayout;
  top->addWidget(query_, 1);
  top->addWidget(find_);
  auto* options = new QHBoxLayout;
  options->addWidget(matchCase_);
  options->addWidget(wholeWord_);
  options->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(options);
  layout->addWidget(list_, 1);
  layout->addWidget(status_);
  resize(640, 400);

  connect(find_, &QPushButton::clicked, this, &QtFindDialog::StartOrStop);
  // Return in the query reaches the default button; a returnPressed of its
  // own would start a second walk after the first.
  connect(list_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
    if (onRow && !running_) onRow(list_->indexOfTopLevelItem(item));
  });
  connect(list_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    if (onRow && !running_) onRow(list_->indexOfTopLevelItem(item));
  });
}

void QtFindDialog::StartOrStop() {
  if (running_) {
    stopRequested_ = true;
    return;
  }
  if (query_->text().isEmpty() || !onFind) return;
  running_ = true;
  stopRequested_ = false;
  sinceEvents_.invalidate();  // input is looked at after the first note
  QCoreApplication::instance()->installEventFilter(this);
  find_->setText(QStringLiteral("&Stop"));
  status_->setText(QStringLiteral("Searching..."));
  onFind(ToBytes(query_->text()), matchCase_->isChecked(), wholeWord_->isChecked());
}

// Serves a dialog that is already open too: it comes to the front with the old query selected, so
// typing replaces it.
void QtFindDialog::Show() {
  show();
  raise();
  activateWindow();
  query_->setFocus();
  query_->selectAll();
}

// StartOrStop leaves the list alone, so old rows stay until this is called.
void QtFindDialog::Clear() { list_->clear(); }

void QtFindDialog::Add(const FoundRow& row) {
  auto* item = new QTreeWidgetItem({FromBytes(row.categoryName), FromBytes(row.tabName),
                                    QString::number(row.line + 1), FromBytes(row.lineText)});
  list_->addTopLevelItem(item);
}

bool QtFindDialog::KeepGoing() {
  // Draw the rows found and take a Stop now and then, not after every note.
  if (!sinceEvents_.isValid() || sinceEvents_.elapsed() > 30) {
    QCoreApplication::processEvents();
    sinceEvents_.restart();
  }
  return !stopRequested_;
}

void QtFindDialog::keyPressEvent(QKeyEvent* event) {
  // Escape stops a running search; only a finished one closes the window.
  if (running_ && event->key() == Qt::Key_Escape) {
    stopRequested_ = true;
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void QtFindDialog::closeEvent(QCloseEvent* event) {
  // Closed while it runs: the walk stops and the window closes once it has.
  if (running_) stopRequested_ = true;
  QDialog::closeEvent(event);
}

bool QtFindDialog::eventFilter(QObject* watched, QEvent* event) {
  if (!running_) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::Close:
    case QEvent::Drop: {
      // Input reaches a window's QWindow before its widgets: this window's
      // own is let through there too, or Stop, Escape and Alt+S never arrive.
      if (auto* handle = qobject_cast<QWindow*>(watched)) return handle != windowHandle();
      auto* widget = qobject_cast<QWidget*>(watched);
      return !widget || widget->window() != this;
    }
    default:
      return false;
  }
}

void QtFindDialog::Finished(int found, bool stopped) {
  QCoreApplication::instance()->removeEventFilter(this);
  running_ = false;
  find_->setText(QStringLiteral("&Find"));
  const int listed = list_->topLevelItemCount();
  if (stopped)
    status_->setText(listed < found ? QStringLiteral("Stopped: %1 found so far, the first %2 listed").arg(found).arg(listed)
                                    : QStringLiteral("Stopped: %1 found so far").arg(found));
  else if (listed < found)
    status_->setText(QStringLiteral("%1 matches, the first %2 listed").arg(found).arg(listed));
  else
    status_->setText(found == 1 ? QStringLiteral("1 match") : QStringLiteral("%1 matches").arg(found));
}

}  // namespace kelp::gui
