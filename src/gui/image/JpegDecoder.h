#pragma once
// JPEG pictures of image notes, decoded by libjpeg at full size.
#include <QImage>
#include <QString>
#include <cstddef>

namespace kelp::gui {

struct JpegDecode {
  // The picture, upright, in QImage::Format_RGB32; null when decoding failed.
  QImage image;
  // libjpeg's message when the picture is null.
  QString error;
  // The first warning when the picture was decoded from damaged data: a
  // truncated file gives its rows up to the cut, the rest filled by libjpeg
  // (grey, or the coarser scans of a progressive file).
  QString warning;
  // The EXIF orientation that was applied, 1 (as stored) to 8.
  int orientation = 1;
};

// Decodes a whole JPEG file held in memory. Handles baseline and
// progressive files, RGB, greyscale and CMYK/YCCK (Adobe's inverted CMYK
// too), and turns the picture upright by its EXIF orientation.
JpegDecode DecodeJpeg(const unsigned char* data, size_t size);

// The Orientation tag (0x0112) of an APP1 marker's payload that begins
// "Exif\0\0"; 1 when there is none or the payload is damaged.
int ExifOrientation(const unsigned char* payload, size_t size);

// A 32-bit picture stored in the given EXIF orientation (1..8), as it is
// meant to be seen: 2 mirrored, 3 turned half round, 4 flipped, 5 mirrored
// about the main diagonal, 6 turned a quarter clockwise, 7 mirrored about
// the other diagonal, 8 turned a quarter anticlockwise.
QImage ApplyOrientation(const QImage& stored, int orientation);

}  // namespace kelp::gui
