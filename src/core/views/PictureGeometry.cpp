/*
 * Finds the picture a subtab names and works out where that picture lies on the surface. The
 * reference functions turn a separator line into a path and a path into a kind. The placement
 * functions treat each axis by itself, and PicturePan keeps their result between mouse events:
 * Center sets the sizes and the origin, Press starts a drag, Move proposes origins and Release
 * makes the last one permanent.
 */
#include "views/PictureGeometry.h"

#include "ports/Ports.h"
#include "text/ByteEscape.h"
#include "text/Lines.h"
#include "text/TableText.h"

namespace kelp {

// ------------------------------------------------------------ references

std::optional<std::string> ImageReferencePath(std::string_view line) {
  const size_t at = line.find(kImageTag);
  if (at == std::string_view::npos) return std::nullopt;
  // The second character may be more than one byte; the first one decides.
  if (at != 0 && at != DisplayCharLength(line, 0)) return std::nullopt;
  // For "-#IMAGE=a.bmp" the tag is at 1, so "-" and "a.bmp" are joined to "-a.bmp"; with the tag
  // at 0 the first part is empty.
  std::string path(line.substr(0, at));
  path.append(line.substr(at + kImageTag.size()));
  return path;
}

int SubtabReferenceLine(int separatorLine, int lineCount) {
  if (separatorLine < 0 || separatorLine >= lineCount - 2) return -1;
  return separatorLine + 2;
}

std::optional<std::string> SubtabPicturePath(const EditorView& editor, const TableCells* shownTable, int subtab,
                                             int separatorLine) {
  const int line = SubtabReferenceLine(separatorLine, editor.DisplayLineCount());
  if (line < 0) return std::nullopt;
  // Column 0 of a table row holds the subtab's title, column 1 its reference.
  if (shownTable) return ImageReferencePath(shownTable->Cell(1, subtab));
  return ImageReferencePath(editor.DisplayLine(line, -1));
}

PictureKind PictureKindOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a folder: "a.bmp/b" has no extension. The test for no
  // dot must come first, because substr would throw on npos.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return PictureKind::None;
  const std::string ext = AsciiLower(path.substr(dot));
  if (ext == ".bmp") return PictureKind::Bitmap;
  if (ext == ".wmf") return PictureKind::Metafile;
  if (ext == ".jpg") return PictureKind::Jpeg;
  return PictureKind::None;
}

// ------------------------------------------------------------ placement

namespace {

struct Axis {
  int origin;
  bool pannable;
};

Axis PlaceOnAxis(int surface, int picture) {
  if (surface < picture) return {0, true};
  // The sizes are halved separately, which can differ from halving the difference: surface 100 and
  // picture 51 give 50 - 25 = 25, not 24.
  return {surface / 2 - picture / 2, false};
}

}  // namespace

PicturePlacement CenterPicture(PixelSize surface, PixelSize picture) {
  const Axis y = PlaceOnAxis(surface.height, picture.height);
  const Axis x = PlaceOnAxis(surface.width, picture.width);
  return {{x.origin, y.origin}, x.pannable, y.pannable};
}

bool PictureLeavesGap(const PicturePlacement& placement) {
  return placement.origin.x > 0 || placement.origin.y > 0;
}

int DraggedOrigin(int origin, int delta, int surface, int picture, bool pannable) {
  if (!pannable) return origin;
  int n = origin + delta;
  // With surface 300 and picture 500 the range is -200 to 0: origin -150 moved by -80 gives -230,
  // held at -200; moved by 200 it gives 50, held at 0.
  if (n < surface - picture) n = surface - picture;
  if (n > 0) n = 0;
  return n;
}

void PicturePan::Center(PixelSize surface, PixelSize picture) {
  surface_ = surface;
  picture_ = picture;
  placement_ = CenterPicture(surface, picture);
  dragging_ = false;
}

void PicturePan::Press(MouseButton button, int x, int y) {
  if (button != MouseButton::Left) return;
  dragging_ = true;
  dragStart_ = {x, y};
  // Starts from the current origin, so a press and release without a move leaves the picture in
  // place.
  dragOrigin_ = placement_.origin;
}

std::optional<PixelPoint> PicturePan::Move(int x, int y) {
  if (!dragging_) return std::nullopt;
  const int dx = x - dragStart_.x;
  const int dy = y - dragStart_.y;
  // Both axes must be inside the zone: (3, -3) draws nothing, (4, 0) does. A pointer that returns
  // to the zone leaves dragOrigin_ at the last place drawn.
  if (dx < kDragDeadZone && dx > -kDragDeadZone && dy < kDragDeadZone && dy > -kDragDeadZone) return std::nullopt;
  // Relative to the origin at the press, not to the last step.
  const PixelPoint& o = placement_.origin;
  dragOrigin_ = {DraggedOrigin(o.x, dx, surface_.width, picture_.width, placement_.pannableX),
                 DraggedOrigin(o.y, dy, surface_.height, picture_.height, placement_.pannableY)};
  return dragOrigin_;
}

void PicturePan::Release() {
  if (!dragging_) return;
  // placement_ changes only now; until then each step is measured from the origin it held at the
  // press.
  placement_.origin = dragOrigin_;
  dragging_ = false;
}

}  // namespace kelp
