#pragma once
// Where the tabs of a strip go when they wrap onto several rows.
#include <vector>

namespace kelp {

// For tab i: its row (0 = first), its left edge within the row and its width.
struct TabRowLayout {
  int rows = 0;
  std::vector<int> row;
  std::vector<int> x;
  std::vector<int> width;
};

// Greedy fill: tabs placed left to right; when multiRow and a tab would pass
// stripWidth, it starts a new row (a tab wider than the strip still takes a
// row of its own). Single row: everything on row 0. No tabs: no rows.
TabRowLayout LayoutTabRows(const std::vector<int>& tabWidths, int stripWidth, bool multiRow);

}  // namespace kelp
