#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AppStyle.h"
#include "MainWindow.h"
#include "SignalCloser.h"
#include "settings/LanguageChoice.h"
#include "window/StartArguments.h"
#include "window/WindowCore.h"
#include "Version.h"

namespace {

constexpr const char* kUsage =
    "Usage: kelpmark [FOLDER]\n"
    "       kelpmark --help | --version\n"
    "Opens the notebook FOLDER (a folder of plain text files), made when missing if\n"
    "its parent folder exists; it is also the one opened next time. Without FOLDER:\n"
    "the folder in KELPMARK_NOTEBOOK when that is set, else the notebook open when\n"
    "Kelpmark last ended, else (the first time, or when it is gone) the current\n"
    "folder. A named folder that cannot be made or entered is said so, and the\n"
    "notebook last open opens.\n"
    "From a desktop menu, kelpmark-launcher starts it in ~/Kelpmark instead of the\n"
    "home folder.\n"
    "The menus speak the desktop's language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG)\n"
    "when a language file for it is installed, until one is chosen in\n"
    "Options > Language.\n";

// The shipped sample: installed beside the program, or in the source tree
// when run from the build folder.
std::string SampleFolder() {
  const QString installed = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/kelpmark/sample");
  if (QFileInfo::exists(installed + QStringLiteral("/categori"))) return QDir(installed).absolutePath().toStdString();
  return KELPMARK_SOURCE_SAMPLE;
}

// Where the language files are, and which language the desktop asks for.
kelp::LanguagePlaces DesktopLanguage() {
  const std::string binDir = QCoreApplication::applicationDirPath().toStdString();
  return {kelp::LanguageFolders(binDir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"),
                                std::getenv("XDG_DATA_DIRS"), KELPMARK_SOURCE_LANGUAGES),
          kelp::DesktopLanguageWishes(std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                      std::getenv("LANG"))};
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before any display is needed, so they work in a terminal or a
  // package build.
  const kelp::StartArguments args =
      kelp::ParseStartArguments(std::vector<std::string>(argv + 1, argv + argc), std::getenv("KELPMARK_NOTEBOOK"));
  switch (args.action) {
    case kelp::StartArguments::Action::Version:
      std::printf("kelpmark %s\n", KELPMARK_VERSION);
      return 0;
    case kelp::StartArguments::Action::Help:
      std::fputs(kUsage, stdout);
      return 0;
    case kelp::StartArguments::Action::Fail:
      std::fprintf(stderr, "kelpmark: %s\n%s", args.problem.c_str(), kUsage);
      return 2;
    case kelp::StartArguments::Action::Run:
      break;
  }
  // Qt would abort with a long message; say what to do instead.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
    std::fprintf(stderr, "kelpmark: no display found; start it from a desktop session, or run: xvfb-run %s\n",
                 argv[0]);
    return 1;
  }
  // The arguments are read above; Qt is not to take a folder for one of its options.
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  QApplication::setApplicationName(QStringLiteral("kelpmark"));
  QApplication::setApplicationVersion(QStringLiteral(KELPMARK_VERSION));
  // Lets the desktop pair the window with its menu entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.kelpmark.Kelpmark"));
  kelp::gui::UseAppStyle();
  kelp::gui::MainWindow window;
  kelp::gui::SignalCloser closer(&window);
  window.Core().SetSampleFolders(SampleFolder(), (QDir::homePath() + QStringLiteral("/Kelpmark-sample")).toStdString());
  window.Core().SetLanguagePlaces(DesktopLanguage());
  window.SetNamedFolder(args.folder);
  window.ShowThenStart();
  return app.exec();
}
