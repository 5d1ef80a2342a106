#pragma once
// The grid that shows a table note (TableStringGrid1).
#include <string_view>
#include <vector>

#include "ports/FontDialog.h"
#include "text/TableText.h"

namespace kelp {

struct GridCell {
  int col = 0;
  int row = 1;
};

class GridView {
 public:
  virtual ~GridView() = default;
  // Shows the grid in the editor's place, the editor hidden behind it. The
  // core owns the cells: the grid reads them from `cells` until the next
  // ShowTable or HideGrid, and is told of every change by TableChanged.
  // Row 0 is the fixed header row.
  virtual void ShowTable(const TableCells& cells, const std::vector<int>& columnWidths) = 0;
  // Hides the grid, uncovering the editor; the grid stops reading the cells.
  virtual void HideGrid() = 0;
  // The cells or the size changed. Counts grow and shrink at the end, so the
  // widths of the remaining columns stay; a new column is 64 pixels wide. An
  // in-place edit the change did not come from is closed, its text already
  // being in the cells.
  virtual void TableChanged() = 0;
  // A text's width in pixels in the grid's font.
  virtual int TextWidth(std::string_view text) = 0;
  // The widths of many texts, in their order.
  virtual std::vector<int> TextWidths(const std::vector<std::string_view>& texts) {
    return EachTextWidth(texts, [this](std::string_view t) { return TextWidth(t); });
  }
  // The current cell; its row is never the header row.
  virtual GridCell CurrentCell() const = 0;
  virtual void SetCurrentCell(int col, int row) = 0;
  // The lines between body columns and between body rows.
  virtual void SetGridLines(bool vertical, bool horizontal) = 0;
  // Keys go to the grid.
  virtual void Focus() = 0;
  // The editor's font (rows twice its size high) and a background colour,
  // as the editor takes them.
  virtual void SetFont(const FontSpec& font) = 0;
  virtual void SetBackground(std::uint32_t colour) = 0;
};

}  // namespace kelp
