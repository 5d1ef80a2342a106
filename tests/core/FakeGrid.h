#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "ports/GridView.h"

namespace kelp::test {

// Records what the grid was told; every byte is charWidth pixels wide.
class FakeGrid : public GridView {
 public:
  const TableCells* cells = nullptr;  // what the grid reads while shown
  std::vector<int> widths;
  GridCell current;
  bool shown = false;
  bool vertical = false, horizontal = false;
  int changes = 0;
  int charWidth = 8;
  int focusCount = 0;

  void ShowTable(const TableCells& c, const std::vector<int>& w) override {
    cells = &c;
    widths = w;
    shown = true;
  }
  void HideGrid() override {
    cells = nullptr;
    shown = false;
  }
  void TableChanged() override {
    ++changes;
    // Like the real grid: counts change at the end, new columns are 64 wide.
    if (cells) widths.resize(static_cast<size_t>(cells->Cols()), kStartColumnWidth);
  }
  int TextWidth(std::string_view text) override { return static_cast<int>(text.size()) * charWidth; }
  GridCell CurrentCell() const override { return current; }
  void SetCurrentCell(int col, int row) override { current = {col, row}; }
  void Focus() override { ++focusCount; }
  FontSpec font;
  std::uint32_t background = 0x80000005;
  void SetFont(const FontSpec& f) override { font = f; }
  void SetBackground(std::uint32_t c) override { background = c; }
  void SetGridLines(bool v, bool h) override {
    vertical = v;
    horizontal = h;
  }

  // What the grid shows: row by row, each row as Cols() texts.
  std::vector<std::vector<std::string>> Shown() const {
    std::vector<std::vector<std::string>> out;
    if (!cells) return out;
    for (int r = 0; r < cells->Rows(); ++r) out.push_back(cells->Row(r));
    return out;
  }
};

}  // namespace kelp::test
