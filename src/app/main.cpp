#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AppStyle.h"
#include "MainWindow.h"
#include "SignalCloser.h"
#include "window/WindowCore.h"
#include "Version.h"

namespace {

constexpr const char* kUsage =
    "Usage: kelpmark [--help | --version]\n"
    "Opens the notebook in the current folder (a folder of plain text files).\n"
    "From a desktop menu, kelpmark-launcher opens ~/Kelpmark instead of the home folder.\n";

// The shipped sample: installed beside the program, or in the source tree
// when run from the build folder.
std::string SampleFolder() {
  const QString installed = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/kelpmark/sample");
  if (QFileInfo::exists(installed + QStringLiteral("/categori"))) return QDir(installed).absolutePath().toStdString();
  return KELPMARK_SOURCE_SAMPLE;
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before any display is needed, so they work in a terminal or a
  // package build.
  if (argc > 1) {
    if (std::strcmp(argv[1], "--version") == 0) {
      std::printf("kelpmark %s\n", KELPMARK_VERSION);
      return 0;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    std::fprintf(stderr, "kelpmark: unknown argument '%s'\n%s", argv[1], kUsage);
    return 2;
  }
  // Qt would abort with a long message; say what to do instead.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
    std::fprintf(stderr, "kelpmark: no display found; start it from a desktop session, or run: xvfb-run %s\n",
                 argv[0]);
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("kelpmark"));
  QApplication::setApplicationVersion(QStringLiteral(KELPMARK_VERSION));
  // Lets the desktop pair the window with its menu entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.kelpmark.Kelpmark"));
  kelp::gui::UseAppStyle();
  kelp::gui::MainWindow window;
  kelp::gui::SignalCloser closer(&window);
  window.Core().sample().SetFolders(SampleFolder(), (QDir::homePath() + QStringLiteral("/Kelpmark-sample")).toStdString());
  window.ShowThenStart();
  return app.exec();
}
