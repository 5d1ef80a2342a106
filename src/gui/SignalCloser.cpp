#include "SignalCloser.h"

#include "MainWindow.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <csignal>

namespace kelp::gui {

namespace {

int g_pipe[2] = {-1, -1};

extern "C" void OnSignalReceived(int) {
  // Only async-signal-safe work here: the event loop does the rest.
  const char byte = 1;
  [[maybe_unused]] ssize_t n = ::write(g_pipe[0], &byte, 1);
}

}  // namespace

SignalCloser::SignalCloser(QWidget* window) : QObject(window), window_(window) {
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0) return;
  notifier_ = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &SignalCloser::OnSignal);
  struct sigaction sa {};
  sa.sa_handler = OnSignalReceived;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &sa, nullptr);
}

SignalCloser::~SignalCloser() {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::signal(sig, SIG_DFL);
  if (g_pipe[0] >= 0) {
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
  }
}

void SignalCloser::OnSignal() {
  char buf[16];
  [[maybe_unused]] ssize_t n = ::read(g_pipe[1], buf, sizeof buf);
  CloseWhenIdle();
}

void SignalCloser::CloseWhenIdle() {
  if (QWidget* popup = QApplication::activePopupWidget()) {
    popup->close();
    QTimer::singleShot(0, this, &SignalCloser::CloseWhenIdle);
    return;
  }
  // A dialog is in the middle of a command: it is answered, the command
  // finishes as it would after that answer, then the window closes.
  if (QWidget* modal = QApplication::activeModalWidget()) {
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      if (auto* close = dialog->findChild<QPushButton*>(QStringLiteral("CloseChanges"))) {
        // The category editor's files may already be renumbered: its Close
        // commits the list that names them. Pressed once; if the commit
        // fails the editor stays with its message, as it would for the user.
        if (closePressedOn_ != dialog) {
          closePressedOn_ = dialog;
          close->click();
        }
      } else {
        dialog->reject();
      }
    }
    QTimer::singleShot(100, this, &SignalCloser::CloseWhenIdle);
    return;
  }
  // A note that cannot be saved is kept aside: nobody is there to be asked.
  if (auto* main = qobject_cast<MainWindow*>(window_)) main->CloseUnattended();
  else window_->close();
}

}  // namespace kelp::gui
