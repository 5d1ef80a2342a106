#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <string>

class QKeyEvent;
class QWidget;

namespace kelp::gui {

// Looks every key pressed in the main window up in the command map before
// the focused control sees it: the editor would otherwise claim Ctrl+Right,
// Ctrl+Z and friends, and the key of a disabled entry must reach nobody.
class ShortcutFilter : public QObject {
  Q_OBJECT
 public:
  // dispatch: whether the key was the window's (consumed) or the control's.
  using Dispatch = std::function<bool(const std::string& key)>;
  ShortcutFilter(QWidget* window, Dispatch dispatch, QObject* parent = nullptr);
  bool eventFilter(QObject* watched, QEvent* event) override;

  // "Ctrl+Right", "F3", ... as the command table names keys.
  static QString KeyName(const QKeyEvent& event);

 private:
  QWidget* window_;
  Dispatch dispatch_;
};

}  // namespace kelp::gui
