#include "views/TableNotes.h"

#include "text/Lines.h"

#include "store/NotebookTransactions.h"

#include <algorithm>

#include "base/Session.h"
#include "ports/Ports.h"
#include "base/Commands.h"

namespace kelp {

TableNotes::TableNotes(Session& session, EditorView& editor, NotebookTransactions& notebook, Commands& commands, GridView& grid,
                       FrameView& frame)
    : session_(session), editor_(editor), notebook_(notebook), commands_(commands), grid_(grid), frame_(frame) {
  struct Binding { CommandId id; void (TableNotes::*fn)(); };
  static constexpr Binding kBindings[] = {
      {CommandId::ToggleTableView, &TableNotes::ToggleTableView},
      {CommandId::AddBlankColumn, &TableNotes::AddBlankColumn},
      {CommandId::AddBlankRow, &TableNotes::AddBlankRow},
      {CommandId::InsertColumn, &TableNotes::InsertColumn},
      {CommandId::InsertRow, &TableNotes::InsertRow},
      {CommandId::CutColumn, &TableNotes::CutColumn},
      {CommandId::CopyColumn, &TableNotes::CopyColumn},
      {CommandId::PasteColumn, &TableNotes::PasteColumn},
      {CommandId::CutRow, &TableNotes::CutRow},
      {CommandId::CopyRow, &TableNotes::CopyRow},
      {CommandId::PasteRow, &TableNotes::PasteRow},
      {CommandId::ToggleVerticalLines, &TableNotes::ToggleVerticalLines},
      {CommandId::ToggleHorizontalLines, &TableNotes::ToggleHorizontalLines},
  };
  for (const auto& b : kBindings) commands_.Register(b.id, this, b.fn);
  // Defaults until the settings store sets them: horizontal lines only.
  ApplyGridLines();

  session_.noteShown.Connect(ShowPhase::ChooseView, [this] {
    const bool table = !session_.NoteUnreadable() && session_.IsTableTab(session_.State().CurrentTab);
    SetTableMode(table);
    // Keys follow the view that shows the note, so typing is never lost.
    if (table) {
      NoteToGrid();
      grid_.Focus();
    } else {
      HideGrid();
      editor_.SetFocus();
    }
  });
  // Decided by the view that is shown, so a rename that adds or drops a
  // trailing "#" cannot replace what the user sees.
  session_.savingNote.Connect([this] {
    if (shown_) GridToNote();
  });
  session_.subtabChosen.Connect([this](int k, int) { SelectSubtabRow(k); });
  // A table note's text stays with the table, not in the hidden editor.
  session_.SetTextHolder([this] {
    return !session_.NoteUnreadable() && session_.IsTableTab(session_.State().CurrentTab);
  });
}

namespace {
constexpr CheckSetting kChecks[] = {
    {SettingId::TableVLines, CommandId::ToggleVerticalLines},
    {SettingId::TableHLines, CommandId::ToggleHorizontalLines},
};
}  // namespace

void TableNotes::LoadSettings(const SettingsLoad& load) {
  LoadChecks(kChecks, load, commands_);
  ApplyGridLines();
}

void TableNotes::SaveSettings(SettingsRecord& record) const { SaveChecks(kChecks, record, commands_); }

void TableNotes::SetTableMode(bool on) {
  // The check mark enables the Table menu's row and column entries.
  commands_.SetChecked(CommandId::ToggleTableView, on);
}

void TableNotes::NoteToGrid() {
  std::string own;
  TableFill fill =
      TextToTable(session_.CurrentText(own), [this](const std::vector<std::string_view>& texts) { return grid_.TextWidths(texts); });
  cells_ = std::move(fill.cells);
  grid_.ShowTable(cells_, fill.widths);
  grid_.SetCurrentCell(0, 1);
  shown_ = true;
  session_.InstallSurface(&surface_);
}

void TableNotes::HideGrid() {
  grid_.HideGrid();
  shown_ = false;
  session_.RemoveSurface(&surface_);
  // The grid no longer reads the cells; a large table need not stay in memory.
  cells_ = TableCells();
}

void TableNotes::GridToNote() {
  if (!session_.State().NoteModified) return;
  session_.SetNoteText(TableToText(cells_));
}

GridCell TableNotes::Current() const {
  GridCell at = grid_.CurrentCell();
  at.col = std::clamp(at.col, 0, cells_.Cols() - 1);
  at.row = std::clamp(at.row, std::min(1, cells_.Rows() - 1), cells_.Rows() - 1);
  return at;
}

void TableNotes::SelectSubtabRow(int k) {
  if (!shown_) return;
  const int row = (k > 0 && k < cells_.Rows()) ? k : 1;
  grid_.SetCurrentCell(Current().col, row);
}

void TableNotes::ApplyGridLines() {
  grid_.SetGridLines(commands_.IsChecked(CommandId::ToggleVerticalLines),
                     commands_.IsChecked(CommandId::ToggleHorizontalLines));
}

void TableNotes::ToggleTableView() {
  if (!session_.HasShownTab()) return;
  const auto& st = session_.State();
  const bool on = !shown_;
  // The name keeps saying how the note is shown, so the choice survives a
  // restart: one "#" at the end while it is a table, none otherwise.
  std::vector<std::string> renamed = session_.TabList();
  std::string& name = renamed[static_cast<size_t>(st.CurrentTab)];
  if (on && (name.empty() || name.back() != '#')) name += '#';
  if (!on)
    while (!name.empty() && name.back() == '#') name.pop_back();
  // Written first: a failed write leaves name and view as they were.
  session_.Apply(notebook_.RenameTab(st.CurrentCategory, session_.TabList(), st.CurrentTab,
                                     renamed[static_cast<size_t>(st.CurrentTab)]));

  SetTableMode(on);
  if (on) {
    NoteToGrid();
  } else {
    GridToNote();
    HideGrid();
    session_.ReleaseHeldText();
  }
  session_.viewSwitched.Emit();
}

void TableNotes::OnCellEdited(int col, int row, const std::string& text) { WriteCell(col, row, text, true); }

bool TableNotes::WriteCell(int col, int row, const std::string& text, bool typed) {
  // The header row is never edited in place.
  if (!shown_ || row < 1 || row >= cells_.Rows() || col < 0 || col >= cells_.Cols()) return false;
  // Typed into the grid while a picture covers it: the cell shows its text again.
  if (session_.PictureShown()) {
    grid_.TableChanged();
    return false;
  }
  // A cell is one line of the note: a break that slipped into the text
  // would split it into two cells.
  std::string line = text;
  std::replace_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  cells_.SetCell(col, row, std::move(line));
  session_.MarkModified();
  // An empty row always follows the row being typed in; a cut, paste or
  // stamp is no typing and adds none.
  if (typed && cells_.Rows() == row + 1) cells_.SetSize(cells_.Cols(), cells_.Rows() + 1);
  grid_.TableChanged();
  return true;
}

void TableNotes::AppendRow(const std::vector<std::string>& cells) {
  if (!shown_) return;
  const int row = cells_.Rows();
  cells_.SetSize(std::max(cells_.Cols(), static_cast<int>(cells.size())), row + 1);
  for (size_t i = 0; i < cells.size(); ++i) cells_.SetCell(static_cast<int>(i), row, cells[i]);
  Changed(true);
}

std::string TableNotes::CurrentCellText() const {
  if (!shown_) return {};
  const GridCell at = Current();
  return std::string(cells_.Cell(at.col, at.row));
}

void TableNotes::SetCurrentCellText(const std::string& text) {
  if (!shown_) return;
  const GridCell at = Current();
  WriteCell(at.col, at.row, text, false);
}

void TableNotes::CellSurface::Insert(const std::string& text) {
  if (!table_.session_.RefuseTooLarge(SingleLine(text))) table_.SetCurrentCellText(SingleLine(text));
}

void TableNotes::CellSurface::AppendLines(const std::vector<std::string>& lines) {
  // The text gains the lines, the grid a row of them: a row break line
  // that starts them is the break itself.
  std::string text = table_.session_.NoteText();
  for (const auto& line : lines) {
    const bool endsWithBreak = !text.empty() && (text.back() == '\n' || text.back() == '\r');
    text = text.empty() ? line : text + (endsWithBreak ? "" : "\r\n") + line;
  }
  table_.session_.SetNoteText(text);
  std::vector<std::string> row = lines;
  if (!row.empty() && IsRowBreak(row.front())) row.erase(row.begin());
  table_.AppendRow(row);
}

void TableNotes::OnGridPopup(int x, int y) { frame_.ShowPopup(MenuId::GridPopup, x, y); }

void TableNotes::Changed(bool modifies) {
  if (modifies) session_.MarkModified();
  grid_.TableChanged();
}

void TableNotes::AddBlankColumn() {
  if (!shown_) return;
  cells_.SetSize(cells_.Cols() + 1, cells_.Rows());
  Changed(false);
}

void TableNotes::AddBlankRow() {
  if (!shown_) return;
  cells_.SetSize(cells_.Cols(), cells_.Rows() + 1);
  Changed(false);
}

void TableNotes::InsertColumn() {
  if (!shown_) return;
  cells_.InsertColumn(Current().col);
  Changed(true);
}

void TableNotes::InsertRow() {
  if (!shown_) return;
  cells_.InsertRow(Current().row);
  Changed(true);
}

void TableNotes::CopyColumn() {
  if (!shown_) return;
  clipboard_ = cells_.Column(Current().col);
}

void TableNotes::CopyRow() {
  if (!shown_) return;
  clipboard_ = cells_.Row(Current().row);
}

void TableNotes::CutColumn() {
  if (!shown_) return;
  const int col = Current().col;
  clipboard_ = cells_.Column(col);
  // One column at least stays; the only one is blanked instead.
  cells_.DeleteColumn(col, 1);
  Changed(true);
}

void TableNotes::CutRow() {
  if (!shown_) return;
  const int row = Current().row;
  clipboard_ = cells_.Row(row);
  // The header and one body row always stay; the only body row is blanked.
  cells_.DeleteRow(row, 2);
  Changed(true);
}

void TableNotes::PasteColumn() {
  if (!shown_) return;
  const int col = Current().col;
  const int n = std::min(cells_.Rows(), static_cast<int>(clipboard_.size()));
  for (int i = 0; i < n; ++i) cells_.SetCell(col, i, clipboard_[static_cast<size_t>(i)]);
  Changed(true);
}

void TableNotes::PasteRow() {
  if (!shown_) return;
  const int row = Current().row;
  const int n = std::min(cells_.Cols(), static_cast<int>(clipboard_.size()));
  for (int i = 0; i < n; ++i) cells_.SetCell(i, row, clipboard_[static_cast<size_t>(i)]);
  Changed(true);
}

void TableNotes::ToggleVerticalLines() {
  commands_.Toggle(CommandId::ToggleVerticalLines);
  ApplyGridLines();
}

void TableNotes::ToggleHorizontalLines() {
  commands_.Toggle(CommandId::ToggleHorizontalLines);
  ApplyGridLines();
}

}  // namespace kelp
