// End-to-end flows on the real main window, offscreen.
#include <csignal>

#include <QAction>
#include <QDialog>
#include <QTimer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

#include "GuiFixture.h"

#include "CommandWidgets.h"
#include "MainWindow.h"
#include "NoteEditor.h"
#include "ShortcutFilter.h"
#include "SignalCloser.h"
#include "TabStrip.h"
#include "window/WindowCore.h"

using namespace kelp;
using namespace kelp::gui;
using namespace kelp::gui::test;

class MainWindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir_;
  ScriptedDialogs dialogs_;
  std::unique_ptr<MainWindow> window_;

  void Open() {
    window_ = OpenWindow(dir_->path(), dialogs_);
    QVERIFY(window_);
    window_->Editor().setFocus();
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    dialogs_.errors.clear();
  }
  void cleanup() {
    window_.reset();
    dir_.reset();
  }

  void typingThenCtrlRightWritesTheNote() {
    Open();
    QCOMPARE(window_->windowTitle(), "Kelpmark " + dir_->path() + "/");
    QCOMPARE(window_->CategoryBox().itemText(0), QString("category1"));
    QTest::keyClicks(&window_->Editor(), "hello");
    QTest::keyClick(&window_->Editor(), Qt::Key_Return);
    QTest::keyClicks(&window_->Editor(), "world");
    QTest::keyClick(&window_->Editor(), Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(window_->Core().session().State().CurrentTab, 1);
    QCOMPARE(ReadFile(dir_->filePath("0-0.txt")), QByteArray("hello\r\nworld"));
    QCOMPARE(window_->UpperTabs().SelectedTab(), 1);
    QTest::keyClick(&window_->Editor(), Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(window_->Editor().toPlainText(), QString("hello\nworld"));
  }

  void disabledShortcutReachesNoControl() {
    Open();
    QTest::keyClicks(&window_->Editor(), "one two three");
    QTextCursor c = window_->Editor().textCursor();
    c.setPosition(0);
    window_->Editor().setTextCursor(c);
    window_->Core().commands().SetEntryEnabled("NextTab1", false);
    QVERIFY(!window_->CommandBar().Action("NextTab1")->isEnabled());
    QTest::keyClick(&window_->Editor(), Qt::Key_Right, Qt::ControlModifier);
    // Neither the command nor the editor's word jump happened.
    QCOMPARE(window_->Core().session().State().CurrentTab, 0);
    QCOMPARE(window_->Editor().textCursor().position(), 0);
    // A key no entry has still reaches the editor.
    QTest::keyClick(&window_->Editor(), Qt::Key_End);
    QCOMPARE(window_->Editor().textCursor().position(), 13);
  }

  void keysAreNamedByPositionOnNonLatinLayouts() {
    struct Case { int key; Qt::KeyboardModifiers mods; quint32 scanCode; QString name; };
    const Case cases[] = {
        {0x42B, Qt::ControlModifier, 39, "Ctrl+S"},       // Cyrillic yeru on the S key
        {0x3C3, Qt::ControlModifier, 57, "Ctrl+N"},       // Greek sigma on the N key
        {Qt::Key_S, Qt::ControlModifier, 39, "Ctrl+S"},
        {Qt::Key_Right, Qt::ControlModifier, 114, "Ctrl+Right"},
        {Qt::Key_F3, Qt::NoModifier, 69, "F3"},
    };
    for (const auto& c : cases) {
      QKeyEvent e(QEvent::KeyPress, c.key, c.mods, c.scanCode, 0, 0);
      QCOMPARE(ShortcutFilter::KeyName(e), c.name);
    }
    // Without Ctrl the letter is text and keeps its own name.
    QKeyEvent typed(QEvent::KeyPress, 0x42B, Qt::NoModifier, 39, 0, 0, QString(QChar(0x42B)));
    QVERIFY(ShortcutFilter::KeyName(typed) != "S");
    // The whole way: Ctrl with the S key on a Cyrillic layout saves.
    Open();
    QTest::keyClicks(&window_->Editor(), "saved");
    QKeyEvent press(QEvent::KeyPress, 0x42B, Qt::ControlModifier, 39, 0, 0, QString(QChar(0x44B)));
    QApplication::sendEvent(&window_->Editor(), &press);
    QCOMPARE(ReadFile(dir_->filePath("0-0.txt")), QByteArray("saved"));
  }

  void shortcutsWorkWithTheMenuBarHidden() {
    Open();
    window_->menuBar()->hide();
    QTest::keyClicks(&window_->Editor(), "saved");
    QTest::keyClick(&window_->Editor(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(ReadFile(dir_->filePath("0-0.txt")), QByteArray("saved"));
  }

  void altWithAnAccessKeyOpensItsMenu() {
    Open();
    QTest::keyClick(&window_->Editor(), Qt::Key_T, Qt::AltModifier);
    QWidget* popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    QCOMPARE(popup->objectName(), QString("Tabs1"));
    popup->close();
    QCOMPARE(window_->Editor().toPlainText(), QString());
  }

  void nonUtf8BytesSurviveAnEdit() {
    WriteFile(dir_->filePath("0-0.txt"), QByteArray("\xEF\xBB\xBF" "caf\xE9 \x93quoted\x94\r\nline \xEF\xB7\x90two"));
    Open();
    QTextCursor c = window_->Editor().textCursor();
    c.movePosition(QTextCursor::End);
    window_->Editor().setTextCursor(c);
    QTest::keyClicks(&window_->Editor(), "!");
    QTest::keyClick(&window_->Editor(), Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(ReadFile(dir_->filePath("0-0.txt")), QByteArray("\xEF\xBB\xBF" "caf\xE9 \x93quoted\x94\r\nline \xEF\xB7\x90two!"));
  }

  void clickingATabAndTheCategoryBoxSwitch() {
    WriteFile(dir_->filePath("categori"), "a\r\nb\r\n");
    WriteFile(dir_->filePath("1-0.txt"), "in b");
    Open();
    TabStrip& strip = window_->UpperTabs();
    QTest::mouseClick(&strip, Qt::LeftButton, {}, strip.tabRect(2).center());
    QCOMPARE(window_->Core().session().State().CurrentTab, 2);
    // A right press opens the popup and does not switch.
    QTest::mousePress(&strip, Qt::RightButton, {}, strip.tabRect(0).center());
    QCOMPARE(window_->Core().session().State().CurrentTab, 2);
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    QTest::mouseRelease(&strip, Qt::RightButton, {}, strip.tabRect(0).center());
    QComboBox& box = window_->CategoryBox();
    box.setCurrentIndex(1);
    emit box.activated(1);
    QCOMPARE(window_->Core().session().State().CurrentCategory, 1);
    QCOMPARE(window_->Editor().toPlainText(), QString("in b"));
  }

  void commandsOfLaterFeaturesAreNotOffered() {
    Open();
    CommandWidgets& w = window_->CommandBar();
    QVERIFY(w.Action("NextTab1")->isVisible());
    QVERIFY(w.Action("LockText1")->isVisible());
    QVERIFY(!w.Action("Print1")->isVisible());
    QVERIFY(!w.Action("Search1")->isVisible());  // a menu with nothing in it yet
    QVERIFY(w.Action("NextTab1")->text().endsWith("\tCtrl+Right"));
  }

  void terminationSignalClosesTheWindowAndSaves() {
    Open();
    SignalCloser closer(window_.get());
    QTest::keyClicks(&window_->Editor(), "typed before logout");
    ::raise(SIGTERM);
    QTRY_VERIFY(!window_->isVisible());
    QCOMPARE(ReadFile(dir_->filePath("0-0.txt")), QByteArray("typed before logout"));
  }

  void terminationSignalWaitsForAnOpenDialog() {
    Open();
    SignalCloser closer(window_.get());
    QTest::keyClicks(&window_->Editor(), "typed");
    QDialog dialog(window_.get());
    QTimer::singleShot(0, [&] {
      ::raise(SIGTERM);
      QTest::qWait(300);
      // Still open: the dialog's command has not finished.
      QVERIFY(window_->isVisible());
      dialog.accept();
    });
    dialog.exec();
    QTRY_VERIFY(!window_->isVisible());
    QCOMPARE(ReadFile(dir_->filePath("0-0.txt")), QByteArray("typed"));
  }

  void closingSavesAndAFailedSaveKeepsTheWindowOpen() {
    Open();
    QTest::keyClicks(&window_->Editor(), "keep me");
    // A folder in place of the note file makes the save fail.
    QVERIFY(QDir(dir_->path()).mkdir("0-0.txt"));
    QVERIFY(!window_->close());
    QCOMPARE(dialogs_.errors.size(), 1);
    QVERIFY(dialogs_.errors[0].startsWith("Cannot create file"));
    QCOMPARE(window_->Editor().toPlainText(), QString("keep me"));
    QVERIFY(QDir(dir_->path()).rmdir("0-0.txt"));
    QVERIFY(window_->close());
    QCOMPARE(ReadFile(dir_->filePath("0-0.txt")), QByteArray("keep me"));
  }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
