#pragma once
// Where the tabs of a strip go when they wrap onto several rows, in which
// order the rows stand, and how far a single row is scrolled.
#include <vector>

namespace kelp {

// For tab i: its row (0 = first), its left edge within the row and its width.
// Rows hold consecutive tabs: row r holds tabs rowStart[r] to rowStart[r + 1] - 1.
struct TabRowLayout {
  int rows = 0;
  std::vector<int> row;
  std::vector<int> x;
  std::vector<int> width;
  std::vector<int> rowStart;  // rows + 1 entries; empty when there are no tabs
};

// Most rows a strip wraps onto. Thousands of tabs on rows would push the
// note out of the window, and the window past the screen: a strip that needs
// more shows them on one scrolled row instead.
constexpr int kMaxTabRows = 10;

// Greedy fill: tabs placed left to right; when multiRow and a tab would pass
// stripWidth, it starts a new row (a tab wider than the strip still takes a
// row of its own). Single row, or more than kMaxTabRows rows: everything on
// row 0. No tabs: no rows.
TabRowLayout LayoutTabRows(const std::vector<int>& tabWidths, int stripWidth, bool multiRow);

// The tabs of `row` that meet the columns [left, right), as [first, last).
struct TabSpan {
  int first = 0;
  int last = 0;
};
TabSpan TabsInRow(const TabRowLayout& layout, int row, int left, int right);

// The tab of `row` at column x, or -1.
int TabAtColumn(const TabRowLayout& layout, int row, int x);

// Which edge of the strip its page lies on.
enum class PageSide { Bottom, Top };

// The order rows are shown in, as lines counted from the top of the strip.
// Styles draw the selected tab raised into the space towards the page, so
// the row holding it goes next to the page and the other rows follow it
// round in their own order, as the native multi-row control does: then the
// raised tab only ever overlaps the page.
struct RowOrder {
  int rows = 0;
  int shift = 0;
  int LineOf(int row) const { return rows > 0 ? (row + shift) % rows : 0; }
  int RowAt(int line) const { return rows > 0 ? (line - shift + rows) % rows : 0; }
};
// selectedRow -1 (nothing selected) keeps the rows in their own order.
RowOrder OrderRows(int rows, int selectedRow, PageSide page);

// A single row scrolled so that tab `first` starts at the view's left edge.
// The furthest useful scroll: the first tab from which the rest fits into
// viewWidth (0 when everything fits).
int LastFirstTab(const TabRowLayout& layout, int viewWidth);
// The first tab after scrolling as little as possible from `first` so that
// tab `index` shows whole; a tab wider than the view goes to its left edge.
int FirstTabShowing(const TabRowLayout& layout, int first, int index, int viewWidth);

}  // namespace kelp
