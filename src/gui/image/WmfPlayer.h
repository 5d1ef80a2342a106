#pragma once
// Windows Metafiles (.wmf) of image notes, played by our own player onto a
// QPainter. It knows the records real metafiles use: the placeable (Aldus)
// and the standard header, window and viewport mapping, SaveDC/RestoreDC,
// pens, brushes (hatched ones too) and fonts in the object table, lines,
// polygons, rectangles, ellipses, arcs, pies and chords, text, and device
// independent bitmaps. Other records are skipped by their size; a record
// that runs past the end of the data ends the playback.
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <cstddef>

class QPainter;

namespace kelp::gui {

class WmfPlayer {
 public:
  // How far a playback went, for tests and for a damaged file's report.
  struct Playback {
    int played = 0;    // records drawn or taken into the state
    int skipped = 0;   // unknown, unsupported or too short for their kind
    bool cut = false;  // a record ran past the end of the data
  };

  // The largest picture we draw: a larger natural size is scaled down to
  // fit, keeping the proportions. A damaged header can ask for 300000
  // pixels a side.
  static constexpr int kMaxSide = 8192;
  static constexpr qint64 kMaxPixels = qint64(4096) * 4096;
  // The screen resolution the placeable header's units per inch map to.
  static constexpr int kDotsPerInch = 96;

  // Reads the headers of a metafile held in memory, which must stay alive
  // while the player is used. False, with Error() set, when it is none.
  bool Open(const unsigned char* data, size_t size);
  QString Error() const { return error_; }

  // The picture's natural size in pixels: the placeable header's bounds at
  // 96 dots per inch, or else the first window extent, one unit a pixel.
  QSize Size() const { return size_; }
  // The logical rectangle the picture covers (left, top and the signed
  // extents).
  QRectF Frame() const { return frame_; }

  // Plays every record onto the painter, the frame mapped onto target.
  Playback Play(QPainter& painter, const QRectF& target) const;

 private:
  const unsigned char* data_ = nullptr;
  size_t dataSize_ = 0;
  size_t firstRecord_ = 0;
  QSize size_;
  QRectF frame_;
  QString error_;
};

struct WmfRender {
  QImage image;  // the natural size, transparent where nothing is drawn
  QString error;
  WmfPlayer::Playback playback;
};

// Opens and plays a metafile onto a picture of its natural size.
WmfRender RenderWmf(const unsigned char* data, size_t size);

}  // namespace kelp::gui
