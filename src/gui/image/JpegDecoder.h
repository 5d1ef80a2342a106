#pragma once
// JPEG pictures of image notes, decoded by libjpeg at full size.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstddef>
#include <memory>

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

// A JPEG decoded a few rows at a time, top down, so that the rows on
// screen can be shown before the rest is decoded: a photo's first show
// then neither waits for the whole decode nor touches all its memory.
class JpegRows {
 public:
  // Null when the header cannot be read, or when the picture must be
  // turned upright (which needs every row): DecodeJpeg then does it all.
  static std::unique_ptr<JpegRows> Start(QByteArray bytes);
  ~JpegRows();
  JpegRows(const JpegRows&) = delete;
  JpegRows& operator=(const JpegRows&) = delete;

  // Full size, RGB32; rows from Done() on are not decoded yet.
  const QImage& Image() const { return image_; }
  int Done() const { return done_; }
  bool Finished() const { return done_ >= image_.height(); }
  // Decodes at least the first `rows` rows. After a libjpeg error the
  // rest is grey, as libjpeg fills a cut file, and Failed() says so.
  void DecodeTo(int rows);
  bool Failed() const { return failed_; }

  struct Job;

 private:
  JpegRows() = default;
  std::unique_ptr<Job> job_;
  QByteArray bytes_;  // libjpeg reads from these
  QImage image_;
  int done_ = 0;
  bool failed_ = false;
};

}  // namespace kelp::gui
