#pragma once
#include <QObject>

class QSocketNotifier;
class QWidget;

namespace kelp::gui {

// Turns SIGTERM, SIGINT and SIGHUP (logout, Ctrl+C in the terminal, kill)
// into an ordinary close of the window, so the shown note is saved first.
class SignalCloser : public QObject {
  Q_OBJECT
 public:
  explicit SignalCloser(QWidget* window);
  ~SignalCloser() override;

 private:
  void OnSignal();
  void CloseWhenIdle();

  QWidget* window_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace kelp::gui
