/*
 * Checks how separator lines divide a note into subtabs, and what clicks, options and edits do to
 * the strip that shows them. The harness writes a note into a temporary folder and starts the core
 * on fake widgets; loading the note fills the view's labels and the strip's tabs. A click goes
 * back the other way, from the strip's selected tab through the view to the caret, the top line or
 * the grid's row. Labels are as old as the last build while jumps search the current text, so the
 * order of typing, reloading and toggling matters in these tests.
 */
#include <gtest/gtest.h>

#include "Fakes.h"
#include "views/Subtabs.h"

using namespace kelp;
using namespace kelp::test;

namespace {

using Labels = std::vector<std::string>;

// A window on a notebook whose first note holds text.
struct SubtabHarness : Harness {
  // The note and the wrap mark must be in place before Start, because starting loads the note and
  // builds its labels at once, and wrapping changes which lines can be separators.
  explicit SubtabHarness(const std::string& note, bool wrap = false) {
    dir.Write("0-0.txt", note);
    if (wrap) core->commands().SetChecked(Id("Wraplines1"), true);
    Start();
  }
  Subtabs& view() { return core->subtabs(); }
  const Labels& labels() { return view().SubtabLabels(); }
  // The handler is given only the button and takes the tab from the strip, so the selection has to
  // be set before the press.
  void Click(int tab, MouseButton button = MouseButton::Left) {
    subtabs.selected = tab;
    view().OnStripPressed(button);
  }
};

// The last line also ends in a break, so an empty line follows the n numbered ones.
std::string Lines(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "line " + std::to_string(i) + "\r\n";
  return s;
}

}  // namespace

