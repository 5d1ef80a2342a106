#include "views/TableNotes.h"

#include <algorithm>

#include "ports/GridView.h"
#include "ports/Ports.h"
#include "views/Subtabs.h"
#include "window/TForm1.h"

namespace kelp {

namespace {
// The Table menu's commands that only work while a table is shown; their
// twins in the grid's popup are never disabled.
constexpr const char* kTableMenuCommands[] = {
    "AddBlankColumn1", "AddBlankRow1", "InsertBlankColumn1", "InsertBlankRow1", "CutColumn2",
    "CopyColumn2",     "PasteColumn2", "CutRow2",            "CopyRow2",        "PasteRow2",
};
constexpr const char* kVLines = "ShowVerticalLinesinthetable1";
constexpr const char* kHLines = "ShowHorizontalLinesinthetable1";
}  // namespace

void TableNotes::RegisterCommands() {
  auto bind = [this](const char* handler, void (TableNotes::*fn)()) { form_.Cmds().Register(handler, this, fn); };
  bind("ShowInTableForm1Click", &TableNotes::ShowInTableForm1Click);
  bind("AddBlankColumn2Click", &TableNotes::AddBlankColumn2Click);
  bind("AddBlankRow2Click", &TableNotes::AddBlankRow2Click);
  bind("InsertColumn1Click", &TableNotes::InsertColumn1Click);
  bind("InsertRow1Click", &TableNotes::InsertRow1Click);
  bind("CutColumn1Click", &TableNotes::CutColumn1Click);
  bind("CopyColumn1Click", &TableNotes::CopyColumn1Click);
  bind("PasteColumn1Click", &TableNotes::PasteColumn1Click);
  bind("CutRow1Click", &TableNotes::CutRow1Click);
  bind("CopyRow1Click", &TableNotes::CopyRow1Click);
  bind("PasteRow1Click", &TableNotes::PasteRow1Click);
  bind("ShowVerticalLinesinthetable1Click", &TableNotes::ShowVerticalLinesinthetable1Click);
  bind("ShowHorizontalLinesinthetable1Click", &TableNotes::ShowHorizontalLinesinthetable1Click);
  // Defaults until the settings store sets them: horizontal lines only.
  form_.Cmds().SetChecked(kVLines, false);
  form_.Cmds().SetChecked(kHLines, true);
  ApplyGridLines();
}

void TableNotes::SetTableMode(bool on) {
  Commands& cmds = form_.Cmds();
  cmds.SetChecked("ShowInTableForm1", on);
  cmds.SetChecked("ShowasTable1", on);
  for (const char* e : kTableMenuCommands) cmds.SetEnabled(e, on);
}

void TableNotes::NoteToGrid() {
  GridView& grid = form_.Views().grid;
  TableFill fill = TextToTable(form_.Views().editor.Text(), [&grid](std::string_view s) { return grid.TextWidth(s); });
  cells_ = std::move(fill.cells);
  grid.ShowTable(cells_, fill.widths);
  grid.SetCurrentCell(0, 1);
  shown_ = true;
}

void TableNotes::HideGrid() {
  form_.Views().grid.HideGrid();
  shown_ = false;
  // The grid no longer reads the cells; a large table need not stay in memory.
  cells_ = TableCells();
}

void TableNotes::GridToNote() {
  if (!form_.State().NoteModified) return;
  form_.Views().editor.SetText(TableToText(cells_));
}

GridCell TableNotes::Current() const {
  GridCell at = form_.Views().grid.CurrentCell();
  at.col = std::clamp(at.col, 0, cells_.Cols() - 1);
  at.row = std::clamp(at.row, std::min(1, cells_.Rows() - 1), cells_.Rows() - 1);
  return at;
}

void TableNotes::SelectSubtabRow(int k) {
  if (!shown_) return;
  const int row = (k > 0 && k < cells_.Rows()) ? k : 1;
  form_.Views().grid.SetCurrentCell(Current().col, row);
}

void TableNotes::ApplyGridLines() {
  form_.Views().grid.SetGridLines(form_.Cmds().IsChecked(kVLines), form_.Cmds().IsChecked(kHLines));
}

void TableNotes::ShowInTableForm1Click() {
  auto& tabs = form_.TabList();
  const int t = form_.State().CurrentTab;
  if (t < 0 || t >= static_cast<int>(tabs.size())) return;
  const bool on = !shown_;
  // The name keeps saying how the note is shown, so the choice survives a
  // restart: one "#" at the end while it is a table, none otherwise.
  std::vector<std::string> renamed = tabs;
  std::string& name = renamed[static_cast<size_t>(t)];
  if (on && (name.empty() || name.back() != '#')) name += '#';
  if (!on)
    while (!name.empty() && name.back() == '#') name.pop_back();
  // Written first: a failed write leaves name and view as they were.
  form_.Files().WriteList(Notebook::TabListName(form_.State().CurrentCategory), renamed);
  tabs = std::move(renamed);
  form_.Views().tabs.SetTabs(tabs);
  form_.Views().tabs.SelectTab(t);

  SetTableMode(on);
  if (on) {
    NoteToGrid();
  } else {
    GridToNote();
    HideGrid();
  }
  const Commands& cmds = form_.Cmds();
  if (cmds.IsChecked("ShowSubtabsNote1") != cmds.IsChecked("ShowSubtabsImgTables1")) {
    form_.SubtabView().BuildSubtabLabels();
    form_.SubtabView().LayoutSubtabStrip();
  }
}

void TableNotes::TableStringGrid1SetEditText(int col, int row, const std::string& text) {
  // The header row is never edited in place.
  if (!shown_ || row < 1 || row >= cells_.Rows() || col < 0 || col >= cells_.Cols()) return;
  // A cell is one line of the note: a break that slipped into the text
  // would split it into two cells.
  std::string line = text;
  std::replace_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  cells_.SetCell(col, row, std::move(line));
  form_.State().NoteModified = true;
  // An empty row always follows the row being edited.
  if (cells_.Rows() == row + 1) cells_.SetSize(cells_.Cols(), cells_.Rows() + 1);
  form_.Views().grid.TableChanged();
}

void TableNotes::TableStringGrid1ContextPopup(int x, int y) {
  form_.Views().frame.ShowPopup("PopupMenuOnGrid2", x, y);
}

void TableNotes::Changed(bool modifies) {
  if (modifies) form_.State().NoteModified = true;
  form_.Views().grid.TableChanged();
}

void TableNotes::AddBlankColumn2Click() {
  if (!shown_) return;
  cells_.SetSize(cells_.Cols() + 1, cells_.Rows());
  Changed(false);
}

void TableNotes::AddBlankRow2Click() {
  if (!shown_) return;
  cells_.SetSize(cells_.Cols(), cells_.Rows() + 1);
  Changed(false);
}

void TableNotes::InsertColumn1Click() {
  if (!shown_) return;
  cells_.InsertColumn(Current().col);
  Changed(true);
}

void TableNotes::InsertRow1Click() {
  if (!shown_) return;
  cells_.InsertRow(Current().row);
  Changed(true);
}

void TableNotes::CopyColumn1Click() {
  if (!shown_) return;
  clipboard_ = cells_.Column(Current().col);
}

void TableNotes::CopyRow1Click() {
  if (!shown_) return;
  clipboard_ = cells_.Row(Current().row);
}

void TableNotes::CutColumn1Click() {
  if (!shown_) return;
  const int col = Current().col;
  clipboard_ = cells_.Column(col);
  // One column at least stays; the only one is blanked instead.
  cells_.DeleteColumn(col, 1);
  Changed(true);
}

void TableNotes::CutRow1Click() {
  if (!shown_) return;
  const int row = Current().row;
  clipboard_ = cells_.Row(row);
  // The header and one body row always stay; the only body row is blanked.
  cells_.DeleteRow(row, 2);
  Changed(true);
}

void TableNotes::PasteColumn1Click() {
  if (!shown_) return;
  const int col = Current().col;
  const int n = std::min(cells_.Rows(), static_cast<int>(clipboard_.size()));
  for (int i = 0; i < n; ++i) cells_.SetCell(col, i, clipboard_[static_cast<size_t>(i)]);
  Changed(true);
}

void TableNotes::PasteRow1Click() {
  if (!shown_) return;
  const int row = Current().row;
  const int n = std::min(cells_.Cols(), static_cast<int>(clipboard_.size()));
  for (int i = 0; i < n; ++i) cells_.SetCell(i, row, clipboard_[static_cast<size_t>(i)]);
  Changed(true);
}

void TableNotes::ShowVerticalLinesinthetable1Click() {
  form_.Cmds().SetChecked(kVLines, !form_.Cmds().IsChecked(kVLines));
  ApplyGridLines();
}

void TableNotes::ShowHorizontalLinesinthetable1Click() {
  form_.Cmds().SetChecked(kHLines, !form_.Cmds().IsChecked(kHLines));
  ApplyGridLines();
}

}  // namespace kelp
