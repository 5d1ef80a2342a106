// The lower strip on the real main window, offscreen: display lines from the
// editor's own layout, and clicks on the strip scrolling the editor.
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include "GuiFixture.h"

#include "MainWindow.h"
#include "NoteEditor.h"
#include "TabStrip.h"
#include "views/Subtabs.h"
#include "window/WindowCore.h"

using namespace kelp;
using namespace kelp::gui;
using namespace kelp::gui::test;

namespace {


QByteArray Numbered(int from, int to) {
  QByteArray s;
  for (int i = from; i < to; ++i) s += "line " + QByteArray::number(i) + "\r\n";
  return s;
}

// A text line far wider than the editor.
QByteArray LongLine(int words) {
  QByteArray s;
  for (int i = 0; i < words; ++i) s += "word" + QByteArray::number(i) + " ";
  return s + "\r\n";
}

}  // namespace

class SubtabsTest : public QObject {
  Q_OBJECT

  WindowFixture f_;

  void Open(const QByteArray& note) {
    WriteFile(f_.dir->filePath("0-0.txt"), note);
    QVERIFY(f_.Open(QSize(640, 480)));
  }
  NoteEditor& editor() { return f_.window->Editor(); }
  TabStrip& strip() { return f_.window->LowerTabs(); }
  Subtabs& subtabs() { return f_.window->Core().subtabs(); }
  int TopBlock() { return editor().cursorForPosition(QPoint(2, 2)).blockNumber(); }
  void ClickLowerTab(int i, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(&strip(), button, {}, strip().tabRect(i).center());
  }

 private slots:
  void init() { f_.Reset(); }
  void cleanup() { f_.TearDown(); }

  void clickingALowerTabScrollsTheEditor() {
    Open("top\r\n" + Numbered(1, 120) + "__________ second\r\n" + Numbered(121, 190) + "__________ third\r\n" +
         Numbered(191, 200));
    QVERIFY(strip().isVisible());
    QCOMPARE(strip().count(), 3);
    QCOMPARE(strip().height(), 22);
    QVERIFY(!f_.window->Core().session().State().NoteModified);

    ClickLowerTab(1);
    QCOMPARE(strip().SelectedTab(), 1);
    QCOMPARE(TopBlock(), 120);
    QCOMPARE(editor().textCursor().blockNumber(), 120);
    QCOMPARE(editor().textCursor().positionInBlock(), 0);
    QVERIFY(!editor().textCursor().hasSelection());
    QVERIFY(editor().hasFocus());
    QVERIFY(f_.window->Core().session().State().NoteModified);

    // The last screenful: the view shows the end of the text instead.
    ClickLowerTab(2);
    QCOMPARE(editor().textCursor().blockNumber(), 190);
    QVERIFY(TopBlock() < 190);
    const QTextCursor lastLine(editor().document()->findBlockByNumber(199));
    QVERIFY(editor().viewport()->rect().contains(editor().cursorRect(lastLine)));

    // A right press selects nothing and scrolls nothing.
    ClickLowerTab(0, Qt::RightButton);
    QCOMPARE(strip().SelectedTab(), 2);
    QCOMPARE(editor().textCursor().blockNumber(), 190);
    // Pressing the selected tab again jumps again.
    editor().verticalScrollBar()->setValue(0);
    ClickLowerTab(2);
    QCOMPARE(editor().textCursor().blockNumber(), 190);
    QVERIFY(TopBlock() > 0);
    ClickLowerTab(0);
    QCOMPARE(TopBlock(), 0);
    QCOMPARE(editor().textCursor().position(), 0);
  }