TEST(SubtabLabels, FollowTheSeparatorRules) {
  const std::string sep = "__________";
  struct Case { const char* what; std::string note; Labels labels; };
  // A separator is a line with ten underscores from its first or second character on, and the line
  // below it gives the label, cut to 8 characters. The first label is the first line whatever it
  // holds, so a separator there opens no second tab. A separator with nothing but its own break
  // after it gives no label; one more break makes an empty line and so an empty label. Of two
  // separators in a row, the second is both the label of the first and the start of the next tab.
  const Case cases[] = {
      {"empty note", "", {""}},
      {"no separator", "alpha\r\nbeta", {"alpha"}},
      {"separator at character 1", "alpha\r\n" + sep + "\r\nbeta\r\nend", {"alpha", "beta"}},
      {"separator at character 2", "alpha\r\nx" + sep + "tail\r\nbeta\r\nend", {"alpha", "beta"}},
      {"underscores at character 3", "alpha\r\nxy" + sep + "\r\nbeta\r\nend", {"alpha"}},
      {"nine underscores", "alpha\r\n_________\r\nbeta\r\nend", {"alpha"}},
      {"a wide first character", "alpha\r\n\xC3\xA9" + sep + "\r\nbeta\r\nend", {"alpha", "beta"}},
      {"separator on the first line", sep + "first\r\nb\r\nc", {"________"}},
      {"separator on the last line", "a\r\nb\r\n" + sep, {"a"}},
      {"separator on the last line, final break", "a\r\n" + sep + "\r\n", {"a"}},
      {"empty line after the separator", "a\r\n" + sep + "\r\n\r\n", {"a", ""}},
      {"consecutive separators", "a\r\n" + sep + "1\r\n" + sep + "2\r\nc", {"a", "________", "c"}},
      {"label length", "Thirteen char\r\n" + sep + "\r\nshort\r\nend", {"Thirteen", "short"}},
      {"lone LF and lone CR breaks", "a\n" + sep + "\rb\nc", {"a", "b"}},
      {"underscores later in the line above", "a\r\nxyz" + sep + "\r\n" + sep + "\r\nb\r\nc", {"a", "b"}},
      {"twenty underscores, last line without a break", "a\r\n" + sep + sep + "\r\nb", {"a", "b"}},
      {"labels count characters", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
       {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"}},
  };
  for (const auto& c : cases) {
    SubtabHarness h(c.note);
    EXPECT_EQ(h.labels(), c.labels) << c.what;
    EXPECT_EQ(h.subtabs.tabs, c.labels) << c.what;
    EXPECT_TRUE(h.subtabs.visible) << c.what;
  }
}

TEST(SubtabLabels, WrappedLinesCountAsDisplayLines) {
  // Wrapped at 10 columns the second half of the first line is a display
  // line of its own that starts with ten underscores.
  const std::string note = "0123456789__________\r\nnext\r\nend";
  SubtabHarness off(note);
  // Unwrapped, the underscores start at character 11 and so make no separator.
  EXPECT_EQ(off.labels(), (Labels{"01234567"}));
  SubtabHarness on(note, true);
  EXPECT_EQ(on.labels(), (Labels{"01234567", "next"}));
}

TEST(SubtabLabels, RebuiltWhenANoteIsShownNotWhenEdited) {
  SubtabHarness h("a\r\n__________\r\nb\r\nc");
  h.dir.Write("0-1.txt", "other");
  // Typed text goes to the end of the note, and its separator stays out of the labels until the
  // note is shown again.
  h.editor.Type("\r\n__________\r\nmore\r\nend");
  EXPECT_EQ(h.labels(), (Labels{"a", "b"}));
  h.core->OnTabClicked(1);
  EXPECT_EQ(h.labels(), (Labels{"other"}));
  h.core->OnTabClicked(0);
  EXPECT_EQ(h.labels(), (Labels{"a", "b", "more"}));
}

TEST(SubtabJump, EachTabScrollsToItsSeparator) {
  // Separators on lines 2 and 5 of a 40-line note; 20 lines fit the view.
  std::string note = "top\r\nx\r\n__________A\r\ny\r\nz\r\n__________B\r\n" + Lines(34);
  struct Case { int tab; int line; int top; };
  const Case cases[] = {{0, 0, 0}, {1, 2, 2}, {2, 5, 5}};
  for (const auto& c : cases) {
    SubtabHarness h(note);
    const int focus = h.editor.focusCount;
    h.editor.caret = 7;
    h.editor.topLine = 9;
    h.Click(c.tab);
    EXPECT_EQ(h.editor.CaretLine(), c.line) << c.tab;
    EXPECT_EQ(h.editor.DisplayLine(h.editor.CaretLine(), -1).substr(0, 3), c.tab == 0 ? "top" : "___");
    EXPECT_EQ(h.editor.topLine, c.top) << c.tab;
    EXPECT_EQ(h.editor.focusCount, focus + 1);
    // Nothing changed, yet the note counts as modified and is saved again.
    EXPECT_TRUE(h.state().NoteModified) << c.tab;
    EXPECT_EQ(h.editor.text, note);
  }
}

TEST(SubtabJump, ResultIsTheSeparatorLineOrNoLineWhenTheStripIsOutOfDate) {
  SubtabHarness h("a\r\n__________\r\nb\r\n__________\r\nc\r\nend");
  ASSERT_EQ(h.labels().size(), 3u);
  struct Case { int tab; int line; };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 3}}) {
    h.subtabs.selected = c.tab;
    EXPECT_EQ(h.view().JumpToSubtab(), c.line) << c.tab;
  }
  // The second separator is edited away; the strip still shows three tabs.
  h.editor.SetText("a\r\n__________\r\nb\r\nc\r\nend");
  // Clears what the replaced text may have marked, so that a modified mark at the end could come
  // only from the failed jumps, which must leave caret, view and mark as they were.
  h.session().ForgetEdits();
  h.editor.caret = 4;
  h.editor.topLine = 1;
  // One separator is left, so tab 2 asks for a second that is not there; -1 stands for no selected
  // tab.
  for (int tab : {2, -1}) {
    h.subtabs.selected = tab;
    EXPECT_EQ(h.view().JumpToSubtab(), Subtabs::kNoSubtabLine) << tab;
  }
  EXPECT_EQ(h.editor.caret, 4u);
  EXPECT_EQ(h.editor.topLine, 1);
  EXPECT_FALSE(h.state().NoteModified);
}

