#pragma once
// A window's place fitted to the free area of its screen: a size or place
// kept from a larger screen (or a first size at a large scale factor) would
// put the title bar or an edge where nobody can reach it.

namespace kelp {

struct ScreenBox {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const ScreenBox&) const = default;
};

// What the window manager's frame adds around the window's inner area.
struct FrameWidths {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The inner box, shrunk and moved no more than needed so that it and its
// frame lie inside `area`; a box that already does comes back unchanged.
// Where it cannot fit, its top left corner (the title bar) stays on screen.
ScreenBox FitOnScreen(ScreenBox inner, FrameWidths frame, ScreenBox area);

}  // namespace kelp
