#pragma once
// Loads the picture file an image note names, by the kind its extension
// gives: ".bmp" through Qt's BMP reader, ".wmf" through our metafile player,
// ".jpg" through libjpeg.
#include <QImage>
#include <QString>
#include <memory>
#include <string>

#include "image/PictureCache.h"
#include "ports/ImageSurface.h"

namespace kelp::gui {

class JpegRows;

// A JPEG still being decoded: its rows, and what the cache keeps it by
// once every row is there.
struct PendingPicture {
  std::unique_ptr<JpegRows> rows;
  std::string path;
  FileStamp stamp;
  bool kept = false;
  ~PendingPicture();
  // Decodes at least the first `upTo` rows. With the last row the picture
  // goes into `cache` when it decoded whole and the file is still the one
  // it was read from. True once every row is there.
  bool DecodeTo(int upTo, PictureCache& cache);
};

struct LoadedPicture {
  PictureLoad::Outcome outcome = PictureLoad::Outcome::NotFound;
  QImage image;   // when Loaded
  QString error;  // when Failed: what the decoder said
  // Set when `image` is a JPEG whose rows are still being decoded (only
  // through the cache): rows from pending->rows->Done() on are not there yet.
  std::shared_ptr<PendingPicture> pending;
};

// path: bytes, as the note holds it (no conversion). NotFound: no regular
// file there, or a name of none of the three kinds. Failed: the file could
// not be read or decoded. A JPEG decoded from damaged data (a truncated
// file) is Loaded: its picture up to the damage is shown.
LoadedPicture LoadPictureFile(const std::string& path);
LoadedPicture LoadPictureFile(const std::string& path, PictureKind kind);

// The same through a cache of decoded pictures, each in the form painted
// fastest (RGB32, or premultiplied ARGB32 when it has transparent parts):
// a file unchanged since it was decoded is neither read nor decoded again.
LoadedPicture LoadPictureFile(const std::string& path, PictureKind kind, PictureCache& cache);

// The decoders on bytes in memory.
LoadedPicture DecodePicture(const QByteArray& bytes, PictureKind kind);

}  // namespace kelp::gui