TEST(SubtabJump, EveryKindOfLineBreakCounts) {
  SubtabHarness h("a\n__________\rb\r\n\r__________\nc\r\nend");
  ASSERT_EQ(h.labels(), (Labels{"a", "b", "c"}));
  h.subtabs.selected = 2;
  EXPECT_EQ(h.view().JumpToSubtab(), 4);
}

TEST(SubtabJump, WrappingMovesTheTarget) {
  const std::string note = "0123456789abcdefghij\r\n__________\r\nsecond\r\nend";
  SubtabHarness off(note), on(note, true);
  off.subtabs.selected = on.subtabs.selected = 1;
  EXPECT_EQ(off.view().JumpToSubtab(), 1);
  EXPECT_EQ(on.view().JumpToSubtab(), 2);
}

TEST(SubtabJump, OnlyTheLeftButtonJumps) {
  SubtabHarness h("a\r\n__________\r\nb\r\nend");
  // These presses select tab 1 as well, so it is the button alone that holds back the jump.
  for (MouseButton b : {MouseButton::Right, MouseButton::Middle}) h.Click(1, b);
  EXPECT_EQ(h.editor.caret, 0u);
  EXPECT_FALSE(h.state().NoteModified);
  h.Click(1);
  EXPECT_EQ(h.editor.CaretLine(), 1);
}

TEST(ScrollToLine, TheLastScreenfulShowsTheEndOfTheText) {
  SubtabHarness h(Lines(30));
  h.editor.visibleLines = 10;
  struct Case { int line, top; };
  for (const Case c : {Case{0, 0}, Case{19, 19}, Case{20, 20}, Case{25, 20}, Case{29, 20}}) {
    h.view().ScrollToLine(c.line);
    EXPECT_EQ(h.editor.topLine, c.top) << c.line;
    EXPECT_EQ(h.editor.CaretLine(), c.line) << c.line;
  }
  SubtabHarness shortNote(Lines(3));
  shortNote.view().ScrollToLine(2);
  // With fewer lines than the view holds, the limit would fall below zero; the top stays at 0.
  EXPECT_EQ(shortNote.editor.topLine, 0);
}

TEST(SubtabStrip, HeightRule) {
  struct Case { bool multi; int width, tabWidth, count, height; };
  // Wrapped, the height is 18 for each row plus 4, and a row holds (width - 5) div tab width tabs:
  // 17 tabs at 8 a row need three rows, 3 * 18 + 4 = 58. A width of 40 gives 35 div 64 = 0, which
  // is raised to one tab a row. A single scrolled row takes 18 + 10 = 28, both with wrapping off
  // and when more than ten rows would be needed.
  const Case cases[] = {
      {true, 555, 64, 10, 40},  // 550 div 64 = 8 a row: two rows
      {true, 555, 64, 8, 22},   // one full row
      {true, 555, 64, 9, 40},
      {true, 555, 64, 17, 58},
      {false, 555, 64, 10, 28},  // one row whatever the count
      {false, 555, 64, 100, 28},
      {true, 40, 64, 3, 58},  // narrower than a tab: one tab a row
      {true, 555, 64, 80, 184},    // ten rows, the most a strip wraps onto
      {true, 555, 64, 81, 28},     // more: one scrolled row
      {true, 555, 64, 25000, 28},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SubtabStripHeight(c.multi, c.width, c.tabWidth, 18, c.count), c.height)
        << c.width << " " << c.count << " " << c.multi;
}

