/*
 * Tests notes shown as tables, from the conversion between text and cells, through the cell store
 * under random edits, to the grid view and its commands in a running program. In the text, a line
 * is a cell and a line containing ten underscores ends a row; the first row is the header. A tab
 * opens as a grid when its name ends in "#". The view tests start from files on disk, change the
 * grid, and often switch to another tab, because leaving a modified note is what writes it back.
 */
#include <gtest/gtest.h>

#include <random>

#include "Fakes.h"
#include "views/TableNotes.h"
#include "text/TableText.h"

using namespace kelp;
using namespace kelp::test;

namespace {

using Grid = std::vector<std::vector<std::string>>;

Grid Rows(const TableCells& t) {
  Grid out;
  for (int r = 0; r < t.Rows(); ++r) out.push_back(t.Row(r));
  return out;
}

// Measures text at 8 pixels a byte, so that expected widths can be worked out by hand.
int Bytes8(std::string_view s) { return static_cast<int>(s.size()) * 8; }

const std::string kLong(5000, 'x');

// A notebook whose first tab is a table note holding `text`.
struct TableHarness : Harness {
  // The files must exist before Start, which opens the first tab; its "#" brings up the grid. The
  // second, plain tab gives a test somewhere to switch to. A list without "#" starts the same note
  // as text.
  explicit TableHarness(const std::string& text, const std::string& tabs = "t#\r\nplain\r\n") {
    dir.Write("tab0.tbs", tabs);
    dir.Write("0-0.txt", text);
    Start();
  }
  TableNotes& table() { return core->table(); }
  // Sets the current cell that the row and column commands act on. Row 0 is the header.
  void At(int col, int row) { grid.current = {col, row}; }
  // The shown tab's name changes without the view being told, as a rename does.
  void RenameOutside(const std::string& name) {
    auto tabs = session().TabList();
    tabs[static_cast<size_t>(state().CurrentTab)] = name;
    session().ShowTabs(state().CurrentCategory, tabs, state().CurrentTab);
  }
  void Edit(int col, int row, const std::string& text) { table().OnCellEdited(col, row, text); }
};

// These entries are enabled only while the grid is shown; the popup's entries below stay enabled
// in the text view too.
const char* const kTableMenu[] = {"AddBlankColumn1", "AddBlankRow1", "InsertBlankColumn1", "InsertBlankRow1",
                                  "CutColumn2",      "CopyColumn2",  "PasteColumn2",       "CutRow2",
                                  "CopyRow2",        "PasteRow2"};
const char* const kGridPopup[] = {"AddBlankColumn2", "AddBlankRow2", "InsertColumn1", "InsertRow1", "CutColumn1",
                                  "CopyColumn1",     "PasteColumn1", "CutRow1",       "CopyRow1",   "PasteRow1"};

}  // namespace

