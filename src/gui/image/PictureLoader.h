#pragma once
// Loads the picture file an image note names, by the kind its extension
// gives: ".bmp" through Qt's BMP reader, ".wmf" through our metafile player,
// ".jpg" through libjpeg.
#include <QImage>
#include <QString>
#include <string>

#include "ports/ImageSurface.h"

namespace kelp::gui {

struct LoadedPicture {
  PictureLoad::Outcome outcome = PictureLoad::Outcome::NotFound;
  QImage image;   // when Loaded
  QString error;  // when Failed: what the decoder said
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
class PictureCache;
LoadedPicture LoadPictureFile(const std::string& path, PictureKind kind, PictureCache& cache);

// The decoders on bytes in memory.
LoadedPicture DecodePicture(const QByteArray& bytes, PictureKind kind);

}  // namespace kelp::gui