TEST(SubtabStrip, LaidOutFromTheLabelsAndTheOptions) {
  std::string note = "s0";
  for (int i = 1; i < 10; ++i) note += "\r\n__________\r\ns" + std::to_string(i);
  SubtabHarness h(note + "\r\nend");
  // 8 characters of an 8-pixel "N": 64-pixel tabs on a 555-pixel strip.
  EXPECT_EQ(h.subtabs.width, 64);
  EXPECT_EQ(h.subtabs.tabs.size(), 10u);
  EXPECT_EQ(h.subtabs.height, 40);
  const int sets = h.subtabs.setHeightCalls;
  h.core->OnResize();
  EXPECT_EQ(h.subtabs.setHeightCalls, sets) << "height set only when it differs";

  // Either command flips one shared option: both marks change together, and so do the strip of
  // notes and the strip of subtabs.
  EXPECT_TRUE(h.Run("Multilinetabs2"));
  EXPECT_EQ(h.subtabs.height, 28);
  EXPECT_FALSE(h.tabs.multiRow);
  EXPECT_FALSE(h.subtabs.multiRow);
  EXPECT_FALSE(h.core->commands().IsChecked(Id("Multilinetabs1")));
  EXPECT_FALSE(h.core->commands().IsChecked(Id("Multilinetabs2")));
  EXPECT_TRUE(h.Run("Multilinetabs1"));
  EXPECT_EQ(h.subtabs.height, 40);
  EXPECT_TRUE(h.tabs.multiRow && h.subtabs.multiRow);

  h.subtabs.stripWidth = 1000;  // 15 a row
  h.core->OnResize();
  // 995 div 64 = 15, so the ten tabs fit one row of 18 + 4.
  EXPECT_EQ(h.subtabs.height, 22);
}

TEST(SubtabOptions, DefaultsAtStartUp) {
  SubtabHarness h("note");
  // Other tests run these commands as toggles, so what they expect after each run depends on these
  // starting marks.
  const auto& c = h.core->commands();
  for (const char* on : {"ShowSubtabsNote1", "ShowSubtabsImgTables1", "Multilinetabs1", "Multilinetabs2"})
    EXPECT_TRUE(c.IsChecked(Id(on))) << on;
  EXPECT_FALSE(c.IsChecked(Id("Wraplines1")));
  EXPECT_FALSE(c.IsChecked(Id("Wraplines2")));
  EXPECT_EQ(h.view().CharactersOnSubtabs(), 8);
  EXPECT_FALSE(h.editor.wrap);
  EXPECT_TRUE(h.subtabs.visible);
  for (const char* e : {"line", "InsertPageBreak1", "Sizeofthesubtabs1", "Wraplines2", "ShowSubtabsNote1"})
    EXPECT_TRUE(c.IsImplemented(e)) << e;
}

TEST(SubtabOptions, SubtabsOnNotesHidesAndRebuildsTheStrip) {
  SubtabHarness h("a\r\n__________\r\nb\r\nend");
  h.editor.Type("\r\n__________\r\nc\r\nz");
  EXPECT_TRUE(h.core->commands().DispatchShortcut("Ctrl+W"));
  EXPECT_FALSE(h.core->commands().IsChecked(Id("ShowSubtabsNote1")));
  EXPECT_FALSE(h.subtabs.visible);
  EXPECT_EQ(h.labels(), (Labels{"a", "b"})) << "a hidden strip keeps its labels";
  // Switching notes while hidden builds nothing.
  h.core->session().LoadNote();
  EXPECT_FALSE(h.subtabs.visible);
  EXPECT_TRUE(h.core->commands().DispatchShortcut("Ctrl+W"));
  EXPECT_TRUE(h.subtabs.visible);
  EXPECT_EQ(h.labels(), (Labels{"a", "b"}));
  h.editor.Type("\r\n__________\r\nc\r\nz");
  // Off and on again, with no load between, so the new label must come from the text in the
  // editor.
  h.Run("ShowSubtabsNote1");
  h.Run("ShowSubtabsNote1");
  EXPECT_EQ(h.subtabs.tabs, (Labels{"a", "b", "c"}));
  // The table option does nothing while the note is shown as text.
  h.Run("ShowSubtabsImgTables1");
  EXPECT_FALSE(h.core->commands().IsChecked(Id("ShowSubtabsImgTables1")));
  EXPECT_TRUE(h.subtabs.visible);
}

