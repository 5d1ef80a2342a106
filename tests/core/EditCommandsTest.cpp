// Undo, Cut, Copy and Paste in the text view and on the current cell, the
// stamps, and the index generators, through the window's commands.
#include <gtest/gtest.h>

#include "Fakes.h"
#include "NotebookFixture.h"
#include "views/TableNotes.h"

using namespace kelp;
using namespace kelp::test;

namespace {

// A notebook of a text tab and a table tab; the text tab is shown.
struct EditHarness : Harness {
  explicit EditHarness(bool table = false) {
    dir.Write("tab0.tbs", "text\r\ntable#\r\n");
    dir.Write("0-0.txt", "hello world");
    dir.Write("0-1.txt", "a\r\nb\r\n__________\r\nc\r\nd");
    session().SetLastUsedTab(table ? 1 : 0);
    Start();
    session().ForgetEdits();
  }
  void Select(size_t from, size_t to) {
    editor.caret = from;
    editor.selectionEnd = to;
  }
  std::string Cell(int col, int row) { return std::string(grid.cells->Cell(col, row)); }
};

}  // namespace

TEST(EditCommands, TextView) {
  struct Case {
    const char* what;
    bool locked;
    size_t from, to;
    std::string clipboard;
    const char* entry;
    std::string text, clipboardAfter;
    bool modified;
  };
  // In "paste lines" the bare line feed before y becomes CRLF in the text, the CRLF before x is
  // not doubled, and the clipboard keeps its own bytes.
  const Case cases[] = {
      {"cut the selection", false, 0, 5, "old", "cut1", " world", "hello", true},
      {"cut with nothing selected still marks", false, 3, 3, "old", "cut1", "hello world", "old", true},
      {"copy never marks", false, 6, 11, "old", "Copy1", "hello world", "world", false},
      {"paste over the selection", false, 6, 11, "there", "Paste1", "hello there", "there", true},
      {"paste lines", false, 5, 5, "\r\nx\ny", "Paste1", "hello\r\nx\r\ny world", "\r\nx\ny", true},
      {"locked: cut copies and keeps", true, 0, 5, "old", "cut1", "hello world", "hello", true},
      {"locked: paste changes nothing but marks", true, 0, 5, "new", "Paste1", "hello world", "new", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EditHarness h;
    if (c.locked) h.Run("LockText1");
    h.clipboard.text = c.clipboard;
    h.Select(c.from, c.to);
    ASSERT_TRUE(h.Run(c.entry));
    EXPECT_EQ(h.editor.text, c.text);
    EXPECT_EQ(h.clipboard.text, c.clipboardAfter);
    EXPECT_EQ(h.state().NoteModified, c.modified);
  }
}

// The paste pushes one undo entry. The first Undo swaps it with the text, so the second, run
// through the other entry, brings "bye world" back.
TEST(EditCommands, UndoTwiceGivesTheTextBack) {
  EditHarness h;
  h.Select(0, 5);
  h.clipboard.text = "bye";
  h.Run("Paste1");
  ASSERT_EQ(h.editor.text, "bye world");
  h.Run("Undo1");
  EXPECT_EQ(h.editor.text, "hello world");
  h.Run("UndoButton");
  EXPECT_EQ(h.editor.text, "bye world");
}

TEST(EditCommands, TableViewActsOnTheWholeCell) {
  struct Case {
    const char* what;
    std::string clipboard;
    GridCell at;
    const char* entry;
    std::string cell, clipboardAfter;
    bool modified;
  };
  // Positions are column, then row. The file gives no text for {2, 1}, so the cut there has
  // nothing to put on the clipboard.
  const Case cases[] = {
      {"cut a cell", "old", {0, 1}, "CutButton", "", "c", true},
      {"cut an empty cell keeps the clipboard", "old", {2, 1}, "cut1", "", "old", true},
      {"copy a cell", "old", {1, 1}, "Copy1", "d", "d", false},
      {"paste three lines gives the first", "x\r\ny\r\nz", {1, 1}, "Paste1", "x", "x\r\ny\r\nz", true},
      {"paste nothing empties the cell", "", {0, 1}, "PasteButton", "", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EditHarness h(true);
    ASSERT_TRUE(h.grid.shown);
    h.clipboard.text = c.clipboard;
    h.grid.current = c.at;
    ASSERT_TRUE(h.Run(c.entry));
    EXPECT_EQ(h.Cell(c.at.col, c.at.row), c.cell);
    EXPECT_EQ(h.clipboard.text, c.clipboardAfter);
    EXPECT_EQ(h.state().NoteModified, c.modified);
  }
  // The header is never the current row, so a paste never reaches it.
  EditHarness h(true);
  h.clipboard.text = "x";
  // The fake grid hands back row 0 as it is, so it is the core that moves the paste down to row 1.
  h.grid.current = {0, 0};
  h.Run("Paste1");
  EXPECT_EQ(h.Cell(0, 0), "a");
  EXPECT_EQ(h.Cell(0, 1), "x");
}

// Only typing in the last row adds the empty row after it; a command that
// writes the cell there leaves the rows as they were.
TEST(EditCommands, OnlyTypingInTheLastRowAddsARow) {
  struct Case {
    const char* entry;  // empty: the in-place editor types "x"
    int rows;
  };
  const Case cases[] = {
      {"CutButton", 2}, {"cut1", 2}, {"Paste1", 2}, {"PasteButton", 2}, {"DateStamp1", 2},
      {"DateButtoncompact", 2}, {"TimeStamp1", 2}, {"TimeAndDateStamp1", 2}, {"", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(*c.entry ? c.entry : "typing");
    EditHarness h(true);
    h.clipboard.text = "new";
    h.grid.current = {1, 1};
    ASSERT_EQ(h.grid.cells->Rows(), 2);
    if (*c.entry) ASSERT_TRUE(h.Run(c.entry));
    else h.core->table().OnCellEdited(1, 1, "x");
    EXPECT_TRUE(h.state().NoteModified);
    EXPECT_EQ(h.grid.cells->Rows(), c.rows);
  }
}

// A paste never makes a note the editor would show read-only from its next
// showing on: it is refused, with why, in both views.
TEST(EditCommands, APasteThatWouldMakeTheNoteTooLargeIsRefused) {
  for (bool table : {false, true}) {
    SCOPED_TRACE(table ? "table view" : "text view");
    EditHarness h(table);
    const std::string before = h.session().NoteText();
    h.grid.current = {0, 1};
    h.clipboard.text = std::string(kMaxEditableLine + 1, 'x');
    ASSERT_TRUE(h.Run("Paste1"));
    ASSERT_EQ(h.dialogs.errors.size(), 1u);
    EXPECT_NE(h.dialogs.errors[0].find("too large to edit"), std::string::npos);
    EXPECT_EQ(h.editor.text, table ? std::string() : before);
    if (table) EXPECT_EQ(h.Cell(0, 1), "c");
    // A line that fits goes in.
    h.clipboard.text = std::string(1000, 'y');
    ASSERT_TRUE(h.Run("Paste1"));
    EXPECT_EQ(h.dialogs.errors.size(), 1u);
    if (table) EXPECT_EQ(h.Cell(0, 1), std::string(1000, 'y'));
    else EXPECT_NE(h.editor.text.find(std::string(1000, 'y')), std::string::npos);
  }
  // Each half fits, but pasted into the other's line they would not: the
  // caret's line counts too, and only its own.
  EditHarness h;
  const std::string half(kMaxEditableLine / 2 + 10, 'h');
  h.editor.text = "short\r\n" + half + "\r\nend";
  h.clipboard.text = half;
  const size_t afterLong = h.editor.text.size() - 5;
  h.Select(afterLong, afterLong);
  ASSERT_TRUE(h.Run("Paste1"));
  EXPECT_EQ(h.dialogs.errors.size(), 1u);
  // (Compared as a whole: a failure need not print megabytes.)
  EXPECT_TRUE(h.editor.text == "short\r\n" + half + "\r\nend");
  h.Select(0, 0);  // at the start of the short line
  ASSERT_TRUE(h.Run("Paste1"));
  EXPECT_EQ(h.dialogs.errors.size(), 1u);
  EXPECT_TRUE(h.editor.text == half + "short\r\n" + half + "\r\nend");
}

TEST(Stamps, GoWhereTheUserWrites) {
  EditHarness h;
  h.clock.Set(2024, 12, 1, 21, 5);
  // The stamp replaces the five selected bytes and ends in a space of its own, which together with
  // the one before "world" gives two.
  h.Select(0, 5);
  h.Run("DateStamp1");
  EXPECT_EQ(h.editor.text, "Sun, 1 Dec 2024  world");
  h.Run("LockText1");  // a stamp goes in all the same
  h.editor.caret = h.editor.selectionEnd = h.editor.text.size();
  h.Run("TimeStamp1");
  EXPECT_EQ(h.editor.text, "Sun, 1 Dec 2024  world21:05 ");
  EXPECT_TRUE(h.state().NoteModified);

  EditHarness t(true);
  t.clock.Set(2024, 3, 9, 9, 5);
  t.grid.current = {1, 1};
  t.Run("TimeAndDateStamp1");
  EXPECT_EQ(t.Cell(1, 1), "09:05 3/9/2024 ");
  // The second stamp takes the place of the whole cell, so the time from the first one is gone.
  t.Run("DateButtoncompact");
  EXPECT_EQ(t.Cell(1, 1), "3/9/2024 ");
  // Leaving the table tab writes it to its file, which the next check reads.
  t.core->OnTabClicked(0);
  EXPECT_NE(t.dir.Read("0-1.txt")->find("3/9/2024 "), std::string::npos);
}

TEST(IndexGenerators, AlphabeticalIndexAddsACategoryOfLetterTables) {
  EditHarness h;
  h.editor.Type("!");
  h.Run("AddaCategorylikePhoneCatalogue1");
  EXPECT_EQ(h.dir.Read("0-0.txt"), "hello world!");  // saved first
  const NotebookLayout book = ReadBack(h.dir);
  ASSERT_EQ(book.size(), 2u);
  EXPECT_EQ(book[1].name, "NameCatalog%20");
  ASSERT_EQ(book[1].tabs.size(), 26u);
  EXPECT_EQ(book[1].tabs[0].name, "A    #");
  EXPECT_EQ(book[1].tabs[25].name, "Z    #");
  EXPECT_EQ(h.state().CurrentCategory, 1);
  EXPECT_EQ(h.state().CurrentTab, 0);
  EXPECT_EQ(h.tabs.width, 20);
  EXPECT_TRUE(h.grid.shown);
  EXPECT_EQ(h.categories.selected, 1);
}

TEST(IndexGenerators, CalendarTabAsksForTheMonthAndBecomesATable) {
  struct Case { const char* what; std::vector<std::optional<std::string>> answers; std::string tabName; bool added; };
  // Answers are used in order, the month first and then the tab name; "2 2024" has no slash, so
  // that row needs a third answer. A nullopt is Cancel.
  const Case cases[] = {
      {"asked again without a slash", {std::string("2 2024"), std::string("2/2024"), std::string("Feb 2024 ")}, "Feb 2024 #", true},
      {"a name typed with #", {std::string("2/2024"), std::string("mine#")}, "mine#", true},
      {"cancel at the month", {std::nullopt}, "", false},
      {"cancel at the name", {std::string("2/2024"), std::nullopt}, "", false},
      {"month out of range", {std::string("13/2024")}, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EditHarness h;
    h.dialogs.promptAnswers.assign(c.answers.begin(), c.answers.end());
    h.Run("AddaTableasMonthCalendar1");
    const auto tabs = h.session().TabList();
    ASSERT_EQ(tabs.size(), c.added ? 3u : 2u);
    if (!c.added) {
      if (std::string(c.what) == "month out of range") {
        EXPECT_EQ(h.dialogs.errors, std::vector<std::string>{"Invalid argument to date encode"});
      }
      continue;
    }
    EXPECT_EQ(h.dialogs.prompts[0].text, "12/2024");  // today's month
    // A # is appended to "Feb 2024 " to make the tab a table, while "mine#" already has one and
    // stays as typed.
    EXPECT_EQ(tabs[2], c.tabName);
    ASSERT_TRUE(h.grid.shown);
    // 2024 is a leap year, so February gives 29 day rows and the table has 30 in all.
    EXPECT_EQ(h.grid.cells->Rows(), 1 + 29);  // the header row, then a row per day
    // Moving to tab 0 saves the new table as 0-2.txt: category 0, tab 2.
    h.core->OnTabClicked(0);
    const std::string saved = h.dir.Read("0-2.txt").value_or("");
    EXPECT_NE(saved.find("Thu,29 Feb 2024"), std::string::npos) << saved.substr(0, 200);
  }
}