TEST(TableText, TextReadAsCellsAndWrittenBack) {
  struct Case {
    const char* what;
    std::string text;
    // With a row break present, the grid starts with one column more than the header has lines and
    // grows by two when a row does not fit. A one-line header gives 2 columns, so a row of two
    // fits and a row of three makes it 4. An empty header gives 1, and a row of five takes it to 3
    // and then 5.
    Grid cells;
    // Empty cells at the end of a row are not written, but an empty row still keeps its row break.
    // An empty note becomes three empty rows and so gains two breaks.
    std::string written;  // once the note is modified
  };
  const Case cases[] = {
      {"header and one row", "Name\r\nPhone\r\n__________\r\nAnn\r\n42",
       {{"Name", "Phone", ""}, {"Ann", "42", ""}}, "Name\r\nPhone\r\n__________\r\nAnn\r\n42"},
      {"no row break", "A\r\nB", {{"A", "B", ""}, {"", "", ""}, {"", "", ""}},
       "A\r\nB\r\n__________\r\n\r\n__________\r\n"},
      {"empty note", "", {{"", "", ""}, {"", "", ""}, {"", "", ""}}, "\r\n__________\r\n\r\n__________\r\n"},
      {"one-line header, a row of three", "H\r\n__________\r\na\r\nb\r\nc",
       {{"H", "", "", ""}, {"a", "b", "c", ""}}, "H\r\n__________\r\na\r\nb\r\nc"},
      {"one-line header, a row of two", "H\r\n__________\r\na\r\nb", {{"H", ""}, {"a", "b"}},
       "H\r\n__________\r\na\r\nb"},
      {"row longer than the grid by an even count", "__________\r\n1\r\n2\r\n3\r\n4\r\n5",
       {{"", "", "", "", ""}, {"1", "2", "3", "4", "5"}}, "\r\n__________\r\n1\r\n2\r\n3\r\n4\r\n5"},
      {"ends with a row break", "x\r\n__________\r\n", {{"x", ""}, {"", ""}}, "x\r\n__________\r\n"},
      {"inner empty cell", "h\r\n__________\r\nx\r\n\r\ny", {{"h", "", "", ""}, {"x", "", "y", ""}},
       "h\r\n__________\r\nx\r\n\r\ny"},
      {"trailing empty cell", "h\r\n__________\r\nx\r\n\r\n", {{"h", ""}, {"x", ""}}, "h\r\n__________\r\nx"},
      {"text around the underscores", "h\r\nab__________cd\r\nz", {{"h", ""}, {"z", ""}},
       "h\r\n__________\r\nz"},
      {"nine underscores are a cell", "_________\r\n__________\r\nz", {{"_________", ""}, {"z", ""}},
       "_________\r\n__________\r\nz"},
      {"lone LF and CR break lines too", "a\nb\r__________\r\nc", {{"a", "b", ""}, {"c", "", ""}},
       "a\r\nb\r\n__________\r\nc"},
      {"a line longer than 4096 characters stays whole", "h\r\n__________\r\n" + kLong,
       {{"h", ""}, {kLong, ""}}, "h\r\n__________\r\n" + kLong},
  };
  for (const auto& c : cases) {
    const TableFill fill = TextToTable(c.text, Bytes8);
    EXPECT_EQ(Rows(fill.cells), c.cells) << c.what;
    // Writing gives one normal form, not the original bytes: lone LF and CR become CRLF, and text
    // around the underscores is dropped. A note that was merely looked at must therefore not be
    // written back, which the view tests check.
    EXPECT_EQ(TableToText(fill.cells), c.written) << c.what;
  }
}

