// The tab commands through their shortcuts on the real main window.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "GuiFixture.h"
#include <deque>

#include "MainWindow.h"
#include "NoteEditor.h"
#include "TabStrip.h"
#include "window/WindowCore.h"

using namespace kelp;
using namespace kelp::gui;
using namespace kelp::gui::test;

namespace {




// Counts the key presses, other than of a modifier alone, that reach a widget.
class KeyCounter : public QObject {
 public:
  int presses = 0;
  // Returning false lets each event go on to the widget, so counting changes nothing about how the
  // editor handles it. A key taken as a shortcut is not delivered as a KeyPress, so it leaves the
  // count alone.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    // QTest sends Ctrl as a press of its own before the letter, which would otherwise make the
    // count 1 for a shortcut that was handled.
    if (key != Qt::Key_Control && key != Qt::Key_Shift && key != Qt::Key_Alt) ++presses;
    return false;
  }
};

}  // namespace

class TabCommandsTest : public QObject {
  Q_OBJECT

  WindowFixture f_;

  void Open() {
    QVERIFY(f_.Open());
    f_.window->Editor().setFocus();
  }

 private slots:
  // The files have to exist before Open() starts the window on them. Tab i of tab0.tbs has its
  // note in 0-i.txt; the third tab, c, starts without a note file.
  void init() {
    f_.Reset();
    WriteFile(f_.dir->filePath("tab0.tbs"), "a\r\nb\r\nc\r\n");
    WriteFile(f_.dir->filePath("0-0.txt"), "text a");
    WriteFile(f_.dir->filePath("0-1.txt"), "text b");
  }
  void cleanup() { f_.TearDown(); }

  void ctrlLOnTheFirstTabReachesNothing() {
    Open();
    KeyCounter counter;
    f_.window->Editor().installEventFilter(&counter);
    QTest::keyClick(&f_.window->Editor(), Qt::Key_L, Qt::ControlModifier);
    // Zero means the editor did not get the key, even though there is no place further left to
    // move to.
    QCOMPARE(counter.presses, 0);
    QCOMPARE(f_.window->Core().session().State().CurrentTab, 0);
    QCOMPARE(ReadFile(f_.dir->filePath("tab0.tbs")), QByteArray("a\r\nb\r\nc\r\n"));
    QCOMPARE(f_.window->Editor().toPlainText(), QString("text a"));

    // Ctrl+R moves the tab right; then Ctrl+L is enabled and moves it back.
    QTest::keyClick(&f_.window->Editor(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(f_.window->Core().session().State().CurrentTab, 1);
    QCOMPARE(f_.window->UpperTabs().SelectedTab(), 1);
    QCOMPARE(ReadFile(f_.dir->filePath("tab0.tbs")), QByteArray("b\r\na\r\nc\r\n"));
    // The note moves along with its caption: a goes from index 0 to 1, so its text is now in
    // 0-1.txt.
    QCOMPARE(ReadFile(f_.dir->filePath("0-1.txt")), QByteArray("text a"));
    QTest::keyClick(&f_.window->Editor(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(f_.window->Core().session().State().CurrentTab, 0);
    QCOMPARE(ReadFile(f_.dir->filePath("0-0.txt")), QByteArray("text a"));
    QCOMPARE(counter.presses, 0);
    f_.window->Editor().removeEventFilter(&counter);
  }

  void ctrlNAndCtrlDAddAndDeleteATab() {
    Open();
    // Queued before the key press, because the command asks for the new tab's name while keyClick
    // is still running.
    f_.dialogs.answers = {std::string("d")};
    QTest::keyClick(&f_.window->Editor(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(f_.window->UpperTabs().count(), 4);
    QCOMPARE(f_.window->Core().session().State().CurrentTab, 3);
    // The new tab d is current at index 3; going back to index 0 makes a the tab that Ctrl+D
    // deletes.
    f_.window->Core().OnTabClicked(0);
    f_.dialogs.confirms = {true};
    QTest::keyClick(&f_.window->Editor(), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(f_.window->UpperTabs().count(), 3);
    // With a gone, b moves down to index 0 and its note is the one shown.
    QCOMPARE(f_.window->Editor().toPlainText(), QString("text b"));
    QCOMPARE(ReadFile(f_.dir->filePath("tab0.tbs")), QByteArray("b\r\nc\r\nd\r\n"));
    // Deleted notes go to the trash of the test's own data folder.
    QCOMPARE(ReadFile(f_.Home("XDG_DATA_HOME") + "/Trash/files/0-0.txt"), QByteArray("text a"));
    QVERIFY(f_.dialogs.errors.isEmpty());
  }
};

QTEST_MAIN(TabCommandsTest)
#include "TabCommandsTest.moc"
