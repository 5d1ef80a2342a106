// The note editor widget, offscreen: note bytes in, the same bytes out, and
// what the widget shows in between.
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>
#include <limits>
#include <random>
#include <string>

#include "Bytes.h"
#include "NoteEditor.h"
#include "text/ByteEscape.h"
#include "text/Lines.h"

using namespace kelp;
using namespace kelp::gui;
using namespace std::string_literals;

namespace {

QByteArray Bytes(const std::string& s) { return QByteArray::fromStdString(s); }

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

bool ShowsEscapedBytes(const QString& shown) {
  return std::any_of(shown.begin(), shown.end(), [](QChar c) { return c.unicode() >= 0xF780 && c.unicode() <= 0xF7FF; });
}

// Byte strings made of pieces that sit on the edges of the escaping rules,
// glued in random order so they also meet each other and the line breaks.
std::string RandomBytes(std::mt19937& rng) {
  static const std::string pieces[] = {
      "a", "Z", " ", "\t", "\r", "\n", "\r\n", "\xC2\xA0",    // ASCII, breaks, no-break space
      "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x99\x82",         // valid two, three and four bytes
      "\xE0\xA0\x80", "\xE4\xBD\xA0", "\xED\x9F\xBF",         // U+0800, U+4F60, U+D7FF
      "\xE2\x80\xA8", "\xE2\x80\xA9", "\xC2\x85",             // U+2028, U+2029, U+0085
      "\xEF\xBB\xBF", "\xEF\xB7\x90", "\xEF\xB7\x91",         // BOM, U+FDD0, U+FDD1
      "\xEF\x9E\x80", "\xEF\x9F\xBF",                         // our own escape code points
      "\xEF\xBF\xBD", "\xEF\xBF\xBF",                         // replacement character, U+FFFF
      "\xC2", "\xE2\x82", "\xE4\xBD", "\xF0\x9F\x99",         // cut sequences
      "\x80", "\xBF",                                         // lone continuations
      "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80",             // overlong, surrogate
      "\xF4\x90\x80\x80", "\xFF",                             // too large, never valid
  };
  std::uniform_int_distribution<int> count(0, 40), piece(0, int(std::size(pieces))), byte(0, 255);
  std::string s;
  for (int n = count(rng); n > 0; --n) {
    const int p = piece(rng);
    if (p == int(std::size(pieces))) s += static_cast<char>(byte(rng));
    else s += pieces[p];
  }
  return s;
}

}  // namespace

class NoteEditorTest : public QObject {
  Q_OBJECT

