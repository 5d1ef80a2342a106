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
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key != Qt::Key_Control && key != Qt::Key_Shift && key != Qt::Key_Alt) ++presses;
    return false;
  }
};

}  // namespace

class TabCommandsTest : public QObject {
  Q_OBJECT

  QTemporaryDir trashHome_;
  std::unique_ptr<QTemporaryDir> dir_;
  ScriptedDialogs dialogs_;
  std::unique_ptr<MainWindow> window_;

  void Open() {
    window_ = OpenWindow(dir_->path(), dialogs_);
    QVERIFY(window_);
    window_->Editor().setFocus();
  }

 private slots:
  void initTestCase() {
    // Deleted notes go to a trash of the test's own.
    QVERIFY(QDir(trashHome_.path()).mkpath("data"));
    qputenv("XDG_DATA_HOME", trashHome_.filePath("data").toUtf8());
  }
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    WriteFile(dir_->filePath("tab0.tbs"), "a\r\nb\r\nc\r\n");
    WriteFile(dir_->filePath("0-0.txt"), "text a");
    WriteFile(dir_->filePath("0-1.txt"), "text b");
  }
  void cleanup() {
    window_.reset();
    dir_.reset();
  }

  void ctrlLOnTheFirstTabReachesNothing() {
    Open();
    KeyCounter counter;
    window_->Editor().installEventFilter(&counter);
    QTest::keyClick(&window_->Editor(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(counter.presses, 0);
    QCOMPARE(window_->Core().session().State().CurrentTab, 0);
    QCOMPARE(ReadFile(dir_->filePath("tab0.tbs")), QByteArray("a\r\nb\r\nc\r\n"));
    QCOMPARE(window_->Editor().toPlainText(), QString("text a"));

    // Ctrl+R moves the tab right; then Ctrl+L is enabled and moves it back.
    QTest::keyClick(&window_->Editor(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(window_->Core().session().State().CurrentTab, 1);
    QCOMPARE(window_->UpperTabs().SelectedTab(), 1);
    QCOMPARE(ReadFile(dir_->filePath("tab0.tbs")), QByteArray("b\r\na\r\nc\r\n"));
    QCOMPARE(ReadFile(dir_->filePath("0-1.txt")), QByteArray("text a"));
    QTest::keyClick(&window_->Editor(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(window_->Core().session().State().CurrentTab, 0);
    QCOMPARE(ReadFile(dir_->filePath("0-0.txt")), QByteArray("text a"));
    QCOMPARE(counter.presses, 0);
    window_->Editor().removeEventFilter(&counter);
  }

  void ctrlNAndCtrlDAddAndDeleteATab() {
    Open();
    dialogs_.answers = {std::string("d")};
    QTest::keyClick(&window_->Editor(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(window_->UpperTabs().count(), 4);
    QCOMPARE(window_->Core().session().State().CurrentTab, 3);
    window_->Core().OnTabClicked(0);
    dialogs_.confirms = {true};
    QTest::keyClick(&window_->Editor(), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(window_->UpperTabs().count(), 3);
    QCOMPARE(window_->Editor().toPlainText(), QString("text b"));
    QCOMPARE(ReadFile(dir_->filePath("tab0.tbs")), QByteArray("b\r\nc\r\nd\r\n"));
    QCOMPARE(ReadFile(trashHome_.filePath("data/Trash/files/0-0.txt")), QByteArray("text a"));
    QVERIFY(dialogs_.errors.isEmpty());
  }
};

QTEST_MAIN(TabCommandsTest)
#include "TabCommandsTest.moc"
