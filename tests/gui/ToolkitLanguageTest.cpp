// The desktop's language reaches Qt's own texts: the standard buttons of a
// box speak the language of the menus, and English again without one.
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "GuiFixture.h"
#include "settings/LanguageChoice.h"
#include "window/WindowCore.h"

using namespace kelp;
using namespace kelp::gui;
using namespace kelp::gui::test;

namespace {

// A new box for each call, never shown, so the caption is looked up with the translators installed
// at that moment.
QString CancelCaption() {
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Cancel);
  return box.button(QMessageBox::Cancel)->text();
}

}  // namespace

class ToolkitLanguageTest : public QObject {
  Q_OBJECT

 private slots:
  void theDesktopsLanguageTranslatesTheStandardButtons() {
    // Without Qt's own German file the button would stay "Cancel" whatever the program does, so
    // the test is skipped, not failed.
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_de.qm")))
      QSKIP("Qt's German translation is not installed (qt6-translations-l10n)");
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    // Declared before the window, which is given its address: locals are destroyed in reverse, so
    // the window goes first.
    ScriptedDialogs dialogs;
    MainWindow window(&dialogs, nullptr, &TestSettings());
    const std::string shipped = QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(
        QStringLiteral("../../share/languages")).toStdString();
    window.Core().settingsFlow().SetLanguagePlaces({LanguageFolders("", nullptr, nullptr, nullptr, shipped), {"de_DE"}});
    // Still English with the places set: the change to "Abbrechen" below therefore comes from
    // Start().
    QCOMPARE(CancelCaption(), QStringLiteral("Cancel"));
    window.Start();
    // "&Datei" is the program's own text, "Abbrechen" is Qt's; each needs its own translation, so
    // both are checked.
    QCOMPARE(QString::fromStdString(window.Core().commands().Caption("File1")), QStringLiteral("&Datei"));
    QCOMPARE(CancelCaption(), QStringLiteral("Abbrechen"));
    window.SetToolkitLanguage("");
    QCOMPARE(CancelCaption(), QStringLiteral("Cancel"));
    QVERIFY(dialogs.errors.isEmpty());
  }
};

QTEST_MAIN(ToolkitLanguageTest)
#include "ToolkitLanguageTest.moc"
