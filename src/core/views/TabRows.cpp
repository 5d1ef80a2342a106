#include "views/TabRows.h"

namespace kelp {

TabRowLayout LayoutTabRows(const std::vector<int>& tabWidths, int stripWidth, bool multiRow) {
  TabRowLayout out;
  if (tabWidths.empty()) return out;
  out.row.reserve(tabWidths.size());
  out.x.reserve(tabWidths.size());
  out.width = tabWidths;
  int row = 0;
  int x = 0;
  for (const int w : tabWidths) {
    // x > 0: a row always takes at least one tab, however wide.
    if (multiRow && x > 0 && x + w > stripWidth) {
      ++row;
      x = 0;
    }
    out.row.push_back(row);
    out.x.push_back(x);
    x += w;
  }
  out.rows = row + 1;
  return out;
}

}  // namespace kelp
