#include "window/ScreenFit.h"

#include <algorithm>

namespace kelp {

namespace {

// One axis: the inner start and length, the frame before and after, the
// area's start and length.
void FitAxis(int& start, int& length, int before, int after, int areaStart, int areaLength) {
  length = std::max(1, std::min(length, areaLength - before - after));
  const int areaEnd = areaStart + areaLength;
  if (start + length + after > areaEnd) start = areaEnd - after - length;
  if (start - before < areaStart) start = areaStart + before;
}

}  // namespace

ScreenBox FitOnScreen(ScreenBox inner, FrameWidths frame, ScreenBox area) {
  FitAxis(inner.left, inner.width, frame.left, frame.right, area.left, area.width);
  FitAxis(inner.top, inner.height, frame.top, frame.bottom, area.top, area.height);
  return inner;
}

}  // namespace kelp