TEST(SubtabOptions, SizePromptIsClampedAndRebuildsTheLabels) {
  struct Case { std::optional<std::string> answer; int n; };
  // The size is held between 2 and 20. Text that is no number ends at the lower bound, "$" marks a
  // hexadecimal number, so " $10" is 16, and a cancelled prompt keeps the 8.
  const Case cases[] = {{"1", 2}, {"50", 20}, {"abc", 2}, {"12", 12}, {" $10", 16}, {std::nullopt, 8}};
  for (const auto& c : cases) {
    SubtabHarness h("A subtab label that is long\r\n__________\r\nsecond one is long too\r\nend");
    h.dialogs.promptAnswers.push_back(c.answer);
    EXPECT_TRUE(h.Run("Sizeofthesubtabs1"));
    ASSERT_EQ(h.dialogs.prompts.size(), 1u);
    EXPECT_EQ(h.dialogs.prompts[0].title, "Size of the Tabs");
    EXPECT_EQ(h.dialogs.prompts[0].label, "Enter size in characters");
    EXPECT_EQ(h.dialogs.prompts[0].text, "8");
    EXPECT_EQ(h.view().CharactersOnSubtabs(), c.n);
    EXPECT_EQ(h.subtabs.width, c.n * 8);
    // The second label line has 22 characters, more than the largest size, so every size cuts it.
    EXPECT_EQ(h.labels()[1], std::string("second one is long too").substr(0, c.n));
  }
}

TEST(CreateSubtab, InsertsTheSeparatorAboveTheCaretLine) {
  const std::string sep = "______________";
  struct Case { std::string note; size_t caret; bool wrap; std::string after; };
  // The separator goes in at the start of the caret's line, wherever in the line the caret is:
  // caret 4 is before the "c" of "bc", yet the "b" stays below the separator. At the end of the
  // text it takes a break of its own, so an empty line is left under it.
  const Case cases[] = {
      {"a\r\nbc\r\nd", 4, false, "a\r\n" + sep + "\r\nbc\r\nd"},
      {"a\r\nbc\r\nd", 0, false, sep + "\r\na\r\nbc\r\nd"},
      {"a\r\nbc\r\n", 7, false, "a\r\nbc\r\n" + sep + "\r\n"},
      {"", 0, false, sep + "\r\n"},
      // Wrapped at 10: the caret's display line starts inside the text
      // line, which is split so that the separator stands on its own.
      {"0123456789abcdef\r\nx", 12, true, "0123456789\r\n" + sep + "\r\nabcdef\r\nx"},
  };
  for (const auto& c : cases) {
    SubtabHarness h(c.note, c.wrap);
    h.editor.caret = c.caret;
    EXPECT_TRUE(h.Run("line"));
    EXPECT_EQ(h.editor.text, c.after) << c.note;
    EXPECT_TRUE(h.state().NoteModified);
    EXPECT_EQ(h.labels().size(), 1u) << "the strip waits for the next showing";
  }
}

TEST(CreateSubtab, ALockedTextIsLeftAlone) {
  SubtabHarness h("a\r\nb");
  h.Run("LockText1");
  h.Run("InsertPageBreak1");
  EXPECT_EQ(h.editor.text, "a\r\nb");
  // The mark is checked beside the text because a jump can set it without changing a character.
  EXPECT_FALSE(h.state().NoteModified);
}

TEST(WrapLines, TogglesBothMarksAndTheEditor) {
  SubtabHarness h("x");
  EXPECT_TRUE(h.Run("Wraplines2"));
  EXPECT_TRUE(h.editor.wrap);
  EXPECT_TRUE(h.core->commands().IsChecked(Id("Wraplines1")));
  EXPECT_TRUE(h.core->commands().IsChecked(Id("Wraplines2")));
  // The second command turns wrapping off instead of on, since both stand for the same option.
  EXPECT_TRUE(h.Run("Wraplines1"));
  EXPECT_FALSE(h.editor.wrap);
  EXPECT_FALSE(h.core->commands().IsChecked(Id("Wraplines2")));
}