// The cells against a plain grid of strings that follows the same rules,
// through long runs of random edits: growing rows, inserted and deleted
// columns and rows, and edits enough that the text buffer is rewritten.
TEST(TableCells, EditsReadAsOnAPlainGrid) {
  struct Plain {
    int cols;
    Grid rows;
    // Rows here may be shorter than the column count. A missing cell and one outside the grid both
    // read as empty, which is also what the tested cells must return.
    std::string Cell(int c, int r) const {
      if (r < 0 || r >= static_cast<int>(rows.size()) || c < 0) return {};
      const auto& row = rows[static_cast<size_t>(r)];
      return static_cast<size_t>(c) < row.size() ? row[static_cast<size_t>(c)] : std::string();
    }
  };
  // The fixed seed makes a failure repeatable with the same standard library. Another library may
  // map the numbers to its ranges differently and so run other edits.
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    TableCells t(3, 3);
    Plain p{3, Grid(3)};
    // Both ends are included, so the result runs from -1 to the count itself. The count is a valid
    // place to insert, meaning at the end, but is out of range for setting and deleting, which
    // must then change nothing.
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(-1, n)(rng); };
    for (int step = 0; step < 400; ++step) {
      const int op = std::uniform_int_distribution<int>(0, 9)(rng);
      const int col = pick(p.cols), row = pick(static_cast<int>(p.rows.size()));
      if (op <= 4) {
        // Operation 0 blanks a cell, and every third step writes a long text to fill the buffer
        // quickly. Step 27 writes 9000 times "b", since 27 divides by 3 and leaves 1 when divided
        // by 26.
        const std::string text = op == 0 ? std::string() : std::string(static_cast<size_t>(step % 3 == 0 ? 9000 : 3), char('a' + step % 26));
        t.SetCell(col, row, text);
        if (row >= 0 && row < static_cast<int>(p.rows.size()) && col >= 0 && col < p.cols) {
          auto& r = p.rows[static_cast<size_t>(row)];
          // Blanking a cell beyond the end of a short row needs no growth, since it already reads
          // as empty.
          if (static_cast<size_t>(col) >= r.size() && !text.empty()) r.resize(static_cast<size_t>(col) + 1);
          if (static_cast<size_t>(col) < r.size()) r[static_cast<size_t>(col)] = text;
        }
      } else if (op == 5) {
        const int cols = std::uniform_int_distribution<int>(0, 6)(rng), rows = std::uniform_int_distribution<int>(0, 8)(rng);
        t.SetSize(cols, rows);
        // A size below one is raised to one. Shrinking drops the cells cut off, so widening the
        // grid again later must show empty cells and not the old text.
        p.cols = std::max(1, cols);
        p.rows.resize(static_cast<size_t>(std::max(1, rows)));
        for (auto& r : p.rows) if (r.size() > static_cast<size_t>(p.cols)) r.resize(static_cast<size_t>(p.cols));
      } else if (op == 6) {
        t.InsertColumn(col);
        if (col >= 0 && col <= p.cols) {
          ++p.cols;
          // A row that ends before the new column has nothing to shift.
          for (auto& r : p.rows) if (static_cast<size_t>(col) < r.size()) r.insert(r.begin() + col, std::string());
        }
      } else if (op == 7) {
        t.InsertRow(row);
        if (row >= 0 && row <= static_cast<int>(p.rows.size())) p.rows.insert(p.rows.begin() + row, std::vector<std::string>());
      } else if (op == 8) {
        // The second argument is the column count below which the grid does not shrink. With two
        // columns, deleting column 0 of "a", "b" gives "b" and an empty cell: the contents move
        // left, the count stays.
        t.DeleteColumn(col, 2);
        if (col >= 0 && col < p.cols) {
          for (auto& r : p.rows) if (static_cast<size_t>(col) < r.size()) r.erase(r.begin() + col);
          if (p.cols > 2) --p.cols;
        }
      } else {
        t.DeleteRow(row, 2);
        if (row >= 0 && row < static_cast<int>(p.rows.size())) {
          p.rows.erase(p.rows.begin() + row);
          // The deleted row is made good by a blank one at the end, so a grid of one or two rows
          // keeps its count.
          if (p.rows.size() < 2) p.rows.emplace_back();
        }
      }
      ASSERT_EQ(t.Cols(), p.cols) << round << " " << step << " op " << op << " " << col << " " << row;
      ASSERT_EQ(t.Rows(), static_cast<int>(p.rows.size())) << round << " " << step << " op " << op << " " << col << " " << row;
      // The loops go one cell past each edge, so reads outside the grid are checked after every
      // step as well.
      for (int r = -1; r <= t.Rows(); ++r)
        for (int c = -1; c <= t.Cols(); ++c) ASSERT_EQ(std::string(t.Cell(c, r)), p.Cell(c, r)) << round << " " << step;
    }
  }
}

TEST(TableText, ColumnsStartAt64AndWidenToTextWidthPlus5) {
  // 8 pixels a byte: 8 bytes are exactly 64 and leave the column alone.
  const TableFill fill = TextToTable(
      "12345678\r\n123456789\r\n__________\r\n1234\r\n123456789012\r\n\r\n" + kLong, Bytes8);
  // The header's two cells give 3 columns and the row of four widens that to 5. Column 0 needs
  // exactly 64 and stays. Column 1 takes its widest text, 12 bytes, so 96 + 5 = 101. Columns 2 and
  // 4 hold no text and keep 64.
  EXPECT_EQ(fill.widths, (std::vector<int>{64, 12 * 8 + 5, 64, 5000 * 8 + 5, 64}));
}