 private slots:
  // The note as stored; the widget's block count; whether it shows any byte
  // escaped. Bytes that are not CR LF normalised are normalised first, as
  // the core does before the editor sees them.
  void noteBytesSurviveTheEditor_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("blocks");
    QTest::addColumn<bool>("escaped");
    const auto row = [](const char* name, const std::string& bytes, int blocks, bool escaped) {
      QTest::newRow(name) << Bytes(bytes) << blocks << escaped;
    };
    row("empty", "", 1, false);
    row("ASCII", "plain text\r\nsecond line", 2, false);
    row("final break", "line\r\n", 2, false);
    row("only breaks", "\r\n\r\n", 3, false);
    row("tab, form feed, no-break space", "a\tb\x0C" "c\xC2\xA0" "d", 1, false);
    row("multi-byte UTF-8", "caf\xC3\xA9 \xE2\x82\xAC \xD0\x9F \xE4\xBD\xA0 \xF0\x9F\x99\x82\r\n", 2, false);
    row("Windows-1252", "caf\xE9 \x80 \x93quoted\x94\r\n", 2, true);
    row("cut sequence at the end", "ab\xC3", 1, true);
    row("cut sequence before a break", "ab\xE2\x82\r\ncd", 2, true);
    row("overlong, surrogate, too large", "\xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80", 1, true);
    row("leading BOM", "\xEF\xBB\xBFtext", 1, true);
    row("BOM inside a line", "a\xEF\xBB\xBF", 1, false);
    row("BOM at the start of a later line", "a\r\n\xEF\xBB\xBF" "b", 2, false);
    row("U+FDD0 and U+FDD1", "cell\xEF\xB7\x90inner\xEF\xB7\x91", 1, true);
    row("U+2029 is no break", "para\xE2\x80\xA9sep", 1, true);
    row("U+2028 stays in its line", "line\xE2\x80\xA8sep", 1, false);
    row("U+0085 stays in its line", "next\xC2\x85line", 1, false);
    row("bytes of an escape code point", "\xEF\x9E\x80\xEF\x9F\xBF", 1, true);
    row("lone CR", "a\rb", 2, false);
    row("lone LF", "a\nb\n", 3, false);
    row("LF CR", "a\n\rb", 3, false);
    row("CR CR LF", "a\r\r\nb", 3, false);
    row("long ASCII line", std::string(1 << 20, 'x'), 1, false);
    row("long multi-byte line", Repeat("\xC3\xA9\xE2\x82\xAC", 200000), 1, false);
    row("long line, bad byte at its end", std::string(1 << 20, 'x') + "\xFF", 1, true);
    row("many short lines", Repeat("a\r\n", 100000), 100001, false);
  }
  void noteBytesSurviveTheEditor() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, blocks);
    QFETCH(bool, escaped);
    NoteEditor editor;
    const std::string note = NormalizeNoteText(bytes.toStdString());
    editor.SetText(note);
    QCOMPARE(Bytes(editor.Text()), Bytes(note));
    QCOMPARE(editor.document()->blockCount(), blocks);
    QCOMPARE(ShowsEscapedBytes(editor.document()->toRawText()), escaped);
  }

  // Typed text joins the bytes around it; a typed break is CR LF.
  void editsKeepTheBytesAround_data() {
    QTest::addColumn<QByteArray>("note");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("break") << Bytes("ab") << QString("\n") << Bytes("ab\r\n");
    QTest::newRow("break after a BOM") << Bytes("\xEF\xBB\xBF") << QString("\n") << Bytes("\xEF\xBB\xBF\r\n");
    QTest::newRow("letter after a bad byte") << Bytes("caf\xE9") << QString("!") << Bytes("caf\xE9!");
    QTest::newRow("non-BMP letter") << Bytes("a\r\n") << QString::fromUtf8("\xF0\x9F\x99\x82")
                                    << Bytes("a\r\n\xF0\x9F\x99\x82");
    QTest::newRow("paragraph separator is a break") << Bytes("a") << QString(QChar::ParagraphSeparator)
                                                    << Bytes("a\r\n");
  }
  void editsKeepTheBytesAround() {
    QFETCH(QByteArray, note);
    QFETCH(QString, typed);
    QFETCH(QByteArray, saved);
    NoteEditor editor;
    editor.SetText(note.toStdString());
    editor.moveCursor(QTextCursor::End);
    editor.insertPlainText(typed);
    QCOMPARE(Bytes(editor.Text()), saved);
  }

  // Random byte strings: the editor gives back what it was given, and what
  // the widgets are shown is what the escaping rules make of the bytes.
  void randomBytesSurviveTheEditor() {
    std::mt19937 rng(20240611);
    NoteEditor editor;
    for (int i = 0; i < 3000; ++i) {
      const std::string bytes = RandomBytes(rng);
      QCOMPARE(FromBytes(bytes), QString::fromUtf8(BytesToDisplayUtf8(bytes)));
      QCOMPARE(Bytes(ToBytes(FromBytes(bytes))), Bytes(bytes));
      const std::string note = NormalizeNoteText(bytes);
      editor.SetText(note);
      QCOMPARE(Bytes(editor.Text()), Bytes(note));
    }
  }

  // Qt's own word stops at "@" and "."; a double click takes the whole run
  // between blanks so the address can be opened.
  // Where a line wraps, asked before the line is laid out (when the editor
  // may tell without a layout) and after a layout of the whole note: the
  // same answers, for lines short and long, plain and not.
  void wrapStartsWithoutALayoutAreTheLayoutsOwn() {
    const std::string word = "word ";
    std::vector<std::string> lines = {
        "__________ section 12",
        Repeat(word, 60),
        Repeat("x", 300),                        // one word wider than the view
        Repeat("\xC3\xBC\xC3\xA9 ", 70),           // not ASCII
        Repeat("tab\there ", 30),                // tabs are wider than a glyph
        "short \xF0\x9F\x99\x82 smile",
        "",
    };
    for (int words = 6; words <= 16; ++words) {  // around the width, of narrow and of wide letters
      lines.push_back(Repeat(word, words));
      lines.push_back(Repeat("WWWW ", words));
    }
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    const std::vector<int> befores = {0, 1, 8, 20, 70, 1000, std::numeric_limits<int>::max()};
    auto answers = [&](NoteEditor& editor) {
      std::vector<std::vector<int>> out;
      for (int i = 0; i < static_cast<int>(lines.size()); ++i)
        for (const int before : befores) out.push_back(editor.WrapStartsBefore(i, before));
      return out;
    };
    NoteEditor fresh;
    fresh.resize(400, 300);
    fresh.SetText(text);
    fresh.SetWordWrap(true);
    const auto unlaid = answers(fresh);
    NoteEditor laidOut;
    laidOut.resize(400, 300);
    laidOut.SetText(text);
    laidOut.SetWordWrap(true);
    QVERIFY(laidOut.DisplayLineCount() > static_cast<int>(lines.size()));  // lays out every line
    const auto truth = answers(laidOut);
    for (size_t k = 0; k < truth.size(); ++k)
      QVERIFY2(unlaid[k] == truth[k], qPrintable(QString("line %1, before %2")
                                                    .arg(k / befores.size())
                                                    .arg(befores[k % befores.size()])));
    // Some lines wrap, and `before` cuts their starts short.
    QVERIFY(!truth[1 * befores.size() + 6].empty());
    QVERIFY(truth[1 * befores.size() + 1].empty());
  }

  // Lines asked for one after another, then again after edits above them:
  // each answer is that of the line now at that number.
  void wrapStartsFollowEditsOfTheLinesAsked() {
    const std::string wide = Repeat("word ", 60), narrow = "short";
    NoteEditor editor;
    editor.resize(400, 300);
    editor.SetWordWrap(true);
    editor.SetText(narrow + "\r\n" + wide + "\r\n" + narrow + "\r\n" + wide + "\r\n");
    const int all = std::numeric_limits<int>::max();
    QVERIFY(editor.WrapStartsBefore(0, all).empty());
    QVERIFY(!editor.WrapStartsBefore(1, all).empty());
    QVERIFY(editor.WrapStartsBefore(2, all).empty());
    // One line more at the top: the wide lines are 2 and 4 now.
    QTextCursor top(editor.document());
    top.insertText(QString::fromStdString(narrow) + QLatin1Char('\n'));
    const bool wraps[] = {false, false, true, false, true};
    // Asked from the line asked last on, as a scan goes on after an edit.
    for (const int i : {2, 3, 4, 0, 1})
      QVERIFY2(editor.WrapStartsBefore(i, all).empty() != wraps[i], qPrintable(QString::number(i)));
    // And one less: back to 1 and 3.
    top.movePosition(QTextCursor::Start);
    top.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    top.removeSelectedText();
    for (const int i : {1, 2, 3, 0})
      QVERIFY2(editor.WrapStartsBefore(i, all).empty() != (i % 2 == 1), qPrintable(QString::number(i)));
  }

  // With wrapping, lines that surely fit are not laid out; the display line
  // numbers are those of a layout of every line all the same, also after
  // an edit and a change of width.
  void displayLineNumbersWithoutAFullLayoutAreTheLayoutsOwn() {
    std::string text;
    for (int i = 0; i < 60; ++i) {
      text += "short line " + std::to_string(i) + "\r\n";
      if (i % 7 == 0) text += Repeat("a long line of words ", 30) + "\r\n";
      if (i % 11 == 0) text += "tab\tand \xC3\xBCml\xC3\xA4ut " + Repeat("x", 120) + "\r\n";
      if (i % 13 == 0) text += Repeat("WWWW ", 20) + "\r\n";
      text += Repeat("word ", 5 + i % 25) + "\r\n";  // around the width
    }
    auto truth = [&](int width, const std::string& t, int block, const QFont& font) {
      NoteEditor full;
      full.setFont(font);
      full.resize(width, 300);
      full.SetText(t);
      full.SetWordWrap(true);
      (void)full.WrapStarts(0);  // sized as it will be shown
      auto* layout = full.document()->documentLayout();
      for (QTextBlock b = full.document()->begin(); b.isValid(); b = b.next())
        qobject_cast<QPlainTextDocumentLayout*>(layout)->ensureBlockLayout(b);
      return std::make_pair(full.document()->findBlockByNumber(block).firstLineNumber(), full.DisplayLineCount());
    };
    NoteEditor lazy;
    lazy.resize(400, 300);
    lazy.SetText(text);
    lazy.SetWordWrap(true);
    const int blocks = lazy.document()->blockCount() - 1;
    for (const int target : {blocks - 1, 40, 5, blocks / 2}) {
      const auto [line, count] = truth(400, text, target, lazy.font());
      QCOMPARE(lazy.ShowDisplayLine(target, 0), line);
      QCOMPARE(lazy.DisplayLineCount(), count);
    }
    // An edit near the top makes a short line long.
    QTextCursor c(lazy.document()->findBlockByNumber(1));
    c.insertText(QString::fromStdString(Repeat("grown ", 40)));
    const std::string edited = lazy.Text();
    for (const int width : {400, 250}) {
      lazy.resize(width, 300);
      const auto [line, count] = truth(width, edited, blocks - 1, lazy.font());
      QCOMPARE(lazy.ShowDisplayLine(blocks - 1, 0), line);
      QCOMPARE(lazy.DisplayLineCount(), count);
    }
    // A larger font: lines that fitted may wrap now.
    QFont big = lazy.font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    lazy.resize(400, 300);
    lazy.setFont(big);
    const auto [line, count] = truth(400, edited, blocks - 1, big);
    QCOMPARE(lazy.ShowDisplayLine(blocks - 1, 0), line);
    QCOMPARE(lazy.DisplayLineCount(), count);
  }

  void doubleClickSelectsTheAddressBetweenBlanks() {
    NoteEditor editor;
    editor.resize(400, 200);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.SetText("mail ann@example.org\r\nor http://x.org/a?b now");
    int clicks = 0;
    QObject::connect(&editor, &NoteEditor::pressed, [&] { ++clicks; });
    const auto at = [&](int pos) {
      QTextCursor c(editor.document());
      c.setPosition(pos);
      return editor.cursorRect(c).center() + QPoint(2, 0);
    };
    const QString text = editor.toPlainText();
    QTest::mouseDClick(editor.viewport(), Qt::LeftButton, {}, at(text.indexOf("example") + 2));
    QCOMPARE(QString::fromStdString(editor.SelectedText()), QString("ann@example.org"));
    QTest::mouseDClick(editor.viewport(), Qt::LeftButton, {}, at(text.indexOf("x.org") + 1));
    QCOMPARE(QString::fromStdString(editor.SelectedText()), QString("http://x.org/a?b"));
    QCOMPARE(clicks, 2);
  }
};

QTEST_MAIN(NoteEditorTest)
#include "NoteEditorTest.moc"
