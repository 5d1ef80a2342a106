#pragma once
// The image surface (Panel1 holding PaintBox1): covers the note area, the
// editor and the grid, while a picture of an image note is shown. The core
// decides where the picture goes; the surface only loads, holds and draws.
#include <cstdint>
#include <string>

namespace kelp {

struct PixelSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

struct PixelPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// The picture kinds an image note shows, by the file name's extension
// (PictureKindOf in views/PictureGeometry.h).
enum class PictureKind { None, Bitmap, Metafile, Jpeg };

struct PictureLoad {
  enum class Outcome {
    Loaded,    // the file's picture is now the held one
    NotFound,  // no such file: shown to nobody, the caller hides the surface
    Failed,    // the file is there but could not be read or decoded
  };
  Outcome outcome = Outcome::NotFound;
  PixelSize size;     // the picture's natural size, when Loaded
  std::string error;  // the decoder's message, when Failed
};

class ImageSurface {
 public:
  virtual ~ImageSurface() = default;

  // Loads the picture file at path (bytes, as the note names it) as the
  // given kind, decoding it once. Loaded: the new picture replaces the held
  // one, nothing is drawn yet. NotFound or Failed: the held picture and the
  // surface stay as they were.
  virtual PictureLoad LoadPicture(const std::string& path, PictureKind kind) = 0;

  // Shows the surface over the note area, or hides it and drops the held
  // picture (the two always go together).
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsShown() const = 0;

  // The paint area's size in pixels: the note area inside the surface's
  // 2-pixel frame. Coordinates of drawing and of the mouse events the
  // surface reports are in this area.
  virtual PixelSize Size() const = 0;

  // The surface's own colour, showing wherever the picture is not; it is
  // also what FillBackground paints. 0x00BBGGRR, the form the setting
  // ImageBackColor keeps (0 = black).
  virtual void SetBackColor(std::uint32_t color) = 0;
  // Paints the whole paint area in the back colour.
  virtual void FillBackground() = 0;
  // Draws the held picture at its natural size with its top-left corner at
  // `at`, without filling anything first. Later repaints (an expose, a
  // resize) draw it there again with the back colour around it, so after a
  // resize re-centres the picture, hand the new origin here.
  virtual void DrawPicture(PixelPoint at) = 0;
};

}  // namespace kelp
