#pragma once
// The program's own icon, compiled in: made from packaging/icons at build
// time, so the window has it without reading an image file at the start.
#include <QIcon>

namespace kelp::gui {

// One size: ARGB pixels (0xAARRGGBB), row by row.
struct IconPixels {
  int width;
  int height;
  const unsigned int* pixels;
};

extern const IconPixels kProgramIcons[];
extern const int kProgramIconCount;

// Every size of the icon.
QIcon ProgramIcon();

}  // namespace kelp::gui