TEST(TableView, TableTabOpensAsGridAndPlainTabAsText) {
  TableHarness h("Name\r\nPhone\r\n__________\r\nAnn\r\n42");
  EXPECT_TRUE(h.grid.shown);
  EXPECT_TRUE(h.table().IsShown());
  EXPECT_EQ(h.grid.Shown(), (Grid{{"Name", "Phone", ""}, {"Ann", "42", ""}}));
  // The grid opens on the first body row, as row 0 is the header.
  EXPECT_EQ(h.grid.current.row, 1);
  EXPECT_TRUE(h.core->commands().IsChecked(Id("ShowInTableForm1")));
  EXPECT_TRUE(h.core->commands().IsChecked(Id("ShowasTable1")));
  for (const char* e : kTableMenu) EXPECT_TRUE(h.core->commands().IsEntryEnabled(e)) << e;
  EXPECT_FALSE(h.state().NoteModified);

  h.core->OnTabClicked(1);
  EXPECT_FALSE(h.grid.shown);
  EXPECT_FALSE(h.table().IsShown());
  EXPECT_FALSE(h.core->commands().IsChecked(Id("ShowInTableForm1")));
  EXPECT_FALSE(h.core->commands().IsChecked(Id("ShowasTable1")));
  for (const char* e : kTableMenu) EXPECT_FALSE(h.core->commands().IsEntryEnabled(e)) << e;
  for (const char* e : kGridPopup) EXPECT_TRUE(h.core->commands().IsEntryEnabled(e)) << e;
  // Nothing was changed, so nothing was written back.
  EXPECT_EQ(h.dir.Read("0-0.txt"), "Name\r\nPhone\r\n__________\r\nAnn\r\n42");
}

TEST(TableView, EditingTheLastRowAddsARowAndLeavingWritesTheTable) {
  TableHarness h("Name\r\nPhone\r\n__________\r\nAnn\r\n42");
  h.Edit(1, 1, "4");
  // The first edit was in the last row and added a blank one. Row 1 is then no longer last, so
  // this second edit must not add another.
  h.Edit(1, 1, "43");  // each change of the in-place editor arrives
  EXPECT_TRUE(h.state().NoteModified);
  EXPECT_EQ(h.grid.Shown(), (Grid{{"Name", "Phone", ""}, {"Ann", "43", ""}, {"", "", ""}}));
  h.Edit(0, 0, "Header");  // the header row is not edited in place
  // CR and LF each become a space, hence the two spaces in the saved text. Kept as a line break,
  // they would split the cell in two at the next reading.
  h.Edit(0, 1, "Bo\r\nb");  // a cell stays one line
  EXPECT_EQ(h.grid.Shown()[0][0], "Name");
  h.core->OnTabClicked(1);
  // The blank row added by the edit shows up as the row break at the end.
  EXPECT_EQ(h.dir.Read("0-0.txt"), "Name\r\nPhone\r\n__________\r\nBo  b\r\n43\r\n__________\r\n");
}

// The text form has no way to mark such a cell as content. The file reads "b", the cell's
// underscores as a row break, then the real break before the added blank row, so two rows come
// back as four.
TEST(TableView, ACellHoldingTenUnderscoresIsARowBreakNextTime) {
  TableHarness h("a\r\n__________\r\nb");
  h.Edit(1, 1, "__________");
  h.core->OnTabClicked(1);
  h.core->OnTabClicked(0);
  EXPECT_EQ(h.grid.Shown(), (Grid{{"a", ""}, {"b", ""}, {"", ""}, {"", ""}}));
}

