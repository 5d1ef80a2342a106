#pragma once
// A note shown and edited as a grid.
#include "settings/SettingsOwner.h"
#include "views/ShownTable.h"
#include <string>
#include <vector>

#include "base/TextSurface.h"
#include "ports/GridView.h"
#include "text/TableText.h"

namespace kelp {

class EditorView;

class NotebookTransactions;

class Commands;
class FrameView;
class Session;

class TableNotes : public SettingsOwner, public ShownTable {
 public:
  // Its settings (SettingsOwner).
  void LoadSettings(const SettingsLoad& load) override;
  void SaveSettings(SettingsRecord& record) const override;
  // Sets the line options' defaults: horizontal lines only.
  TableNotes(Session& session, EditorView& editor, NotebookTransactions& notebook, Commands& commands, GridView& grid, FrameView& frame);

  // The table check marks and the Table menu's row and column commands.
  void SetTableMode(bool on);
  void NoteToGrid();
  void HideGrid();
  void GridToNote();
  // The grid, not the text view, shows the note.
  bool IsShown() const override { return shown_; }
  // A click on lower tab k: row k becomes current (row 1 when k is 0 or
  // beyond the grid).
  void SelectSubtabRow(int k);
  // Puts the grid lines in step with the two line options.
  void ApplyGridLines();
  // The current cell's whole text, and replacing it (the cell becomes one
  // line; the note is marked modified).
  // A row after the last one, holding `cells` from column 0 (the grid widens
  // when they need more columns).
  void AppendRow(const std::vector<std::string>& cells);
  std::string CurrentCellText() const;
  void SetCurrentCellText(const std::string& text);

  // Commands and grid events.
  void ToggleTableView();
  // The in-place editor changed a cell's text (each change, not only at the end).
  void OnCellEdited(int col, int row, const std::string& text);
  // A right click on the grid, at a screen position.
  void OnGridPopup(int x, int y);
  void AddBlankColumn();
  void AddBlankRow();
  void InsertColumn();
  void InsertRow();
  void CutColumn();
  void CopyColumn();
  void PasteColumn();
  void CutRow();
  void CopyRow();
  void PasteRow();
  void ToggleVerticalLines();
  void ToggleHorizontalLines();

  const TableCells& Cells() const override { return cells_; }
  const std::vector<std::string>& TableClipboard() const { return clipboard_; }

 private:
  // The current cell as the text commands' surface, while the grid is shown.
  class CellSurface : public TextSurface {
   public:
    explicit CellSurface(TableNotes& table) : table_(table) {}
    std::string SelectedText() const override { return table_.CurrentCellText(); }
    bool TakesEdits() const override { return true; }
    void RemoveSelection() override { table_.SetCurrentCellText(std::string()); }
    void Insert(const std::string& text) override;
    void AppendLines(const std::vector<std::string>& lines) override;
    void NoteTextReplaced() override { table_.NoteToGrid(); }

   private:
    TableNotes& table_;
  };

  GridCell Current() const;
  // A cell's new text, one line; `typed` (the in-place editor) adds the empty
  // row that follows the last row. False when there is no such cell.
  bool WriteCell(int col, int row, const std::string& text, bool typed);
  // After a command: the flag when the command sets it, then the grid.
  void Changed(bool modifies);

  Session& session_;
  EditorView& editor_;
  NotebookTransactions& notebook_;
  Commands& commands_;
  GridView& grid_;
  FrameView& frame_;
  bool shown_ = false;
  TableCells cells_;
  std::vector<std::string> clipboard_;
  CellSurface surface_{*this};
};

}  // namespace kelp
