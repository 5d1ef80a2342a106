#include "QtFolderWatch.h"

#include <QApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QTimer>

namespace kelp::gui {

namespace {
// A sync client writes a note as a temporary file and a rename, a list or
// two after it: one look once it has been quiet this long.
constexpr int kQuietMs = 400;
constexpr int kNoticeMs = 6000;
}  // namespace

QtFolderWatch::QtFolderWatch(QWidget* over, QObject* parent)
    : QObject(parent),
      over_(over),
      watcher_(new QFileSystemWatcher(this)),
      quiet_(new QTimer(this)),
      noticeEnd_(new QTimer(this)),
      notice_(new QLabel(over->parentWidget())) {
  quiet_->setSingleShot(true);
  quiet_->setInterval(kQuietMs);
  noticeEnd_->setSingleShot(true);
  noticeEnd_->setInterval(kNoticeMs);
  connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { quiet_->start(); });
  connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this] { quiet_->start(); });
  connect(quiet_, &QTimer::timeout, this, [this] { Changed(); });
  connect(noticeEnd_, &QTimer::timeout, notice_, &QWidget::hide);
  notice_->setObjectName("OutsideNotice");
  notice_->setTextFormat(Qt::PlainText);
  notice_->setWordWrap(true);
  notice_->setAutoFillBackground(true);
  notice_->setFrameShape(QFrame::StyledPanel);
  notice_->setMargin(3);
  notice_->setBackgroundRole(QPalette::ToolTipBase);
  notice_->setForegroundRole(QPalette::ToolTipText);
  notice_->hide();
}

void QtFolderWatch::Watch(const std::string& folder, const std::vector<std::string>& files) {
  QStringList wanted;
  if (!folder.empty()) {
    wanted << QString::fromStdString(folder);
    // A file that is not there yet shows up as a change of the folder.
    for (const auto& f : files)
      if (QFileInfo::exists(QString::fromStdString(f))) wanted << QString::fromStdString(f);
  }
  QStringList watched = watcher_->files() + watcher_->directories();
  watched.sort();
  wanted.sort();
  // A file replaced by a rename is no longer watched: it is added again.
  if (watched == wanted) return;
  if (!watched.isEmpty()) watcher_->removePaths(watched);
  if (!wanted.isEmpty()) watcher_->addPaths(wanted);
}

void QtFolderWatch::Changed() {
  // A modal box holds the window: the look waits until it is closed.
  if (QApplication::activeModalWidget()) {
    quiet_->start();
    return;
  }
  if (changed_) changed_();
}

void QtFolderWatch::ShowNotice(const std::string& text) {
  notice_->setText(QString::fromStdString(text));
  const QRect room = over_->geometry();
  const int width = std::max(100, room.width() - 8);
  notice_->setFixedWidth(width);
  notice_->adjustSize();
  notice_->move(room.left() + 4, room.bottom() - notice_->height() - 4);
  notice_->raise();
  notice_->show();
  noticeEnd_->start();
}

}  // namespace kelp::gui