TEST(TableView, RowAndColumnCommandsAtTheirBounds) {
  struct Case {
    const char* what;
    std::string text;
    GridCell at;
    std::vector<std::string> clipboard;  // set by a Copy first when not empty
    std::vector<const char*> entries;
    Grid cells;
    // Rows and columns share one clipboard, a plain list of values. Copying row 1 gives "c", "d"
    // and an empty value; pasted as a column, it starts at the header, and the third value is
    // dropped because the grid has two rows. Cutting also fills the clipboard, and cutting the
    // last remaining column or body row blanks it instead of removing it.
    std::vector<std::string> clipboardAfter;
  };
  const std::string ab = "a\r\nb\r\n__________\r\nc\r\nd";  // 2 rows x 3 columns
  const Case cases[] = {
      {"cut the only body row blanks it", ab, {1, 1}, {}, {"CutRow1"}, {{"a", "b", ""}, {"", "", ""}}, {"c", "d", ""}},
      {"cut a row of three", ab + "\r\n__________\r\ne", {0, 1}, {}, {"CutRow1"},
       {{"a", "b", ""}, {"e", "", ""}}, {"c", "d", ""}},
      {"cut the only column blanks it", ab, {0, 1}, {}, {"CutColumn1", "CutColumn1", "CutColumn1"},
       {{""}, {""}}, {"", ""}},
      {"cut a middle column", ab, {0, 1}, {}, {"CutColumn1"}, {{"b", ""}, {"d", ""}}, {"a", "c"}},
      {"insert column and row", ab, {1, 1}, {}, {"InsertColumn1", "InsertRow1"},
       {{"a", "", "b", ""}, {"", "", "", ""}, {"c", "", "d", ""}}, {}},
      {"add column and row", ab, {1, 1}, {}, {"AddBlankColumn2", "AddBlankRow2"},
       {{"a", "b", "", ""}, {"c", "d", "", ""}, {"", "", "", ""}}, {}},
      {"paste column longer than the grid", ab, {2, 1}, {"1", "2", "3"}, {"PasteColumn1"},
       {{"a", "b", "1"}, {"c", "d", "2"}}, {"1", "2", "3"}},
      {"paste row shorter than the grid", ab, {0, 1}, {"1", "2"}, {"PasteRow1"}, {{"a", "b", ""}, {"1", "2", ""}},
       {"1", "2"}},
      {"empty clipboard pastes nothing", ab, {0, 1}, {}, {"PasteColumn1", "PasteRow1"},
       {{"a", "b", ""}, {"c", "d", ""}}, {}},
      {"copy column then paste row", ab, {1, 1}, {}, {"CopyColumn1", "PasteRow1"},
       {{"a", "b", ""}, {"b", "d", ""}}, {"b", "d"}},
      {"copy row then paste column writes the header", ab, {1, 1}, {}, {"CopyRow1", "PasteColumn1"},
       {{"a", "c", ""}, {"c", "d", ""}}, {"c", "d", ""}},
  };
  for (const auto& c : cases) {
    TableHarness h(c.text);
    if (!c.clipboard.empty()) {
      // Fill the clipboard from a column of a scratch table note.
      std::string scratch;
      // Each value becomes a row of its own, so "1", "2", "3" form a single filled column. Copying
      // column 0 then picks up all three, the header included.
      for (size_t i = 0; i < c.clipboard.size(); ++i) scratch += (i ? "\r\n__________\r\n" : "") + c.clipboard[i];
      h.session().SetNoteText(scratch);
      h.table().NoteToGrid();
      h.At(0, 1);
      h.Run("CopyColumn1");
      // The clipboard has to survive loading another note, since the case now starts over with its
      // own text.
      h.session().SetNoteText(c.text);
      h.table().NoteToGrid();
    }
    // Set after the loading, because filling the clipboard moved the current cell.
    h.At(c.at.col, c.at.row);
    for (const char* e : c.entries) ASSERT_TRUE(h.Run(e)) << c.what << " " << e;
    EXPECT_EQ(h.grid.Shown(), c.cells) << c.what;
    EXPECT_EQ(h.table().TableClipboard(), c.clipboardAfter) << c.what;
  }
}

TEST(TableView, WhichCommandsMarkTheNoteModified) {
  // Adding a blank column or row at the end does not count as a change, so a switch right after it
  // saves nothing. Inserting, cutting and pasting do count, and the paste entries set the flag
  // here even though the clipboard is empty.
  struct Case { const char* entry; bool modifies; };
  const Case cases[] = {
      {"AddBlankColumn2", false}, {"AddBlankRow2", false}, {"InsertColumn1", true}, {"InsertRow1", true},
      {"CutColumn1", true},       {"CopyColumn1", false},  {"PasteColumn1", true},  {"CutRow1", true},
      {"CopyRow1", false},        {"PasteRow1", true},     {"AddBlankColumn1", false}, {"InsertBlankRow1", true},
  };
  for (const auto& c : cases) {
    TableHarness h("a\r\n__________\r\nb");
    ASSERT_TRUE(h.Run(c.entry)) << c.entry;
    EXPECT_EQ(h.state().NoteModified, c.modifies) << c.entry;
    h.core->OnTabClicked(1);
    // Looks for a write to the path instead of comparing contents, since a save could write the
    // same bytes again.
    const bool saved = std::count(h.fs.written.begin(), h.fs.written.end(), h.dir.file("0-0.txt")) > 0;
    EXPECT_EQ(saved, c.modifies) << c.entry;
  }
}

