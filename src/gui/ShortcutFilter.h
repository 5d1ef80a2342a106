#pragma once
#include <QObject>
#include <QString>

class QKeyEvent;
class QWidget;

namespace kelp {
class Commands;
}

namespace kelp::gui {

// Looks every key pressed in the main window up in the command map before
// the focused control sees it: the editor would otherwise claim Ctrl+Right,
// Ctrl+Z and friends, and the key of a disabled entry must reach nobody.
class ShortcutFilter : public QObject {
  Q_OBJECT
 public:
  ShortcutFilter(QWidget* window, Commands& commands, QObject* parent = nullptr);
  bool eventFilter(QObject* watched, QEvent* event) override;

  // "Ctrl+Right", "F3", ... as the command table names keys.
  static QString KeyName(const QKeyEvent& event);

 private:
  QWidget* window_;
  Commands& commands_;
};

}  // namespace kelp::gui
