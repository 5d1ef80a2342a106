#pragma once
#include <QObject>

class QSocketNotifier;
class QWidget;

namespace kelp::gui {

// Turns SIGTERM, SIGINT and SIGHUP (logout, Ctrl+C in the terminal, kill)
// into a close of the window, so the shown note is saved first (or, when it
// cannot be, kept aside: nobody is there to answer a question).
// An open dialog is answered with Cancel first (the list editor, which has
// no Cancel, with its Close), so the save happens at once: a logout kills
// the program a few seconds later.
class SignalCloser : public QObject {
  Q_OBJECT
 public:
  explicit SignalCloser(QWidget* window);
  ~SignalCloser() override;

 private:
  void OnSignal();
  void CloseWhenIdle();

  QWidget* window_;
  QWidget* closePressedOn_ = nullptr;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace kelp::gui
