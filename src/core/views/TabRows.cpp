/*
 * Lays tabs out in rows and answers questions about the result: which tabs a stretch of a row
 * shows, how rows are rotated round the selected one, and how far a single row scrolls. The
 * functions keep no state, so callers pass the layout from LayoutTabRows to the others. The
 * searches in it are binary and rely on left edges that rise along a row.
 */
#include "views/TabRows.h"

#include <algorithm>

namespace kelp {

TabRowLayout LayoutTabRows(const std::vector<int>& tabWidths, int stripWidth, bool multiRow) {
  TabRowLayout out;
  if (tabWidths.empty()) return out;
  out.row.reserve(tabWidths.size());
  out.x.reserve(tabWidths.size());
  out.width = tabWidths;
  out.rowStart.push_back(0);
  int row = 0;
  int x = 0;
  // Three tabs of width 40 on a strip of 100 give x 0, 40, 0 and rows 0, 0, 1, as 80 + 40 passes
  // the edge; rowStart ends as 0, 2, 3.
  for (const int w : tabWidths) {
    // x > 0: a row always takes at least one tab, however wide.
    if (multiRow && x > 0 && x + w > stripWidth) {
      // Too many rows start the layout again on one row. That call cannot come back here, since
      // multiRow is false.
      if (row + 1 == kMaxTabRows) return LayoutTabRows(tabWidths, stripWidth, false);
      ++row;
      x = 0;
      out.rowStart.push_back(static_cast<int>(out.row.size()));
    }
    out.row.push_back(row);
    out.x.push_back(x);
    x += w;
  }
  out.rows = row + 1;
  // The closing entry lets TabsInRow read the end of the last row as the start of the next.
  out.rowStart.push_back(static_cast<int>(tabWidths.size()));
  return out;
}

TabSpan TabsInRow(const TabRowLayout& layout, int row, int left, int right) {
  if (row < 0 || row >= layout.rows || right <= left) return {};
  const auto begin = layout.x.begin() + layout.rowStart[static_cast<size_t>(row)];
  const auto end = layout.x.begin() + layout.rowStart[static_cast<size_t>(row) + 1];
  // Left edges rise along a row: the tabs that start before `right`, less
  // those that end at or before `left`.
  const auto stop = std::lower_bound(begin, end, right);
  auto start = std::upper_bound(begin, stop, left);
  // The tab before start begins at or before left and counts if it reaches past it. With tabs of
  // 40 at 0, 40 and 80, the stretch 50 to 90 gives tabs 1 and 2.
  if (start != begin) {
    const auto prev = static_cast<size_t>(start - layout.x.begin()) - 1;
    if (layout.x[prev] + layout.width[prev] > left) --start;
  }
  return {static_cast<int>(start - layout.x.begin()), static_cast<int>(stop - layout.x.begin())};
}

int TabAtColumn(const TabRowLayout& layout, int row, int x) {
  const TabSpan span = TabsInRow(layout, row, x, x + 1);
  return span.first < span.last ? span.first : -1;
}

RowOrder OrderRows(int rows, int selectedRow, PageSide page) {
  RowOrder order;
  order.rows = std::max(0, rows);
  // The remainder turns a shift of a full round into 0: of 3 rows, selected row 0 at the top gives
  // 3 % 3 = 0, row 1 gives 2.
  if (order.rows == 0 || selectedRow < 0 || selectedRow >= order.rows) return order;
  // The page below: the selected row becomes the last line; above: the first.
  order.shift = page == PageSide::Bottom ? order.rows - 1 - selectedRow : (order.rows - selectedRow) % order.rows;
  return order;
}

int LastFirstTab(const TabRowLayout& layout, int viewWidth) {
  if (layout.x.empty()) return 0;
  const int end = layout.x.back() + layout.width.back();
  // Searches all of x at once, so the layout must have one row. Three tabs of 40 in a view of 80
  // give 120 - 80 = 40, tab 1.
  const auto it = std::lower_bound(layout.x.begin(), layout.x.end(), end - viewWidth);
  return std::min(static_cast<int>(it - layout.x.begin()), static_cast<int>(layout.x.size()) - 1);
}

int FirstTabShowing(const TabRowLayout& layout, int first, int index, int viewWidth) {
  const int count = static_cast<int>(layout.x.size());
  if (index < 0 || index >= count) return first;
  first = std::clamp(first, 0, count - 1);
  if (index <= first) return index;
  const auto i = static_cast<size_t>(index);
  const int right = layout.x[i] + layout.width[i];
  if (right - layout.x[static_cast<size_t>(first)] <= viewWidth) return first;
  const auto it = std::lower_bound(layout.x.begin(), layout.x.end(), right - viewWidth);
  // A tab wider than the view becomes the first one itself, so its left edge shows.
  return std::min(static_cast<int>(it - layout.x.begin()), index);
}

}  // namespace kelp
