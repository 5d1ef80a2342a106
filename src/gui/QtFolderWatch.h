#pragma once
// The folder watch over inotify (QFileSystemWatcher): bursts of changes are
// told once, after a quiet moment and never while a modal box is open; the
// notice is a quiet line over the foot of the note that goes by itself.
#include <QObject>

#include <functional>

#include "ports/FolderWatch.h"

class QFileSystemWatcher;
class QLabel;
class QTimer;
class QWidget;

namespace kelp::gui {

class QtFolderWatch : public QObject, public FolderWatch {
  Q_OBJECT
 public:
  // The notice is drawn over the foot of `over` (the note's place).
  explicit QtFolderWatch(QWidget* over, QObject* parent = nullptr);
  void Watch(const std::string& folder, const std::vector<std::string>& files) override;
  void SetHandler(std::function<void()> changed) override { changed_ = std::move(changed); }
  void ShowNotice(const std::string& text) override;
  QLabel* NoticeLabel() const { return notice_; }

 private:
  void Changed();

  QWidget* over_;
  QFileSystemWatcher* watcher_;
  QTimer* quiet_;
  QTimer* noticeEnd_;
  QLabel* notice_;
  std::function<void()> changed_;
};

}  // namespace kelp::gui