TEST(TableView, SwitchingTheViewRenamesTheTabAndWritesOnlyTheList) {
  Harness h;
  h.dir.Write("tab0.tbs", "plain\r\nother\r\n");
  h.dir.Write("0-0.txt", "A\r\nB");
  h.Start();
  // The count before the switch lets the test show that changing the view costs exactly one write,
  // that of the tab list, and none of the note.
  const size_t writes = h.fs.written.size();
  ASSERT_TRUE(h.core->commands().DispatchShortcut("Ctrl+T"));
  EXPECT_TRUE(h.grid.shown);
  EXPECT_TRUE(h.core->commands().IsChecked(Id("ShowInTableForm1")));
  EXPECT_EQ(h.core->session().TabList()[0], "plain#");
  EXPECT_EQ(h.tabs.tabs[0], "plain#");
  EXPECT_EQ(h.dir.Read("tab0.tbs"), "plain#\r\nother\r\n");
  EXPECT_EQ(h.fs.written.size(), writes + 1);
  EXPECT_FALSE(h.state().NoteModified);

  ASSERT_TRUE(h.Run("ShowasTable1"));
  EXPECT_FALSE(h.grid.shown);
  EXPECT_EQ(h.dir.Read("tab0.tbs"), "plain\r\nother\r\n");
  EXPECT_EQ(h.editor.text, "A\r\nB");  // unchanged without the flag
  h.core->OnTabClicked(1);
  EXPECT_EQ(h.dir.Read("0-0.txt"), "A\r\nB");

  // With the flag set the text comes back in the written form.
  h.core->OnTabClicked(0);
  // Typing nothing sets the modified flag and leaves the text alone. Going to the grid and back
  // then rewrites it: "A" and "B" become the header of a grid of three rows, which brings two row
  // breaks.
  h.editor.Type("");
  ASSERT_TRUE(h.Run("ShowInTableForm1"));
  ASSERT_TRUE(h.Run("ShowInTableForm1"));
  EXPECT_EQ(h.editor.text, "A\r\nB\r\n__________\r\n\r\n__________\r\n");
}

TEST(TableView, AFailedListWriteLeavesNameAndView) {
  Harness h;
  h.dir.Write("tab0.tbs", "plain\r\n");
  h.Start();
  // Writes are counted from zero, so the count so far is the number of the next one. That is the
  // list write, and it must succeed before the name in memory or the view may change.
  h.fs.failWriteAt = h.fs.writes;
  h.Run("ShowInTableForm1");
  EXPECT_EQ(h.dialogs.errors.size(), 1u);
  EXPECT_FALSE(h.grid.shown);
  EXPECT_FALSE(h.core->commands().IsChecked(Id("ShowInTableForm1")));
  EXPECT_EQ(h.core->session().TabList()[0], "plain");
  EXPECT_EQ(h.dir.Read("tab0.tbs"), "plain\r\n");
}

