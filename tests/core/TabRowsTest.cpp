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
