// The search on the real widgets, offscreen: places and selections in the
// note editor counted in characters, a match shown in the editor's own
// wrapped layout, and the progress box of a long search.
#include <QLabel>
#include <QProgressDialog>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include "GuiFixture.h"
#include "MainWindow.h"
#include "NoteEditor.h"
#include "QtProgress.h"
#include "window/WindowCore.h"

using namespace kelp;
using namespace kelp::gui;
using namespace kelp::gui::test;

namespace {

// Display line of a document position in the editor's layout.
int DisplayLineOf(const QPlainTextEdit& editor, int pos) {
  const QTextBlock block = editor.document()->findBlock(pos);
  const QTextLine line = block.layout()->lineForTextPosition(pos - block.position());
  return block.firstLineNumber() + (line.isValid() ? line.lineNumber() : 0);
}

}  // namespace

class SearchTest : public QObject {
  Q_OBJECT

  WindowFixture f_;

 private slots:
  void init() { f_.Reset(); }
  void cleanup() { f_.TearDown(); }

  void placesAndSelectionsCountCharactersNotUnits_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("selected");
    // Line 1: e acute, a character outside the BMP (two UTF-16 units), then "needle".
    QTest::newRow("after wide characters") << 1 << 2 << 8 << QString("needle");
    QTest::newRow("the wide character itself") << 1 << 1 << 2 << QString::fromUtf8("\xF0\x9F\x99\x82");
    QTest::newRow("cut at the line's end") << 0 << 0 << 99 << QString("a");
    QTest::newRow("an undecodable byte is one character") << 2 << 1 << 2 << QString("x");
    QTest::newRow("no such line leaves the selection") << 7 << 0 << 3 << QString("a");
  }
  void placesAndSelectionsCountCharactersNotUnits() {
    QFETCH(int, line);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, selected);
    NoteEditor editor;
    editor.SetText("a\r\n\xC3\xA9\xF0\x9F\x99\x82needle\r\n\xFFx\r\n");
    QTextCursor first(editor.document());
    first.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    editor.setTextCursor(first);
    editor.SelectInTextLine(line, from, to);
    QCOMPARE(editor.textCursor().selectedText(), selected);
    if (line < 3) {
      const EditorView::TextPlace at = editor.CaretPlace();
      QCOMPARE(at.line, line);
      QCOMPARE(at.character, from);
    }
  }

  void caretAfterAFinalBreakIsPastTheLastLine() {
    NoteEditor editor;
    editor.SetText("a\r\nb\r\n");
    editor.moveCursor(QTextCursor::End);
    const EditorView::TextPlace at = editor.CaretPlace();
    QCOMPARE(at.line, 2);
    QCOMPARE(at.character, 0);
  }

  // Two matches in one long wrapped line: Search shows the first, Search
  // Next the second, each at the top and selected in the widget.
  void matchesInAWrappedLineAreShownOnTheirDisplayLines() {
    QByteArray longLine;
    for (int i = 0; i < 400; ++i) longLine += (i == 150 || i == 300 ? QByteArray("needle") : "word" + QByteArray::number(i)) + " ";
    QByteArray note = longLine + "\r\n";
    for (int i = 0; i < 200; ++i) note += "line " + QByteArray::number(i) + "\r\n";
    f_.Write("0-0.txt", note);
    QVERIFY(f_.Open(QSize(640, 480)));
    WindowCore& core = f_.window->Core();
    NoteEditor& editor = f_.window->Editor();
    QVERIFY(core.commands().Run("Wraplines1"));
    f_.dialogs.answers.push_back(std::string("NEEDLE"));
    QVERIFY(core.commands().Run("Search2"));
    std::vector<int> shown;
    for (int step = 0; step < 2; ++step) {
      if (step == 1) QVERIFY(core.commands().Run("SearchNext1"));
      const QTextCursor c = editor.textCursor();
      QCOMPARE(c.selectedText(), QString("needle"));
      QCOMPARE(c.blockNumber(), 0);
      const int line = DisplayLineOf(editor, c.selectionStart());
      QVERIFY(line > 0);
      QCOMPARE(editor.verticalScrollBar()->value(), line);
      shown.push_back(line);
    }
    QVERIFY(shown[1] > shown[0]);
    QVERIFY(f_.dialogs.errors.isEmpty());
  }

  void progressBoxShowsOnlyOnceItsTimeHasComeAndCancelStops() {
    QWidget parent;
    {
      // An hour away: a search of a few steps never shows it.
      QtProgress later(&parent, 3600 * 1000);
      later.Begin("Search", "\"x\"", 3);
      for (int i = 0; i < 3; ++i) QVERIFY(later.Step());
      QVERIFY(!later.Box());
      later.End();
    }
    QtProgress progress(&parent, 0);
    progress.Begin("Search", "\"<b>kelp</b>\"", 10);
    QVERIFY(progress.Step());
    QProgressDialog* box = progress.Box();
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QCOMPARE(box->windowTitle(), QString("Search"));
    QCOMPARE(box->labelText(), QString("\"<b>kelp</b>\""));
    QCOMPARE(box->findChild<QLabel*>()->textFormat(), Qt::PlainText);
    QCOMPARE(box->maximum(), 10);
    box->cancel();
    QVERIFY(!progress.Step());
    progress.End();
    QVERIFY(!progress.Box());
    // The next task starts afresh.
    progress.Begin("Search", "\"kelp\"", 2);
    QVERIFY(progress.Step());
    QVERIFY(progress.Box() && !progress.Box()->wasCanceled());
    progress.End();
  }
};

QTEST_MAIN(SearchTest)
#include "SearchTest.moc"
