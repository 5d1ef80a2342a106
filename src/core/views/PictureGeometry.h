#pragma once
// The geometry of an image note's picture on the image surface: where it
// goes (CenterPicture), how a drag moves it, and which line of a note names
// a subtab's picture. Pure functions and a small state; the image-note
// module calls them and draws through ImageSurface.
#include <optional>
#include <string>
#include <string_view>

#include "ports/ImageSurface.h"

namespace kelp {

class EditorView;
class TableCells;
enum class MouseButton;

// ------------------------------------------------------------ references

inline constexpr std::string_view kImageTag = "#IMAGE=";

// The path an ImageReference line names: the line with the tag's 7
// characters taken out, when the line's first "#IMAGE=" starts at its first
// or second character. From the second, the first character stays in front
// of the path (a leading blank too).
std::optional<std::string> ImageReferencePath(std::string_view line);

// The line holding the picture reference of the subtab whose separator line
// is `separatorLine` (0 for the first subtab): two below it, so the line
// after the subtab's title. -1 when the note has no such line, or for
// Subtabs::kNoSubtabLine.
int SubtabReferenceLine(int separatorLine, int lineCount);

// The picture path a clicked subtab names (ShowSubtabPicture's candidate),
// or nullopt for none. The reference line must be in the editor's lines
// (EditorLines); the candidate is that line, or, with a table shown
// (shownTable not null), the cell in column 1 of row `subtab`.
std::optional<std::string> SubtabPicturePath(const EditorView& editor, const TableCells* shownTable, int subtab,
                                             int separatorLine);

// The kind of picture a path names, by its extension lower-cased in A..Z
// only: ".bmp", ".wmf", ".jpg"; anything else (".jpeg" too) is None. The
// extension is the name's part from its last dot, within the last path
// component.
PictureKind PictureKindOf(std::string_view path);

// ------------------------------------------------------------ placement

struct PicturePlacement {
  PixelPoint origin;  // where the picture's top-left corner is drawn
  bool pannableX = false;
  bool pannableY = false;
  friend bool operator==(const PicturePlacement&, const PicturePlacement&) = default;
};

// CenterPicture: along each axis a picture larger than the surface starts
// at 0 and can be dragged; one that fits is centred, each size halved with
// the remainder dropped.
PicturePlacement CenterPicture(PixelSize surface, PixelSize picture);

// Whether the whole surface must be filled before the picture is drawn:
// some of it is left uncovered (PaintPicture, step 1).
bool PictureLeavesGap(const PicturePlacement& placement);

// A drag never moves the pointer less than this far along both axes.
inline constexpr int kDragDeadZone = 4;

// One axis of a drag step: the origin moved by `delta`, kept between
// surface - picture and 0 so the picture always covers the surface along a
// pannable axis. An axis that is not pannable keeps its origin.
int DraggedOrigin(int origin, int delta, int surface, int picture, bool pannable);

// The picture's place on the surface and the drag in progress: the image
// view state of the main window, without the picture and the colour.
class PicturePan {
 public:
  // CenterPicture for these sizes. Ends a drag under way: the origin it
  // would have put back on release was for the old sizes.
  void Center(PixelSize surface, PixelSize picture);
  // PaintPicture has drawn the picture at the origin: a drag ends.
  void Painted() { dragging_ = false; }

  // Mouse events on the surface, in its coordinates. Press: the left button
  // starts a drag, the others do nothing. Move: where to draw the picture
  // now, or nullopt for nothing to draw (no drag, or still inside the dead
  // zone round the press point). Release (any button): ends a drag, the
  // picture staying where the drag last drew it.
  void Press(MouseButton button, int x, int y);
  std::optional<PixelPoint> Move(int x, int y);
  void Release();

  const PicturePlacement& Placement() const { return placement_; }
  PixelPoint Origin() const { return placement_.origin; }
  bool Dragging() const { return dragging_; }

 private:
  PixelSize surface_;
  PixelSize picture_;
  PicturePlacement placement_;
  bool dragging_ = false;
  PixelPoint dragStart_;
  PixelPoint dragOrigin_;
};

}  // namespace kelp
