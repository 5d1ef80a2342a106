#include <gtest/gtest.h>

#include "views/TabRows.h"

using namespace kelp;

TEST(TabRows, GreedyFillWrapsWhenATabWouldPassTheStrip) {
  struct Case {
    std::vector<int> widths;
    int strip;
    bool multiRow;
    int rows;
    std::vector<int> row;
  };
  const Case cases[] = {
      {{}, 100, true, 0, {}},
      {{}, 100, false, 0, {}},
      {{40}, 100, true, 1, {0}},
      {{50, 50}, 100, true, 1, {0, 0}},             // exactly full still fits
      {{50, 51}, 100, true, 2, {0, 1}},
      {{30, 30, 30, 30, 30}, 100, true, 2, {0, 0, 0, 1, 1}},
      {{30, 30, 30, 30, 30}, 100, false, 1, {0, 0, 0, 0, 0}},
      {{150}, 100, true, 1, {0}},                   // too wide, alone on its row
      {{20, 150, 20}, 100, true, 3, {0, 1, 2}},     // the wide tab pushes both neighbours off
      {{60, 30, 60, 60}, 100, true, 3, {0, 0, 1, 2}},
      {{10, 10}, 0, true, 2, {0, 1}},               // a strip with no room: one tab a row
      {std::vector<int>(10, 64), 555, true, 2, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1}},
      // Ten rows at most; one tab more than they hold puts all on one row.
      {std::vector<int>(10, 150), 100, true, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {std::vector<int>(11, 150), 100, true, 1, std::vector<int>(11, 0)},
  };
  for (const auto& c : cases) {
    const TabRowLayout l = LayoutTabRows(c.widths, c.strip, c.multiRow);
    const std::string what = testing::PrintToString(c.widths) + " in " + std::to_string(c.strip);
    EXPECT_EQ(l.rows, c.rows) << what;
    EXPECT_EQ(l.row, c.row) << what;
    EXPECT_EQ(l.width, c.widths) << what;
  }
}

TEST(TabRows, EachRowStartsAtTheLeftEdgeAndTabsFollowEachOther) {
  const TabRowLayout l = LayoutTabRows({30, 40, 50, 20}, 100, true);
  EXPECT_EQ(l.row, (std::vector<int>{0, 0, 1, 1}));
  EXPECT_EQ(l.x, (std::vector<int>{0, 30, 0, 50}));
  // One row: positions keep running past the strip's edge.
  EXPECT_EQ(LayoutTabRows({30, 40, 50, 20}, 100, false).x, (std::vector<int>{0, 30, 70, 120}));
}

TEST(TabRows, RowStartsFollowTheRows) {
  const TabRowLayout l = LayoutTabRows({60, 30, 60, 60, 10}, 100, true);
  EXPECT_EQ(l.rowStart, (std::vector<int>{0, 2, 3, 5}));
  EXPECT_EQ(LayoutTabRows({60, 30}, 100, false).rowStart, (std::vector<int>{0, 2}));
  EXPECT_TRUE(LayoutTabRows({}, 100, true).rowStart.empty());
}

TEST(TabRows, TheSelectedRowGoesNextToThePageAndTheOthersFollowRound) {
  struct Case {
    int rows;
    int selectedRow;
    PageSide page;
    std::vector<int> lines;  // line of each row, 0 = top
  };
  const Case cases[] = {
      {1, 0, PageSide::Bottom, {0}},
      {1, 0, PageSide::Top, {0}},
      {3, 2, PageSide::Bottom, {0, 1, 2}},  // already next to the page
      {3, 0, PageSide::Bottom, {2, 0, 1}},
      {3, 1, PageSide::Bottom, {1, 2, 0}},
      {3, 0, PageSide::Top, {0, 1, 2}},
      {3, 1, PageSide::Top, {2, 0, 1}},
      {4, 2, PageSide::Top, {2, 3, 0, 1}},
      {3, -1, PageSide::Bottom, {0, 1, 2}},  // nothing selected
      {3, -1, PageSide::Top, {0, 1, 2}},
  };
  for (const auto& c : cases) {
    const RowOrder order = OrderRows(c.rows, c.selectedRow, c.page);
    const std::string what = std::to_string(c.rows) + " rows, selected " + std::to_string(c.selectedRow) +
                             (c.page == PageSide::Top ? ", page on top" : ", page below");
    std::vector<int> lines;
    for (int r = 0; r < c.rows; ++r) {
      lines.push_back(order.LineOf(r));
      EXPECT_EQ(order.RowAt(order.LineOf(r)), r) << what;
    }
    EXPECT_EQ(lines, c.lines) << what;
  }
}

TEST(TabRows, TabsOfARowThatMeetAColumnRange) {
  // Row 0: [0,30) [30,70); row 1: [0,50) [50,70) [70,100).
  const TabRowLayout l = LayoutTabRows({30, 40, 50, 20, 30}, 100, true);
  struct Case {
    int row, left, right;
    int first, last;
  };
  const Case cases[] = {
      {0, 0, 100, 0, 2},  {0, 29, 30, 0, 1},  {0, 30, 31, 1, 2}, {0, 70, 100, 2, 2},  // past the row's end
      {1, 49, 51, 2, 4},  {1, 55, 60, 3, 4},  {1, 99, 100, 4, 5}, {1, -10, 0, 2, 2},   // left of the row
      {1, 60, 60, 0, 0},  {2, 0, 100, 0, 0},  {-1, 0, 100, 0, 0},                      // empty range, no such row
  };
  for (const auto& c : cases) {
    const TabSpan s = TabsInRow(l, c.row, c.left, c.right);
    const std::string what = "row " + std::to_string(c.row) + " [" + std::to_string(c.left) + "," +
                             std::to_string(c.right) + ")";
    EXPECT_EQ(s.last - s.first, c.last - c.first) << what;
    if (c.last > c.first) {
      EXPECT_EQ(s.first, c.first) << what;
    }
  }
  EXPECT_EQ(TabAtColumn(l, 1, 69), 3);
  EXPECT_EQ(TabAtColumn(l, 1, 70), 4);
  EXPECT_EQ(TabAtColumn(l, 0, 70), -1);
  EXPECT_EQ(TabAtColumn(l, 0, -1), -1);
}

TEST(TabRows, ASingleRowScrollsJustEnoughToShowATab) {
  // Ten tabs of 50 in a view of 120: two show whole at a time.
  const TabRowLayout l = LayoutTabRows(std::vector<int>(10, 50), 120, false);
  EXPECT_EQ(LastFirstTab(l, 120), 8);
  EXPECT_EQ(LastFirstTab(l, 500), 0);   // everything fits
  EXPECT_EQ(LastFirstTab(l, 499), 1);
  EXPECT_EQ(LastFirstTab(l, 10), 9);    // not even the last tab fits
  EXPECT_EQ(LastFirstTab(LayoutTabRows({}, 10, false), 10), 0);
  struct Case {
    int first, index, view;
    int expected;
  };
  const Case cases[] = {
      {0, 1, 120, 0},   // already whole
      {0, 2, 120, 1},   // one step right
      {0, 9, 120, 8},   // to the end
      {5, 3, 120, 3},   // left of the view: it becomes the first
      {5, 6, 120, 5},
      {5, 7, 120, 6},
      {0, 4, 30, 4},    // wider than the view: at its left edge
      {3, 3, 30, 3},
      {2, -1, 120, 2},  // no such tab: no scroll
      {2, 10, 120, 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FirstTabShowing(l, c.first, c.index, c.view), c.expected)
        << "first " << c.first << ", tab " << c.index << ", view " << c.view;
}
