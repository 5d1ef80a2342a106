#pragma once
// A note shown and edited as a grid.
#include <string>
#include <vector>

#include "ports/GridView.h"
#include "text/TableText.h"

namespace kelp {

class TForm1;

class TableNotes {
 public:
  explicit TableNotes(TForm1& form) : form_(form) {}
  // Binds the commands of this view to the command map and sets the line
  // options' defaults.
  void RegisterCommands();

  // The table check marks and the Table menu's row and column commands.
  void SetTableMode(bool on);
  void NoteToGrid();
  void HideGrid();
  void GridToNote();
  // The grid, not the text view, shows the note.
  bool IsShown() const { return shown_; }
  // A click on lower tab k: row k becomes current (row 1 when k is 0 or
  // beyond the grid).
  void SelectSubtabRow(int k);
  // Puts the grid lines in step with the two line options.
  void ApplyGridLines();

  // Commands and grid events.
  void ShowInTableForm1Click();
  // The in-place editor changed a cell's text (each change, not only at the end).
  void TableStringGrid1SetEditText(int col, int row, const std::string& text);
  // A right click on the grid, at a screen position.
  void TableStringGrid1ContextPopup(int x, int y);
  void AddBlankColumn2Click();
  void AddBlankRow2Click();
  void InsertColumn1Click();
  void InsertRow1Click();
  void CutColumn1Click();
  void CopyColumn1Click();
  void PasteColumn1Click();
  void CutRow1Click();
  void CopyRow1Click();
  void PasteRow1Click();
  void ShowVerticalLinesinthetable1Click();
  void ShowHorizontalLinesinthetable1Click();

  const TableCells& Cells() const { return cells_; }
  const std::vector<std::string>& TableClipboard() const { return clipboard_; }

 private:
  GridCell Current() const;
  // After a command: the flag when the command sets it, then the grid.
  void Changed(bool modifies);

  TForm1& form_;
  bool shown_ = false;
  TableCells cells_;
  std::vector<std::string> clipboard_;
};

}  // namespace kelp
