#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "MainWindow.h"
#include "SignalCloser.h"

int main(int argc, char** argv) {
  // Qt would abort with a long message; say what to do instead.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
    std::fprintf(stderr, "kelpmark: no display found; start it from a desktop session, or run: xvfb-run %s\n",
                 argv[0]);
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("kelpmark"));
  kelp::gui::MainWindow window;
  kelp::gui::SignalCloser closer(&window);
  window.ShowThenStart();
  return app.exec();
}