// The save must go by the view in which the note is shown, not by the "#" in its name. Going by
// the name would here lose the cell edit, or turn typed text into table form. The name decides
// again when the tab is next opened.
TEST(TableView, SavingFollowsTheShownViewWhenARenameMovedTheHash) {
  // Renamed to drop the "#" while shown as a table: the cell edit is kept.
  {
    TableHarness h("a\r\n__________\r\nb");
    h.RenameOutside("t");
    h.Edit(0, 1, "c");
    h.core->OnTabClicked(1);
    EXPECT_EQ(h.dir.Read("0-0.txt"), "a\r\n__________\r\nc\r\n__________\r\n");
    h.core->OnTabClicked(0);
    EXPECT_FALSE(h.grid.shown);
  }
  // Switching the view off takes no character but a "#" off the name.
  {
    TableHarness h("a");
    h.RenameOutside("t");
    // The grid is shown although the name is "t". Cutting the last character without looking at it
    // would leave an empty name.
    h.Run("ShowInTableForm1");
    EXPECT_EQ(h.core->session().TabList()[0], "t");
    EXPECT_FALSE(h.grid.shown);
  }
  // Renamed to add a "#" while shown as text: the typed text is kept as it is.
  {
    TableHarness h("a\r\nb", "plain\r\n");
    h.RenameOutside("plain#");
    h.editor.Type("c");
    h.core->session().SaveNote();
    // Saved as a table, this would have come out with row breaks added.
    EXPECT_EQ(h.dir.Read("0-0.txt"), "a\r\nbc");
    h.Run("ShowInTableForm1");  // the name already ends in "#"
    EXPECT_EQ(h.core->session().TabList()[0], "plain#");
    h.RenameOutside("plain");
    h.Run("ShowInTableForm1");
    EXPECT_EQ(h.core->session().TabList()[0], "plain");
    EXPECT_FALSE(h.grid.shown);
  }
}

TEST(TableView, SubtabClickSelectsItsRow) {
  TableHarness h("h\r\n__________\r\n1\r\n__________\r\n2\r\n__________\r\n3");
  struct Case { int k, row; };
  // Subtab k stands for row k. The grid has rows 0 to 3, so the header's 0 and the numbers outside
  // it, 4 and -1, all fall back to the first body row. The column stays where it was.
  const Case cases[] = {{2, 2}, {3, 3}, {0, 1}, {4, 1}, {-1, 1}};
  h.At(1, 2);
  for (const auto& c : cases) {
    h.table().SelectSubtabRow(c.k);
    EXPECT_EQ(h.grid.current.row, c.row) << c.k;
    EXPECT_EQ(h.grid.current.col, 1) << c.k;
  }
}

// The lines start with horizontal on and vertical off, and each command flips its own setting, in
// the grid as well as in the menu's check mark.
TEST(TableView, LineOptionsAndPopup) {
  TableHarness h("");
  EXPECT_FALSE(h.core->commands().IsChecked(Id("ShowVerticalLinesinthetable1")));
  EXPECT_TRUE(h.core->commands().IsChecked(Id("ShowHorizontalLinesinthetable1")));
  EXPECT_FALSE(h.grid.vertical);
  EXPECT_TRUE(h.grid.horizontal);
  h.Run("ShowVerticalLinesinthetable1");
  h.Run("ShowHorizontalLinesinthetable1");
  EXPECT_TRUE(h.grid.vertical);
  EXPECT_FALSE(h.grid.horizontal);
  EXPECT_TRUE(h.core->commands().IsChecked(Id("ShowVerticalLinesinthetable1")));

  h.table().OnGridPopup(30, 40);
  ASSERT_EQ(h.frame.popups.size(), 1u);
  EXPECT_EQ(h.frame.popups[0].menu, "PopupMenuOnGrid2");
  EXPECT_EQ(h.frame.popups[0].x, 30);
}

TEST(TableView, NewColumnsAre64WideAndOldOnesKeepTheirWidths) {
  TableHarness h("123456789012\r\n__________\r\nb");
  EXPECT_EQ(h.grid.widths, (std::vector<int>{101, 64}));
  h.Run("AddBlankColumn2");
  // The first column keeps 12 * 8 + 5 = 101. Adding a column must not measure or reset the
  // existing ones.
  EXPECT_EQ(h.grid.widths, (std::vector<int>{101, 64, 64}));
}

TEST(TableView, KeysFollowTheViewThatShowsTheNote) {
  TableHarness h("a\r\n__________\r\nb");
  EXPECT_EQ(h.grid.focusCount, 1);  // at start
  // The test compares with this count because the start may already have given the editor the
  // focus.
  const int editorFocus = h.editor.focusCount;
  h.core->OnTabClicked(1);
  EXPECT_EQ(h.editor.focusCount, editorFocus + 1);
  h.core->OnTabClicked(0);
  EXPECT_EQ(h.grid.focusCount, 2);
}
