/*
 * Shows a notebook's conflict copies in two steps. Choose blocks on a modal list and hands back
 * the picked row, while ShowBeside opens a copy in a separate window and returns at once. The two
 * share nothing but the main window, which parents both and gives the second its font, height and
 * position. Text arrives as bytes and goes through FromBytes before Qt shows it.
 */
#include "QtCopiesView.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "Bytes.h"

namespace kelp::gui {

// The result is a zero-based index into rows, or nullopt when the box is closed without a choice.
std::optional<int> QtCopiesView::Choose(const std::string& title, const std::vector<std::string>& rows) {
  QDialog box(window_);
  box.setObjectName("ConflictCopies");
  box.setWindowTitle(FromBytes(title));
  auto* layout = new QVBoxLayout(&box);
  auto* label = new QLabel(QObject::tr("Versions of this notebook's files kept beside them. Open one to see it "
                                       "read-only beside the note it belongs to."),
                           &box);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  layout->addWidget(label);
  auto* list = new QListWidget(&box);
  list->setObjectName("ConflictCopiesList");
  // Items are plain text: a name is never read as markup.
  for (const auto& row : rows) list->addItem(FromBytes(row));
  // Preselects the first row so that Open works at once. With no rows the current row stays -1,
  // which the check after exec() turns into nullopt.
  list->setCurrentRow(0);
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Close, &box);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
  // Activating a row, by double-click or Return on most desktops, counts as pressing Open.
  QObject::connect(list, &QListWidget::itemActivated, &box, &QDialog::accept);
  box.resize(640, 320);
  if (box.exec() != QDialog::Accepted || list->currentRow() < 0) return std::nullopt;
  return list->currentRow();
}

void QtCopiesView::ShowBeside(const std::string& title, const std::string& text) {
  // Qt::Window makes this child a window of its own, still owned by the main one and destroyed
  // with it. Closing it deletes it sooner, so no pointer is kept and several copies can be open
  // together.
  auto* shown = new QWidget(window_, Qt::Window);
  shown->setAttribute(Qt::WA_DeleteOnClose);
  shown->setObjectName("ConflictCopy");
  shown->setWindowTitle(FromBytes(title));
  auto* layout = new QVBoxLayout(shown);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* view = new QPlainTextEdit(shown);
  view->setReadOnly(true);
  view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  view->setPlainText(FromBytes(text));
  // Uses the note editor's font so both texts look alike, or the view's own if no such editor is
  // found.
  view->setFont(window_->findChild<QPlainTextEdit*>("memo1") ? window_->findChild<QPlainTextEdit*>("memo1")->font()
                                                            : view->font());
  layout->addWidget(view);
  // Beside the main window: right of it where the screen has room, else left.
  const QRect main = window_->frameGeometry();
  const QRect screen = window_->screen() ? window_->screen()->availableGeometry() : QRect();
  // Half the main window plus 100, at least 320: a main window 1000 wide gives 600.
  const int width = std::max(320, main.width() / 2 + 100);
  int left = main.right() + 8;
  // On a screen spanning 0 to 1919, a main window at 900 and 1000 wide puts left at 1907; 1907 +
  // 600 passes the edge, so left becomes 900 - 600 - 8 = 292. Clamping to the screen's left edge
  // may make the windows overlap.
  if (!screen.isNull() && left + width > screen.right()) left = std::max(screen.left(), main.left() - width - 8);
  // move() places the frame, as frameGeometry() told where the main one is.
  shown->resize(width, window_->height());
  shown->move(left, main.top());
  shown->show();
}

}  // namespace kelp::gui
