#include "SignalCloser.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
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
  // A modal dialog is in the middle of a command (the category editor may
  // already have renumbered files): let it finish before the window closes.
  if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
    QTimer::singleShot(100, this, &SignalCloser::CloseWhenIdle);
    return;
  }
  // A close that cannot save keeps the window open with the message.
  window_->close();
}

}  // namespace kelp::gui
