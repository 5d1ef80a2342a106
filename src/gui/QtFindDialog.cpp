/*
 * Shows the notebook search and its matches while the search runs on the GUI thread. StartOrStop
 * sets running_, puts an event filter on the whole application and calls onFind; the search then
 * delivers rows through Add and polls KeepGoing, which processes waiting events. StartOrStop
 * called during a search only sets stopRequested_, which KeepGoing reports by returning false.
 * Each started search has to end with Finished, or the filter stays installed and the button keeps
 * reading Stop.
 */
#include "QtFindDialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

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
  connect(query_, &QLineEdit::returnPressed, this, &QtFindDialog::StartOrStop);
  // onRow gets the row's position, which is the order of the Add calls since the last Clear,
  // because the list is never sorted. Rows do nothing while a search runs.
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
  // Set before onFind, since the search processes events and this method can be entered again
  // before onFind returns.
  running_ = true;
  stopRequested_ = false;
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
  static QElapsedTimer sinceEvents;
  // The timer is static and carries over from one search to the next. The very first call
  // processes events at once, later ones only when more than 50 ms have passed.
  if (!sinceEvents.isValid() || sinceEvents.elapsed() > 50) {
    QCoreApplication::processEvents();
    sinceEvents.restart();
  }
  return !stopRequested_;
}

bool QtFindDialog::eventFilter(QObject* watched, QEvent* event) {
  if (!running_) return false;
  // Returning true drops the event before its receiver sees it. Types not listed, such as paint
  // events, pass, so new rows are still drawn.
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
      auto* widget = qobject_cast<QWidget*>(watched);
      auto* window = widget ? widget->window() : qobject_cast<QWidget*>(watched);
      return window != this;
    }
    default:
      return false;
  }
}

void QtFindDialog::Finished(int found, bool stopped) {
  QCoreApplication::instance()->removeEventFilter(this);
  running_ = false;
  find_->setText(QStringLiteral("&Find"));
  status_->setText(stopped ? QStringLiteral("Stopped: %1 found so far").arg(found)
                           : found == 1 ? QStringLiteral("1 match") : QStringLiteral("%1 matches").arg(found));
}

}  // namespace kelp::gui