  void wrappingMovesTheJumpTarget() {
    // Thirty long lines before the separator: most of them are below the
    // view, which lays out only what it shows.
    QByteArray note = "first\r\n";
    for (int i = 0; i < 30; ++i) note += LongLine(60);
    Open(note + "__________ target\r\n" + Numbered(0, 100));
    strip().SelectTab(1);
    QCOMPARE(subtabs().JumpToSubtab(), 31);

    f_.window->Core().commands().Run("Wraplines1");
    QCOMPARE(editor().lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(editor().horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QTest::qWait(0);
    const int target = subtabs().JumpToSubtab();
    QVERIFY2(target > 31 + 30, qPrintable(QString::number(target)));
    // The line numbers are the editor's: the target is the separator line,
    // the caret stands at its start and it is the first line shown.
    QVERIFY(QString::fromStdString(editor().DisplayLine(target, 10)).startsWith("__________"));
    QVERIFY(QString::fromStdString(editor().DisplayLine(target - 1, -1)).startsWith("word"));
    QCOMPARE(editor().CaretLine(), target);
    QCOMPARE(editor().textCursor().block().text(), QString("__________ target"));
    QCOMPARE(editor().verticalScrollBar()->value(), target);
    QCOMPARE(TopBlock(), 31);

    // Create Subtab on the second display line of a wrapped text line
    // splits the text line where that display line begins.
    const QTextBlock longLine = editor().document()->findBlockByNumber(1);
    const QString whole = longLine.text();
    const int split = longLine.layout()->lineAt(1).textStart();
    QTextCursor c = editor().textCursor();
    c.setPosition(longLine.position() + split + 2);
    editor().setTextCursor(c);
    f_.window->Core().commands().Run("InsertPageBreak1");
    QCOMPARE(editor().document()->findBlockByNumber(1).text(), whole.left(split));
    QCOMPARE(editor().document()->findBlockByNumber(2).text(), QString("______________"));
    QCOMPARE(editor().document()->findBlockByNumber(3).text(), whole.mid(split));
  }

  void wrapOnAtStartUpCountsAtTheShownWidth() {
    QByteArray note = "first\r\n";
    for (int i = 0; i < 30; ++i) note += LongLine(60);
    QFile f(f_.dir->filePath("0-0.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(note + "__________\r\nend\r\nx");
    f.close();
    QDir::setCurrent(f_.dir->path());
    f_.window = std::make_unique<MainWindow>(&f_.dialogs, nullptr, &TestSettings());
    f_.window->resize(640, 480);
    // As the stored options will: wrap on before the first note is shown.
    f_.window->Core().commands().SetChecked(EntryNamed("Wraplines1").id, true);
    f_.window->Start();
    const int beforeShow = editor().DisplayLineCount();
    f_.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f_.window.get()));
    QVERIFY2(beforeShow > 33 + 30, qPrintable(QString::number(beforeShow)));
    QCOMPARE(editor().DisplayLineCount(), beforeShow);
    // A narrower window wraps into more lines.
    f_.window->resize(400, 480);
    QTest::qWait(0);
    QVERIFY(editor().DisplayLineCount() > beforeShow);
  }

  void displayLinesEndWhereTheTextEnds() {
    Open("a\r\n__________\r\n");
    // The empty block after the final break is no line: the separator is
    // the last line and starts no subtab.
    QCOMPARE(editor().DisplayLineCount(), 2);
    QCOMPARE(strip().count(), 1);
    QTextCursor c = editor().textCursor();
    c.movePosition(QTextCursor::End);
    editor().setTextCursor(c);
    QCOMPARE(editor().CaretLine(), 2);
    f_.window->Core().commands().Run("line");
    QCOMPARE(editor().Text(), std::string("a\r\n__________\r\n______________\r\n"));
  }

  void narrowWindowPutsTheTabsOnMoreRows() {
    QByteArray note = "s0\r\n";
    for (int i = 1; i < 12; ++i) note += "__________\r\ns" + QByteArray::number(i) + "\r\n";
    Open(note + "end");
    const int tabWidth = 8 * strip().fontMetrics().horizontalAdvance('N');
    QCOMPARE(strip().tabRect(0).width(), tabWidth);
    const int perRow = (strip().width() - 5) / tabWidth;
    const int rows = (12 + perRow - 1) / perRow;
    QCOMPARE(strip().height(), rows * 18 + 4);
    QVERIFY(strip().rowCount() <= rows);

    f_.window->resize(300, 480);
    QTest::qWait(0);
    const int narrowRows = (12 + (strip().width() - 5) / tabWidth - 1) / ((strip().width() - 5) / tabWidth);
    QVERIFY(narrowRows > rows);
    QCOMPARE(strip().height(), narrowRows * 18 + 4);

    f_.window->Core().commands().Run("Multilinetabs1");
    QTest::qWait(0);
    QCOMPARE(strip().height(), 28);
    QCOMPARE(strip().rowCount(), 1);
  }
};

QTEST_MAIN(SubtabsTest)
#include "SubtabsTest.moc"
