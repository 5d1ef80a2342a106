// The tab commands through their shortcuts on the real main window.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <deque>

#include "MainWindow.h"
#include "NoteEditor.h"
#include "TabStrip.h"
#include "window/TForm1.h"

using namespace kelp;
using namespace kelp::gui;

namespace {

class ScriptedDialogs : public Dialogs {
 public:
  std::deque<std::optional<std::string>> answers;
  std::deque<bool> confirms;
  QStringList errors;
  std::optional<std::string> Prompt(const std::string&, const std::string&, const std::string&) override {
    if (answers.empty()) return std::nullopt;
    auto a = answers.front();
    answers.pop_front();
    return a;
  }
  void Info(const std::string&) override {}
  bool Confirm(const std::string&) override {
    if (confirms.empty()) return false;
    bool a = confirms.front();
    confirms.pop_front();
    return a;
  }
  void Error(const std::string& m) override { errors << QString::fromStdString(m); }
};

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  return f.readAll();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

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
    QDir::setCurrent(dir_->path());
    window_ = std::make_unique<MainWindow>(&dialogs_);
    window_->Start();
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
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
    QCOMPARE(window_->Core().State().CurrentTab, 0);
    QCOMPARE(ReadFile(dir_->filePath("tab0.tbs")), QByteArray("a\r\nb\r\nc\r\n"));
    QCOMPARE(window_->Editor().toPlainText(), QString("text a"));

    // Ctrl+R moves the tab right; then Ctrl+L is enabled and moves it back.
    QTest::keyClick(&window_->Editor(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(window_->Core().State().CurrentTab, 1);
    QCOMPARE(window_->UpperTabs().SelectedTab(), 1);
    QCOMPARE(ReadFile(dir_->filePath("tab0.tbs")), QByteArray("b\r\na\r\nc\r\n"));
    QCOMPARE(ReadFile(dir_->filePath("0-1.txt")), QByteArray("text a"));
    QTest::keyClick(&window_->Editor(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(window_->Core().State().CurrentTab, 0);
    QCOMPARE(ReadFile(dir_->filePath("0-0.txt")), QByteArray("text a"));
    QCOMPARE(counter.presses, 0);
    window_->Editor().removeEventFilter(&counter);
  }

  void ctrlNAndCtrlDAddAndDeleteATab() {
    Open();
    dialogs_.answers = {std::string("d")};
    QTest::keyClick(&window_->Editor(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(window_->UpperTabs().count(), 4);
    QCOMPARE(window_->Core().State().CurrentTab, 3);
    window_->Core().TabControl1Change(0);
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