TEST(SubtabTables, EachViewHasItsOwnOption) {
  SubtabHarness h("text\r\n__________\r\nnote\r\nend");
  h.dir.Write("tab0.tbs", "text\r\ntable#\r\n");
  h.dir.Write("0-1.txt", "h1\r\n__________\r\nr1\r\n__________\r\nr2");
  // The list and the second note were written after the start, so the tabs have to be loaded again
  // before the "table#" tab can be clicked.
  h.core->session().LoadTabs();
  h.Run("ShowSubtabsImgTables1");  // off; the text view's strip stays
  EXPECT_TRUE(h.subtabs.visible);
  h.core->OnTabClicked(1);
  EXPECT_TRUE(h.grid.shown);
  EXPECT_FALSE(h.subtabs.visible);
  EXPECT_EQ(h.labels(), (Labels{"text", "note"})) << "a hidden strip keeps its labels";
  // The text view's option does nothing here, the table's shows the rows.
  h.Run("ShowSubtabsNote1");
  EXPECT_FALSE(h.subtabs.visible);
  // Puts the text view's option back on; left off, the strip would stay hidden after the return to
  // the first note.
  h.Run("ShowSubtabsNote1");
  h.Run("ShowSubtabsImgTables1");
  EXPECT_TRUE(h.subtabs.visible);
  EXPECT_EQ(h.subtabs.tabs, (Labels{"h1", "r1", "r2"}));
  h.core->OnTabClicked(0);
  EXPECT_TRUE(h.subtabs.visible);
  EXPECT_EQ(h.labels(), (Labels{"text", "note"}));
}

TEST(SubtabTables, AClickMakesItsRowCurrent) {
  SubtabHarness h("h1\r\nh2\r\n__________\r\nr1\r\n__________\r\nr2");
  h.dir.Write("tab0.tbs", "table#\r\n");
  h.core->session().LoadTabs();
  // The start showed this note as text; only a new load under the "table#" name puts it into the
  // grid.
  h.core->session().LoadNote();
  ASSERT_TRUE(h.grid.shown);
  ASSERT_EQ(h.labels().size(), 3u);
  h.grid.current = {1, 1};
  // The cases begin with row 2 so that the first tab's fall to row 1 is a visible change, as is
  // the last case's. Column 1 is set beforehand to show that a click keeps the column.
  struct Case { int tab, row; };
  // Row 0 is the header; a tab beyond the grid's rows also gives row 1.
  for (const Case c : {Case{2, 2}, Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{7, 1}}) {
    h.Click(c.tab);
    EXPECT_EQ(h.grid.current.row, c.row) << c.tab;
    EXPECT_EQ(h.grid.current.col, 1) << c.tab;
  }
}

// With wrapping on, labels need the layout of the first line, of lines that
// can hold a separator and of the line after each: never of the whole note.
TEST(SubtabLabels, WrappingLaysOutOnlyTheLinesThatMatter) {
  // Wrapped at 10 bytes: the 16-byte line is two display lines, and the
  // 11-byte separator line is a separator followed by the display line "B".
  std::string note = Lines(500) + "__________\r\n0123456789abcdef\r\n" + Lines(500) + "__________B\r\nshort\r\n" + Lines(10);
  SubtabHarness h(note, true);
  EXPECT_EQ(h.labels(), (Labels{"line 0", "01234567", "B"}));
  EXPECT_LE(h.editor.wrapStartsCalls, 4);
  h.subtabs.selected = 2;
  const int calls = h.editor.wrapStartsCalls;
  // 500 lines, the first separator, two display lines for the 16 bytes and 500 more lines come
  // before the second separator: 500 + 1 + 2 + 500 = 1003.
  EXPECT_EQ(h.view().JumpToSubtab(), 1003);
  // The counter runs on from the start, so only its growth tells what the jump itself laid out.
  EXPECT_LE(h.editor.wrapStartsCalls - calls, 4);
}
