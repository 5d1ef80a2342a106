#include <gtest/gtest.h>

#include "window/ScreenFit.h"

using namespace kelp;

TEST(ScreenFit, AWindowAndItsFrameEndUpInsideTheFreeArea) {
  // A 1280 x 1024 screen at scale 2 (640 x 512) with a 12-pixel panel on top.
  const ScreenBox area{0, 12, 640, 500};
  const FrameWidths frame{1, 10, 1, 3};
  struct Case {
    const char* what;
    ScreenBox inner, fitted;
  };
  const Case cases[] = {
      {"fits already: unchanged", {20, 40, 400, 300}, {20, 40, 400, 300}},
      {"touching every edge, frame included: unchanged", {1, 22, 638, 487}, {1, 22, 638, 487}},
      {"the first size at scale 2", {0, 0, 760, 560}, {1, 22, 638, 487}},
      {"stored on a wider screen: shrunk and moved", {900, 300, 1200, 900}, {1, 22, 638, 487}},
      {"off the right and bottom edges: moved back", {500, 400, 300, 200}, {339, 309, 300, 200}},
      {"above the panel and left of the screen", {-50, 0, 300, 200}, {1, 22, 300, 200}},
      {"wider only: the height stays", {30, 40, 700, 200}, {1, 40, 638, 200}},
  };
  for (const auto& c : cases) {
    const ScreenBox got = FitOnScreen(c.inner, frame, area);
    EXPECT_EQ(got, c.fitted) << c.what << ": " << got.left << "," << got.top << " " << got.width << "x" << got.height;
  }
  // A second screen to the left (negative coordinates) keeps its own place.
  EXPECT_EQ(FitOnScreen({-900, 100, 600, 400}, frame, {-1024, 0, 1024, 768}), (ScreenBox{-900, 100, 600, 400}));
  // A frame larger than the area leaves the title bar on screen.
  EXPECT_EQ(FitOnScreen({0, 0, 100, 100}, {0, 30, 0, 30}, {0, 0, 200, 40}), (ScreenBox{0, 30, 100, 1}));
}
