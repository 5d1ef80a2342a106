// Picture files of image notes: JPEG through libjpeg (colour kinds,
// progressive, truncated, EXIF orientation), BMP through Qt, and our own
// metafile player, whose drawing is compared with QPainter drawing the same
// shapes directly.
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <functional>
#include <random>

#include <jpeglib.h>

#include "image/JpegDecoder.h"
#include "image/PictureCache.h"
#include "image/PictureLoader.h"
#include "image/WmfPlayer.h"

using namespace kelp;
using namespace kelp::gui;

namespace {

// ------------------------------------------------------------ JPEG files

struct JpegOptions {
  // Cmyk and Ycck both feed libjpeg CMYK samples; Ycck differs just in what is stored, where C, M
  // and Y are converted to a luma and chroma form and K passes through.
  enum class Colour { Rgb, Grey, Cmyk, Ycck } colour = Colour::Rgb;
  bool progressive = false;
  bool adobeMarker = true;  // CMYK: Photoshop's marker, with its inverted values
  QByteArray app1;          // an EXIF payload to write, if any
  int quality = 95;
};

// Compresses with libjpeg itself. CMYK pixels come from the picture as
// plain ink amounts: C = 255 - R, M = 255 - G, Y = 255 - B, K = 0, or all
// ink in K for greys; inverted when the Adobe marker says so.
QByteArray EncodeJpeg(const QImage& source, const JpegOptions& o) {
  // RGB888 fixes the layout at three bytes a pixel in the order R, G, B, which the 3 * x indexing
  // below relies on whatever format the caller's picture has.
  const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  // The error manager has to be in place before jpeg_create_compress, which can already report
  // through it. The standard handler ends the process on a fatal error, so a bad set of options
  // stops the whole test program instead of failing one test.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  // A null buffer with size 0 makes jpeg_mem_dest allocate its own and grow it as needed. Both
  // variables hold their final values after jpeg_finish_compress, and the buffer then belongs to
  // this function.
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  jpeg_mem_dest(&cinfo, &out, &outSize);
  cinfo.image_width = JDIMENSION(rgb.width());
  cinfo.image_height = JDIMENSION(rgb.height());
  using C = JpegOptions::Colour;
  const bool cmyk = o.colour == C::Cmyk || o.colour == C::Ycck;
  // The component count and the colour space must agree, and both must be set before
  // jpeg_set_defaults, which derives the colour space stored in the file from in_color_space.
  cinfo.input_components = o.colour == C::Grey ? 1 : cmyk ? 4 : 3;
  cinfo.in_color_space = o.colour == C::Grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  if (o.colour == C::Ycck) jpeg_set_colorspace(&cinfo, JCS_YCCK);
  // This has to follow both jpeg_set_defaults and jpeg_set_colorspace, since each of them turns
  // the Adobe marker on for four-component files and would overwrite the choice made here.
  if (cmyk) cinfo.write_Adobe_marker = o.adobeMarker ? TRUE : FALSE;
  jpeg_set_quality(&cinfo, o.quality, TRUE);
  if (o.progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  // Extra markers can be written only between jpeg_start_compress and the first scanline. At that
  // point they land ahead of the frame and scan headers, where a reader expects APP1.
  if (!o.app1.isEmpty())
    jpeg_write_marker(&cinfo, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(o.app1.constData()),
                      unsigned(o.app1.size()));
  // Sized for the widest kind, four bytes a pixel; grey uses the first quarter of it and RGB three
  // quarters.
  std::vector<unsigned char> row(size_t(rgb.width()) * 4);
  // jpeg_write_scanlines advances next_scanline itself, so the loop has no increment of its own.
  while (cinfo.next_scanline < cinfo.image_height) {
    const uchar* src = rgb.constScanLine(int(cinfo.next_scanline));
    for (int x = 0; x < rgb.width(); ++x) {
      const int r = src[3 * x], g = src[3 * x + 1], b = src[3 * x + 2];
      if (o.colour == C::Grey) {
        row[size_t(x)] = uchar(qGray(r, g, b));
      } else if (cmyk) {
        int c = 255 - r, m = 255 - g, y = 255 - b, k = 0;
        // Greys move all their ink into K, so that the fourth channel carries picture data too.
        // For example (40, 40, 40) becomes C = M = Y = 0, K = 215, while (220, 30, 30) stays C =
        // 35, M = Y = 225, K = 0.
        if (r == g && g == b) c = m = y = 0, k = 255 - r;
        const int ink[4] = {c, m, y, k};
        // With the marker, K = 215 is stored as 40; without it, as 215. A decoder that ignores the
        // marker would therefore show one of the two CMYK cases as a negative.
        for (int i = 0; i < 4; ++i) row[4 * size_t(x) + size_t(i)] = uchar(o.adobeMarker ? 255 - ink[i] : ink[i]);
      } else {
        for (int i = 0; i < 3; ++i) row[3 * size_t(x) + size_t(i)] = src[3 * x + i];
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // The QByteArray constructor copies the data, so libjpeg's buffer can be freed right after it.
  QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(outSize));
  std::free(out);
  return bytes;
}

// Flat blocks of 16 pixels, so that JPEG's losses stay small away from the
// block edges: four quadrants of different colours, not square, so that
// every turn and mirror gives a different picture.
QImage Quadrants(int w = 96, int h = 64, bool grey = false) {
  QImage img(w, h, QImage::Format_RGB32);
  const QRgb colours[4] = {grey ? qRgb(40, 40, 40) : qRgb(220, 30, 30), grey ? qRgb(110, 110, 110) : qRgb(30, 200, 40),
                           grey ? qRgb(170, 170, 170) : qRgb(40, 50, 210), grey ? qRgb(240, 240, 240) : qRgb(230, 220, 40)};
  // The colour index has two bits: the lower half adds 2, the right half adds 1, so 0 to 3 run
  // top-left, top-right, bottom-left, bottom-right. At 96 by 64 the borders are at x = 48 and y =
  // 32, both multiples of 16, so no 16-pixel block mixes two colours.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, colours[(y >= h / 2) * 2 + (x >= w / 2)]);
  // A black corner block marks the top-left.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) img.setPixel(x, y, qRgb(0, 0, 0));
  return img;
}

// The largest channel difference over the pixels (of `within`, if given)
// at least `margin` pixels from a colour edge of `expected`: JPEG smears
// the edges themselves.
int MaxDiffAwayFromEdges(const QImage& expected, const QImage& actual, QRect within = {}, int margin = 4) {
  // 999 is above the largest possible channel difference of 255, so pictures of different size
  // fail any tolerance, and the number in the failure message tells the two causes apart.
  if (expected.size() != actual.size()) return 999;
  const QImage e = expected.convertToFormat(QImage::Format_RGB32), a = actual.convertToFormat(QImage::Format_RGB32);
  if (within.isNull()) within = e.rect();
  // Stays 0 if no pixel passes the flatness test, so the expected picture needs flat areas wider
  // than twice the margin. In a 16-pixel block with margin 4, pixels 4 to 11 each way count, an 8
  // by 8 core.
  int worst = 0;
  for (int y = within.top(); y <= within.bottom(); ++y)
    for (int x = within.left(); x <= within.right(); ++x) {
      const QRgb c = e.pixel(x, y);
      bool flat = true;
      for (int dy = -margin; dy <= margin && flat; ++dy)
        for (int dx = -margin; dx <= margin && flat; ++dx) {
          // Clamping repeats the border pixels, so the picture's own border does not count as a
          // colour edge and pixels beside it are still compared. Neighbours outside `within` are
          // looked at as well.
          const int xx = std::clamp(x + dx, 0, e.width() - 1), yy = std::clamp(y + dy, 0, e.height() - 1);
          flat = e.pixel(xx, yy) == c;
        }
      if (!flat) continue;
      const QRgb d = a.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(c) - qRed(d)), std::abs(qGreen(c) - qGreen(d)), std::abs(qBlue(c) - qBlue(d))});
    }
  return worst;
}

// The largest difference accepted per channel, on a scale of 0 to 255. The truncation test also
// uses four times this value, 48, as its proof that rows are really lost.
constexpr int kJpegTolerance = 12;

// An EXIF APP1 payload with IFD0 holding one Orientation entry.
QByteArray ExifWithOrientation(int orientation, bool bigEndian) {
  // The explicit length keeps the two zero bytes, at which a plain C string would end. Offsets
  // inside the TIFF data count from the byte after these six, not from the start of the payload.
  QByteArray b("Exif\0\0", 6);
  auto put16 = [&](int v) {
    if (bigEndian) b.append(char(v >> 8)).append(char(v & 0xff));
    else b.append(char(v & 0xff)).append(char(v >> 8));
  };
  auto put32 = [&](quint32 v) {
    for (int i = 0; i < 4; ++i) b.append(char(bigEndian ? v >> (24 - 8 * i) : v >> (8 * i)));
  };
  b.append(bigEndian ? "MM" : "II");
  put16(42);
  // IFD0 begins 8 bytes into the TIFF data, straight after this header: two bytes of byte order,
  // two for the 42 and four for this offset.
  put32(8);
  put16(2);  // entries: an unrelated tag first
  put16(0x010F), put16(2), put32(4), put32(0);  // Make, ASCII, inline
  // One SHORT sits in the first two bytes of the four-byte value field in either byte order, so
  // the padding comes after it. For orientation 6, big-endian, the entry is 0112 0003 00000001
  // 0006 0000.
  put16(0x0112), put16(3), put32(1), put16(orientation), put16(0);
  // Offset 0 says that no further IFD follows. The payload is now 6 + 8 + 2 + 24 + 4 = 44 bytes.
  put32(0);
  return b;
}

// How a stored picture in each orientation is meant to be seen, as Qt's own
// transformations make it.
QImage Upright(const QImage& stored, int orientation) {
  // A positive angle turns clockwise here, because y grows downwards. Orientations 5 to 8 swap
  // width and height, so a 96 by 64 picture becomes 64 by 96.
  const QImage turned = stored.transformed(QTransform().rotate(90));
  switch (orientation) {
    case 2: return stored.mirrored(true, false);
    case 3: return stored.transformed(QTransform().rotate(180));
    case 4: return stored.mirrored(false, true);
    // A clockwise turn sends the pixel (x, y) to (h - 1 - y, x), and the mirror then sends it to
    // (y, x): a flip about the main diagonal. Case 7 does the same about the other diagonal.
    case 5: return turned.mirrored(true, false);
    case 6: return turned;
    case 7: return turned.mirrored(false, true);
    case 8: return stored.transformed(QTransform().rotate(270));
    default: return stored;
  }
}

JpegDecode Decode(const QByteArray& b) { return DecodeJpeg(reinterpret_cast<const uchar*>(b.constData()), size_t(b.size())); }

// ------------------------------------------------------------ WMF files

// Builds a metafile record by record. Coordinates in the record order of
// the format (most are stored last-first, as the records do).
class Wmf {
 public:
  Wmf& Record(quint16 function, const QByteArray& params) {
    QByteArray r;
    // A record's size counts 16-bit words and includes its own three words of size and function.
    // Rect has four parameters, so its size is 7. Parameters must have an even number of bytes;
    // the text records pad their strings for that reason.
    Put32(r, quint32(3 + params.size() / 2));
    Put16(r, function);
    r += params;
    records_ += r;
    // The file header states the size of the largest record, which is known only once all records
    // are in, so it is tracked here and written by Bytes.
    maxRecord_ = std::max(maxRecord_, quint32(r.size() / 2));
    return *this;
  }
  // Parameters as 16-bit words.
  Wmf& R(quint16 function, std::initializer_list<int> words) {
    QByteArray p;
    // Negative arguments wrap to 16-bit two's complement: -2 is stored as 0xFFFE, and an index
    // such as 65534 has the same bits as -2. The meaning comes from how the player reads the word.
    for (int w : words) Put16(p, quint16(w));
    return Record(function, p);
  }
  Wmf& Objects(int n) {
    objects_ = n;
    return *this;
  }
  // Placeable header with these bounds and units per inch, or none.
  QByteArray Bytes(std::optional<QRect> bounds = QRect(0, 0, 200, 100), int inch = 96) const {
    QByteArray out;
    if (bounds) {
      QByteArray h;
      Put32(h, 0x9AC6CDD7);
      Put16(h, 0);
      Put16(h, quint16(bounds->left()));
      Put16(h, quint16(bounds->top()));
      // The header stores outer edges. QRect::right() is left + width - 1, so it would lose one
      // unit; the default bounds are written as 0, 0, 200, 100.
      Put16(h, quint16(bounds->left() + bounds->width()));
      Put16(h, quint16(bounds->top() + bounds->height()));
      Put16(h, quint16(inch));
      Put32(h, 0);
      quint16 sum = 0;
      // The checksum is the XOR of the ten 16-bit words before it, read back low byte first, just
      // as they were written.
      for (int i = 0; i < 10; ++i) sum ^= quint16(uchar(h[2 * i]) | uchar(h[2 * i + 1]) << 8);
      Put16(h, sum);
      out += h;
    }
    // The end record goes onto a copy, so Bytes leaves the builder as it was and can be called
    // again, or after further records.
    QByteArray body = records_;
    Put32(body, 3), Put16(body, 0);  // EOF
    Put16(out, 1);
    Put16(out, 9);
    Put16(out, 0x0300);
    // The file size is in words too: nine for this header plus the records with the end record.
    // The 22 bytes of the placeable header are not counted.
    Put32(out, quint32(9 + body.size() / 2));
    Put16(out, quint16(objects_));
    Put32(out, maxRecord_);
    Put16(out, 0);
    return out + body;
  }
  static void Put16(QByteArray& b, quint16 v) { b.append(char(v & 0xff)).append(char(v >> 8)); }
  static void Put32(QByteArray& b, quint32 v) { Put16(b, quint16(v & 0xffff)), Put16(b, quint16(v >> 16)); }
  // Colours are stored red first with a zero byte last, the opposite of the blue-first pixels in
  // StretchDib.
  static QByteArray Color(QRgb c) {
    QByteArray b;
    b.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c))).append('\0');
    return b;
  }

  // The common records, arguments in reading order (x before y, left top
  // right bottom); the builder stores them as the format does.
  Wmf& WindowOrg(int x, int y) { return R(0x020B, {y, x}); }
  Wmf& WindowExt(int x, int y) { return R(0x020C, {y, x}); }
  // Creating an object does not select it. It goes into the lowest free slot of one table shared
  // by pens, brushes and fonts, so the number passed to Select follows from the order in which all
  // of them were created.
  Wmf& Pen(int style, int width, QRgb c) {
    QByteArray p;
    Put16(p, quint16(style)), Put16(p, quint16(width)), Put16(p, 0);
    return Record(0x02FA, p + Color(c));
  }
  Wmf& Brush(int style, QRgb c, int hatch = 0) {
    QByteArray p;
    Put16(p, quint16(style));
    p += Color(c);
    Put16(p, quint16(hatch));
    return Record(0x02FC, p);
  }
  Wmf& Font(int height, const char* face) {
    QByteArray p;
    // Height, width, escapement, orientation and weight, with 0 leaving the middle three at their
    // defaults. A negative height asks for the height of the characters without the cell's
    // internal leading.
    for (int v : {height, 0, 0, 0, 400}) Put16(p, quint16(v));
    p.append(QByteArray(8, '\0'));
    QByteArray name(face);
    // The face name field has a fixed 32 bytes. Shorter names are filled with zeros, and longer
    // ones would be cut without a final zero.
    name.resize(32, '\0');
    return Record(0x02FB, p + name);
  }
  Wmf& Select(int i) { return R(0x012D, {i}); }
  Wmf& Delete(int i) { return R(0x01F0, {i}); }
  Wmf& Rect(int l, int t, int r, int b) { return R(0x041B, {b, r, t, l}); }
  Wmf& Ellipse(int l, int t, int r, int b) { return R(0x0418, {b, r, t, l}); }
  Wmf& RoundRect(int l, int t, int r, int b, int w, int h) { return R(0x061C, {h, w, b, r, t, l}); }
  // Arc, Pie, Chord: box, then the start and end radial points.
  Wmf& ArcLike(quint16 f, QRect box, QPoint start, QPoint end) {
    // Both points and the box are written last-first. The + 1 turns QRect's inclusive edges into
    // outer ones: QRect(70, 50, 40, 40) has right() 109 and is stored with 110.
    return R(f, {end.y(), end.x(), start.y(), start.x(), box.bottom() + 1, box.right() + 1, box.top(), box.left()});
  }
  Wmf& Poly(quint16 f, const QPolygon& pts) {
    QByteArray p;
    Put16(p, quint16(pts.size()));
    // Point lists are an exception to the last-first order: each point is stored x before y.
    for (QPoint q : pts) Put16(p, quint16(q.x())), Put16(p, quint16(q.y()));
    return Record(f, p);
  }
  Wmf& MoveTo(int x, int y) { return R(0x0214, {y, x}); }
  Wmf& LineTo(int x, int y) { return R(0x0213, {y, x}); }
  Wmf& BkMode(int m) { return R(0x0102, {m}); }
  Wmf& TextAlign(int a) { return R(0x012E, {a}); }
  Wmf& TextColor(QRgb c) { return Record(0x0209, Color(c)); }
  Wmf& TextOut(int x, int y, const QByteArray& s) {
    QByteArray p;
    // The count is the true length, without the pad byte: "HEH" is written as 3 and followed by
    // four bytes. The position comes after the string here, whereas ExtTextOut puts it first.
    Put16(p, quint16(s.size()));
    QByteArray padded = s;
    if (padded.size() % 2) padded.append('\0');
    p += padded;
    Put16(p, quint16(y)), Put16(p, quint16(x));
    return Record(0x0521, p);
  }
  Wmf& ExtTextOut(int x, int y, const QByteArray& s, int options, QRect rect, const std::vector<int>& dx) {
    QByteArray p;
    Put16(p, quint16(y)), Put16(p, quint16(x)), Put16(p, quint16(s.size())), Put16(p, quint16(options));
    // The rectangle is in the record only when option 2 (opaque) or 4 (clipped) is set. Without
    // them the string follows the options directly, and a rectangle written anyway would be read
    // as text.
    if (options & 6) Put16(p, quint16(rect.left())), Put16(p, quint16(rect.top())), Put16(p, quint16(rect.right() + 1)), Put16(p, quint16(rect.bottom() + 1));
    QByteArray padded = s;
    if (padded.size() % 2) padded.append('\0');
    p += padded;
    // One advance per character, or none, in which case the record simply ends after the string.
    for (int d : dx) Put16(p, quint16(d));
    return Record(0x0A32, p);
  }
  Wmf& BkColor(QRgb c) { return Record(0x0201, Color(c)); }
  Wmf& IntersectClip(int l, int t, int r, int b) { return R(0x0416, {b, r, t, l}); }
  Wmf& ExcludeClip(int l, int t, int r, int b) { return R(0x0415, {b, r, t, l}); }
  // The raster operation is a 32-bit value with its low word first: 0x00F00021 is stored as
  // 0x0021, 0x00F0.
  Wmf& PatBlt(int x, int y, int w, int h, quint32 rop) { return R(0x061D, {int(rop & 0xffff), int(rop >> 16), h, w, y, x}); }
  // StretchDIB of a 24-bit bottom-up DIB of the picture; src in the DIB's
  // own terms, y counted from its bottom row.
  Wmf& StretchDib(const QImage& img, QRect dst, QRect src = {}) {
    if (src.isNull()) src = QRect(0, 0, img.width(), img.height());
    QByteArray p;
    Put32(p, 0x00CC0020);
    Put16(p, 0);
    for (int v : {src.height(), src.width(), src.top(), src.left(), dst.height(), dst.width(), dst.top(), dst.left()}) Put16(p, quint16(v));
    // DIB rows are padded to a multiple of four bytes: a row of 4 pixels takes 12 bytes as it is,
    // while 33 pixels need 99 and are stored in 100.
    const int stride = (img.width() * 3 + 3) & ~3;
    QByteArray dib;
    // The 40-byte bitmap header. A positive height means that the bottom row is stored first,
    // which is why the loop below runs from the last row up to the first.
    Put32(dib, 40), Put32(dib, quint32(img.width())), Put32(dib, quint32(img.height()));
    Put16(dib, 1), Put16(dib, 24), Put32(dib, 0), Put32(dib, quint32(stride * img.height()));
    Put32(dib, 0), Put32(dib, 0), Put32(dib, 0), Put32(dib, 0);
    for (int y = img.height() - 1; y >= 0; --y) {
      QByteArray row;
      for (int x = 0; x < img.width(); ++x) {
        const QRgb c = img.pixel(x, y);
        row.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
      }
      row.resize(stride, '\0');
      dib += row;
    }
    return Record(0x0F43, p + dib);
  }

 private:
  QByteArray records_;
  // Starts at the size of the end record, the smallest a record can be, since that one is added in
  // Bytes without passing through Record.
  quint32 maxRecord_ = 3;
  int objects_ = 16;
};

WmfRender Play(const QByteArray& b) { return RenderWmf(reinterpret_cast<const uchar*>(b.constData()), size_t(b.size())); }

// The share of pixels whose colour or coverage differs by more than a
// little: antialiased edges may land a shade apart.
double DifferingShare(const QImage& a, const QImage& b) {
  // A wrong size counts as every pixel differing, so it fails any limit.
  if (a.size() != b.size()) return 1;
  // ARGB32 is not premultiplied, so a half-covered edge pixel keeps its full colour and its
  // coverage is compared separately, through alpha.
  const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
  int differ = 0;
  for (int j = 0; j < x.height(); ++j)
    for (int i = 0; i < x.width(); ++i) {
      const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
      if (std::abs(qRed(p) - qRed(q)) > 40 || std::abs(qGreen(p) - qGreen(q)) > 40 ||
          std::abs(qBlue(p) - qBlue(q)) > 40 || std::abs(qAlpha(p) - qAlpha(q)) > 40)
        ++differ;
    }
  return double(differ) / (x.width() * x.height());
}

QImage Canvas(QSize size, const std::function<void(QPainter&)>& draw) {
  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  // A QImage made from a size holds undefined pixels, so it has to be cleared before painting.
  // Transparent also matches what the metafile player leaves where nothing is drawn.
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  draw(p);
  return img;
}

// The bounding box of the pixels drawn in a colour close to `c`.
QRect Ink(const QImage& img, QRgb c) {
  // Starts as a null rectangle, which takes no part in a union, so the first matching pixel
  // becomes the box. If nothing matches, the result is empty and isEmpty() tells the caller.
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb p = img.pixel(x, y);
      // Pixels covered about half or less are left out, so soft edges do not widen the box. The
      // remaining ones may be up to 59 away from the colour in each channel.
      if (qAlpha(p) > 128 && std::abs(qRed(p) - qRed(c)) < 60 && std::abs(qGreen(p) - qGreen(c)) < 60 &&
          std::abs(qBlue(p) - qBlue(c)) < 60)
        box |= QRect(x, y, 1, 1);
    }
  return box;
}

}  // namespace

class PictureLoaderTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

  std::string Path(const QString& name) { return QFile::encodeName(dir_.filePath(name)).toStdString(); }
  std::string Write(const QString& name, const QByteArray& bytes) {
    QFile f(dir_.filePath(name));
    // An empty path tells the caller that the file could not be created. On success the QFile's
    // destructor closes and flushes the file before the caller gets to read it.
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(bytes);
    return Path(name);
  }

 private slots:
  // ---------------------------------------------------------- JPEG

  void jpegColourKindsDecodeToTheirPixels() {
    using C = JpegOptions::Colour;
    auto options = [](C colour, bool progressive, bool adobe = true) {
      JpegOptions o;
      o.colour = colour;
      o.progressive = progressive;
      o.adobeMarker = adobe;
      return o;
    };
    struct Case {
      const char* what;
      JpegOptions options;
      bool grey;
    };
    const Case cases[] = {
        {"baseline RGB", options(C::Rgb, false), false},
        {"progressive RGB", options(C::Rgb, true), false},
        {"greyscale", options(C::Grey, false), true},
        {"progressive greyscale", options(C::Grey, true), true},
        {"CMYK with Adobe's inverted values", options(C::Cmyk, false), false},
        {"CMYK without the Adobe marker", options(C::Cmyk, false, false), false},
        {"YCCK (Adobe)", options(C::Ycck, false), false},
        {"progressive CMYK", options(C::Cmyk, true), false},
    };
    for (const auto& c : cases) {
      // The greyscale cases need a grey source: a coloured one would lose its colours in the
      // encoder and could not be compared with the result.
      const QImage source = Quadrants(96, 64, c.grey);
      const JpegDecode d = Decode(EncodeJpeg(source, c.options));
      QVERIFY2(!d.image.isNull(), c.what);
      // A complete file must decode without a warning too, since libjpeg reports recoverable
      // damage that way and still gives a picture.
      QVERIFY2(d.error.isEmpty() && d.warning.isEmpty(), c.what);
      // The decoder returns one pixel format for every colour kind, so grey and CMYK files need no
      // special treatment by its callers.
      QCOMPARE(d.image.format(), QImage::Format_RGB32);
      const int diff = MaxDiffAwayFromEdges(source, d.image);
      QVERIFY2(diff <= kJpegTolerance, qPrintable(QString("%1: differs by %2").arg(c.what).arg(diff)));
    }
  }

  void exifOrientationTurnsThePictureUpright() {
    const QImage stored = Quadrants(96, 64);
    for (bool big : {true, false})
      for (int o = 1; o <= 8; ++o) {
        JpegOptions opt;
        opt.app1 = ExifWithOrientation(o, big);
        const JpegDecode d = Decode(EncodeJpeg(stored, opt));
        const QString what = QString("orientation %1, %2").arg(o).arg(big ? "MM" : "II");
        QCOMPARE(d.orientation, o);
        // Upright gives 64 by 96 for orientations 5 to 8. A decoder that did not turn the picture
        // would return 96 by 64, and the size check inside the comparison would answer 999.
        const int diff = MaxDiffAwayFromEdges(Upright(stored, o), d.image);
        QVERIFY2(diff <= kJpegTolerance, qPrintable(what + QString(": differs by %1").arg(diff)));
      }
    // A phone photo: stored landscape, orientation 6, shown portrait.
    JpegOptions opt;
    opt.app1 = ExifWithOrientation(6, false);
    QCOMPARE(Decode(EncodeJpeg(Quadrants(96, 64), opt)).image.size(), QSize(64, 96));
  }

  // A photo's size: its rows live in memory the decoder asks the kernel
  // for itself. The pixels are the picture's, upright or turned, and a
  // copy outlives the decode's own picture.
  void largePicturesDecodeToTheirPixels() {
    const QImage stored = Quadrants(2400, 1600);
    for (const int o : {1, 6}) {
      JpegOptions opt;
      if (o != 1) opt.app1 = ExifWithOrientation(o, false);
      QImage kept;
      {
        const JpegDecode d = Decode(EncodeJpeg(stored, opt));
        QCOMPARE(d.image.format(), QImage::Format_RGB32);
        kept = d.image;
      }
      const int diff = MaxDiffAwayFromEdges(Upright(stored, o), kept);
      QVERIFY2(diff <= kJpegTolerance, qPrintable(QString("orientation %1: differs by %2").arg(o).arg(diff)));
      // Drawn on, the copy is the one changed.
      QImage drawn = kept;
      drawn.setPixel(0, 0, qRgb(1, 2, 3));
      QCOMPARE(drawn.pixel(0, 0), qRgb(1, 2, 3));
      QVERIFY(kept.pixel(0, 0) != qRgb(1, 2, 3));
    }
  }

  void damagedExifIsIgnored() {
    // The byte offsets used below assume the big-endian form, in which the low byte of each number
    // comes last.
    const QByteArray good = ExifWithOrientation(6, true);
    struct Case {
      const char* what;
      QByteArray payload;
    };
    QByteArray wrongType = good;
    // 6 bytes of signature, 8 of TIFF header, 2 of entry count and 12 of the first entry put the
    // Orientation entry at byte 28. Its type takes the entry's bytes 2 and 3, and 3 is the low
    // one.
    wrongType[6 + 8 + 2 + 12 + 3] = 4;  // LONG instead of SHORT
    QByteArray farIfd = good;
    // The high byte of the four-byte offset at 6 + 4, so 8 becomes 0x7f000008.
    farIfd[6 + 4] = char(0x7f);  // IFD0 offset far beyond the payload
    QByteArray badValue = good;
    // The value follows 2 bytes of tag, 2 of type and 4 of count, so byte 9 of the entry is its
    // low byte. The 6 becomes 9, one past the largest orientation.
    badValue[6 + 8 + 2 + 12 + 9] = 9;
    const Case cases[] = {
        {"no Exif signature", "Exxf" + good.mid(4)},
        {"cut inside the entry", good.left(6 + 8 + 2 + 12 + 6)},
        {"cut in the TIFF header", good.left(9)},
        {"unknown byte order", good.left(6) + "XX" + good.mid(8)},
        {"orientation of another type", wrongType},
        {"IFD beyond the end", farIfd},
        {"orientation 9", badValue},
    };
    for (const auto& c : cases) {
      // 1 is the answer for anything unusable. The undamaged payload says 6, which would make the
      // picture below 64 by 96, so its unchanged size proves that the damage was noticed in a
      // whole file as well.
      QCOMPARE(ExifOrientation(reinterpret_cast<const uchar*>(c.payload.constData()), size_t(c.payload.size())), 1);
      JpegOptions opt;
      opt.app1 = c.payload;
      const JpegDecode d = Decode(EncodeJpeg(Quadrants(96, 64), opt));
      QVERIFY2(d.image.size() == QSize(96, 64), c.what);
    }
  }

  void truncatedJpegShowsWhatWasReceived() {
    // Blocks of many colours, so that the scan data is spread evenly over
    // the rows; the file cut halfway into its scan data. libjpeg warns and
    // fills the rest; the rows before the cut are the picture's own.
    QImage source(128, 256, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y)
      for (int x = 0; x < source.width(); ++x) {
        // Each 16-pixel block gets a number that differs from its neighbours', and the three
        // factors spread it over the channels. The second block of the second row has k = 20,
        // which gives the colour (228, 28, 36).
        const int k = (x / 16) * 7 + (y / 16) * 13;
        source.setPixel(x, y, qRgb(k * 37 % 256, k * 91 % 256, k * 53 % 256));
      }
    const QByteArray whole = EncodeJpeg(source, {});
    // The bytes FF DA mark the start of the scan data. Cutting halfway through what follows keeps
    // all headers and tables, so the decoder can start and then runs dry in the middle of the
    // picture.
    const int scan = whole.indexOf("\xff\xda");
    QVERIFY(scan > 0);
    const QByteArray cut = whole.left(scan + (whole.size() - scan) / 2);
    const JpegDecode d = Decode(cut);
    QVERIFY(!d.image.isNull());
    QVERIFY(d.error.isEmpty());
    QVERIFY2(d.warning.contains("Premature end"), qPrintable(d.warning));
    QCOMPARE(d.image.size(), source.size());
    // The cut falls near row 128 of 256, but not exactly, as blocks compress differently. Checking
    // just the top quarter and, below, just the bottom quarter keeps clear of that uncertain
    // middle.
    const QRect received(0, 0, 128, 64);
    QVERIFY(MaxDiffAwayFromEdges(source, d.image, received) <= kJpegTolerance);
    // The rows after the cut are not the picture's.
    const QRect lost(0, 192, 128, 64);
    QVERIFY(MaxDiffAwayFromEdges(source, d.image, lost) > 4 * kJpegTolerance);
    // The loader gives it as a picture too.
    QCOMPARE(DecodePicture(cut, PictureKind::Jpeg).outcome, PictureLoad::Outcome::Loaded);
  }

  void undecodableJpegGivesLibjpegsMessage() {
    const QByteArray good = EncodeJpeg(Quadrants(), {});
    QByteArray badMarker = good;
    badMarker[3] = char(0x01);  // a marker byte that is none
    struct Case {
      const char* what;
      QByteArray bytes;
      const char* message;
    };
    const Case cases[] = {
        {"empty file", "", "Empty input file"},
        {"a PNG named .jpg", "\x89PNG\r\n\x1a\n0000000000000000", "Not a JPEG file"},
        {"cut inside the headers", good.left(20), ""},
        {"just the start marker", good.left(2), ""},
    };
    for (const auto& c : cases) {
      const LoadedPicture l = DecodePicture(c.bytes, PictureKind::Jpeg);
      QVERIFY2(l.outcome == PictureLoad::Outcome::Failed, c.what);
      QVERIFY2(!l.error.isEmpty() && l.error.contains(c.message), qPrintable(QString(c.what) + ": " + l.error));
    }
    // Random damage, progressive files too: a picture or a message, never
    // an exit or a crash from inside libjpeg.
    JpegOptions progressive;
    progressive.progressive = true;
    // A fixed seed makes each run damage the same bytes, so a failure can be repeated.
    std::mt19937 rng(99);
    for (const QByteArray& file : {good, EncodeJpeg(Quadrants(), progressive)})
      for (int round = 0; round < 400; ++round) {
        QByteArray bad = file;
        // Overwrites one to six bytes at random places; headers, tables and scan data can all be
        // hit.
        for (int i = 1 + int(rng() % 6); i > 0; --i) bad[int(rng() % quint32(bad.size()))] = char(rng());
        const JpegDecode d = Decode(bad);
        // Exactly one of the two must hold: a picture with no error, or an error with no picture.
        // A picture with only a warning passes, as warnings are not looked at here.
        QVERIFY(d.image.isNull() != d.error.isEmpty());
      }
  }

  // A photo's first show decodes only the rows on screen: rows asked for
  // are there and the rest wait; decoded in any steps the picture is the
  // whole decode's, for every kind of file.
  void jpegDecodedRowByRowIsTheWholeDecode() {
    using C = JpegOptions::Colour;
    struct Case {
      const char* what;
      C colour;
      bool progressive;
    };
    const Case cases[] = {
        {"baseline RGB", C::Rgb, false},
        {"progressive RGB", C::Rgb, true},
        {"greyscale", C::Grey, false},
        {"CMYK", C::Cmyk, false},
    };
    for (const auto& c : cases) {
      JpegOptions o;
      o.colour = c.colour;
      o.progressive = c.progressive;
      const QByteArray bytes = EncodeJpeg(Quadrants(96, 512, c.colour == C::Grey), o);
      std::unique_ptr<JpegRows> rows = JpegRows::Start(bytes);
      QVERIFY2(rows, c.what);
      QCOMPARE(rows->Image().size(), QSize(96, 512));
      rows->DecodeTo(40);
      QVERIFY2(rows->Done() >= 40 && rows->Done() < 512, c.what);
      for (int step : {1, 7, 100}) rows->DecodeTo(rows->Done() + step);
      rows->DecodeTo(512);
      QVERIFY2(rows->Finished() && !rows->Failed(), c.what);
      QVERIFY2(rows->Image() == Decode(bytes).image, c.what);
    }
    // Turned upright it needs every row: DecodeJpeg does that.
    JpegOptions turned;
    turned.app1 = ExifWithOrientation(6, false);
    QVERIFY(!JpegRows::Start(EncodeJpeg(Quadrants(), turned)));
    QVERIFY(!JpegRows::Start(QByteArray()));
    QVERIFY(!JpegRows::Start("\x89PNG\r\n\x1a\n0000000000000000"));
    // Damaged files: where the whole decode fails, the row decode fails
    // too (at its start, or later with the rest grey); where it gives a
    // picture, the same picture.
    std::mt19937 rng(7);
    const QByteArray good = EncodeJpeg(Quadrants(96, 256), {});
    int failedLater = 0;
    for (int round = 0; round < 300; ++round) {
      QByteArray bad = good;
      for (int i = 1 + int(rng() % 6); i > 0; --i) bad[int(rng() % quint32(bad.size()))] = char(rng());
      const JpegDecode whole = Decode(bad);
      std::unique_ptr<JpegRows> rows = JpegRows::Start(bad);
      if (!rows) {
        QVERIFY(whole.image.isNull());
        continue;
      }
      rows->DecodeTo(50);
      rows->DecodeTo(rows->Image().height());  // damage may change the size
      QVERIFY(rows->Finished());
      QCOMPARE(rows->Failed(), whole.image.isNull());
      if (rows->Failed()) ++failedLater;
      else QVERIFY(rows->Image() == whole.image);
    }
    qInfo("%d damaged files failed after their start", failedLater);
  }

  // Through the cache a JPEG comes with its rows still to decode; the
  // cache has it once every row is there.
  void aJpegIsKeptOnceItsLastRowIsDecoded() {
    const std::string path = Write("photo.jpg", EncodeJpeg(Quadrants(96, 512), {}));
    PictureCache cache(1 << 22);
    LoadedPicture l = LoadPictureFile(path, PictureKind::Jpeg, cache);
    QCOMPARE(l.outcome, PictureLoad::Outcome::Loaded);
    QVERIFY(l.pending && l.pending->rows->Done() < 512);
    QVERIFY(!l.pending->DecodeTo(100, cache));
    QCOMPARE(cache.Count(), 0);
    QVERIFY(l.pending->DecodeTo(512, cache));
    QCOMPARE(cache.Count(), 1);
    const LoadedPicture again = LoadPictureFile(path, PictureKind::Jpeg, cache);
    QVERIFY(!again.pending);
    QCOMPARE(again.image.constBits(), l.image.constBits());
  }

  // ---------------------------------------------------------- files

  void filesLoadByTheirExtension() {
    const QByteArray jpeg = EncodeJpeg(Quadrants(), {});
    QByteArray bmp;
    {
      // The inner scope closes the buffer before its bytes are used in the cases below.
      QBuffer buf(&bmp);
      buf.open(QIODevice::WriteOnly);
      QVERIFY(Quadrants(33, 17).save(&buf, "BMP"));
    }
    const QByteArray wmf = Wmf().Brush(0, qRgb(255, 0, 0)).Select(0).Rect(10, 10, 50, 50).Bytes();
    QVERIFY(dir_.isValid());
    // A folder whose name ends like a picture's must be told apart from a file, and counts as not
    // found.
    QDir(dir_.path()).mkdir("folder.jpg");
    using O = PictureLoad::Outcome;
    struct Case {
      const char* what;
      QString name;
      QByteArray bytes;  // null: not written
      O outcome;
      QSize size;
    };
    // The extension picks the decoder, in any mix of capitals, and the content is not used to
    // guess another: JPEG bytes named .bmp fail. An extension outside the three kinds gives
    // NotFound even though the file exists.
    const Case cases[] = {
        {"jpg", "a.jpg", jpeg, O::Loaded, {96, 64}},
        {"JPG in capitals", "picture.JPG", jpeg, O::Loaded, {96, 64}},
        {"jpeg is not a kind", "picture.jpeg", jpeg, O::NotFound, {}},
        {"bmp", "b.bmp", bmp, O::Loaded, {33, 17}},
        {"Bmp", "c.Bmp", bmp, O::Loaded, {33, 17}},
        {"wmf", "d.wmf", wmf, O::Loaded, {200, 100}},
        {"png is not a kind", "e.png", bmp, O::NotFound, {}},
        {"missing file", "missing.jpg", QByteArray(), O::NotFound, {}},
        {"a folder", "folder.jpg", QByteArray(), O::NotFound, {}},
        {"a bitmap that is a JPEG", "f.bmp", jpeg, O::Failed, {}},
        {"a metafile that is a bitmap", "g.wmf", bmp, O::Failed, {}},
        {"a truncated bitmap", "h.bmp", bmp.left(40), O::Failed, {}},
    };
    for (const auto& c : cases) {
      if (!c.bytes.isNull()) Write(c.name, c.bytes);
      const LoadedPicture l = LoadPictureFile(Path(c.name));
      QVERIFY2(l.outcome == c.outcome, c.what);
      // A null QImage has size 0 by 0, while the cases' empty braces make an invalid QSize of -1
      // by -1. Mapping null pictures to QSize() lets the two compare equal.
      QCOMPARE(l.image.isNull() ? QSize() : l.image.size(), c.size);
      // A message is there exactly when loading failed. NotFound comes without one, so callers
      // cannot take an empty message as a sign of success.
      QVERIFY2((c.outcome == O::Failed) == !l.error.isEmpty(), qPrintable(QString(c.what) + ": " + l.error));
    }
    // A bitmap comes back pixel for pixel.
    QCOMPARE(LoadPictureFile(Path("b.bmp")).image.convertToFormat(QImage::Format_RGB32), Quadrants(33, 17));
  }

  void unreadableFileIsAFailureNotAMissingOne() {
    // Permission bits do not stop root, so the file would load and the test would fail for no good
    // reason.
    if (::geteuid() == 0) QSKIP("root reads any file");
    const std::string path = Write("locked.jpg", EncodeJpeg(Quadrants(), {}));
    ::chmod(path.c_str(), 0);
    const LoadedPicture l = LoadPictureFile(path);
    QCOMPARE(l.outcome, PictureLoad::Outcome::Failed);
    QVERIFY(l.error.startsWith("Cannot open file"));
  }

  // ---------------------------------------------------------- WMF

  void metafileShapesMatchQPainter() {
    const QRgb red = qRgb(220, 20, 20), green = qRgb(20, 180, 40), blue = qRgb(30, 40, 220), black = qRgb(0, 0, 0);
    QImage tile(4, 2, QImage::Format_RGB32);
    // Four columns of alternating colour over two rows: i % 2 follows the column, because the
    // width is even.
    for (int i = 0; i < 8; ++i) tile.setPixel(i % 4, i / 4, i % 2 ? qRgb(250, 200, 0) : qRgb(0, 120, 200));
    Wmf w;
    // The window is as large as the default bounds at 96 units an inch, so one metafile unit is
    // one pixel and the numbers below can be reused unchanged for QPainter.
    w.WindowOrg(0, 0).WindowExt(200, 100);
    w.Pen(0, 3, black).Select(0);                 // 0: pen
    w.Brush(0, red).Select(1);                    // 1: red
    w.Rect(10, 10, 60, 40);
    w.Pen(5, 0, black).Select(2);                 // 2: no pen
    w.Brush(0, blue).Select(3);                   // 3: blue
    w.Ellipse(70, 10, 130, 40);
    w.Brush(0, green).Select(4);                  // 4: green
    w.Poly(0x0324, QPolygon({QPoint(140, 40), QPoint(170, 10), QPoint(195, 40)}));
    w.RoundRect(10, 50, 60, 90, 20, 10);
    // A quarter pie from 3 o'clock anticlockwise to 12 o'clock.
    w.ArcLike(0x081A, QRect(70, 50, 40, 40), QPoint(130, 70), QPoint(90, 20));
    w.Select(0);                                  // the 3-pixel pen again
    // Only the directions of the radial points from the centre matter. The centre is (135, 70), so
    // (135, 90) is straight down and (160, 70) straight right, although the latter lies outside
    // the box.
    w.ArcLike(0x0817, QRect(120, 50, 30, 40), QPoint(135, 90), QPoint(160, 70));
    // A polyline stays open and unfilled, even though the green brush is still selected.
    w.Poly(0x0325, QPolygon({QPoint(160, 55), QPoint(175, 85), QPoint(190, 55)}));
    w.MoveTo(5, 95).LineTo(195, 95);
    w.StretchDib(tile, QRect(150, 60, 8, 4));
    const WmfRender r = Play(w.Bytes());
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    // Every record used above must be known to the player; a shape it left out could be small
    // enough to pass the pixel comparison.
    QCOMPARE(r.playback.skipped, 0);
    QVERIFY(!r.playback.cut);

    const QImage expected = Canvas({200, 100}, [&](QPainter& p) {
      QPen pen(QColor(black), 3);
      // Metafile pens have round ends and joins unless told otherwise, while a QPen starts with
      // square ends and bevelled joins, which would show at the line ends and corners.
      pen.setCapStyle(Qt::RoundCap);
      pen.setJoinStyle(Qt::RoundJoin);
      p.setPen(pen);
      p.setBrush(QColor(red));
      p.drawRect(QRectF(10, 10, 50, 30));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(blue));
      p.drawEllipse(QRectF(70, 10, 60, 30));
      p.setBrush(QColor(green));
      p.drawPolygon(QPolygonF({QPointF(140, 40), QPointF(170, 10), QPointF(195, 40)}));
      // The record gives the full width and height of the corner ellipse, 20 by 10; QPainter takes
      // radii, so they are halved.
      p.drawRoundedRect(QRectF(10, 50, 50, 40), 10, 5);
      // Qt counts angles in sixteenths of a degree, anticlockwise from 3 o'clock, so 90 * 16 is
      // the quarter up to 12 o'clock.
      p.drawPie(QRectF(70, 50, 40, 40), 0, 90 * 16);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      // From 6 o'clock anticlockwise to 3 o'clock: a quarter.
      p.drawArc(QRectF(120, 50, 30, 40), 270 * 16, 90 * 16);
      p.drawPolyline(QPolygonF({QPointF(160, 55), QPointF(175, 85), QPointF(190, 55)}));
      p.drawLine(QPointF(5, 95), QPointF(195, 95));
      p.drawImage(QRectF(150, 60, 8, 4), tile);
    });
    const double share = DifferingShare(expected, r.image);
    // 0.003 of 200 by 100 pixels is 60, enough for edges that are antialiased differently but less
    // than any of the filled shapes covers.
    QVERIFY2(share < 0.003, qPrintable(QString("%1 of the pixels differ").arg(share)));
  }

  void metafileMappingGivesSizeAndPlace() {
    // A red square in the lower right quarter of each picture.
    struct Case {
      const char* what;
      QByteArray bytes;
      QSize size;
    };
    const QRgb red = qRgb(255, 0, 0);
    // Takes the builder by value and returns it, so each case extends its own copy. Turning the
    // outline off first makes the red box end exactly at the given edges.
    auto square = [&](Wmf w, int l, int t, int r, int b) {
      w.Pen(5, 0, 0).Select(0).Brush(0, red).Select(1).Rect(l, t, r, b);
      return w;
    };
    // Bounds divided by units per inch, times 96, give the size: 3000 / 1440 * 96 = 200. Points
    // map by (point - origin) * size / extent: with the window 20 wide, x = 10 lands on 100. With
    // origin y 100 and extent -100, y = 50 gives 50 and y = 0 gives 100, so the square still ends
    // up at the bottom.
    const Case cases[] = {
        {"placeable, pixels", square(Wmf().WindowExt(200, 100), 100, 50, 200, 100).Bytes(), {200, 100}},
        {"placeable, twips at 1440 a inch", square(Wmf().WindowExt(3000, 1500), 1500, 750, 3000, 1500).Bytes(QRect(0, 0, 3000, 1500), 1440), {200, 100}},
        {"placeable, window smaller than the bounds: the window fills the picture",
         square(Wmf().WindowExt(20, 10), 10, 5, 20, 10).Bytes(QRect(0, 0, 400, 200), 192), {200, 100}},
        {"placeable bounds away from 0", square(Wmf().WindowOrg(-50, 20).WindowExt(200, 100), 50, 70, 150, 120).Bytes(QRect(-50, 20, 200, 100)), {200, 100}},
        {"no placeable header: the window extent", square(Wmf().WindowOrg(100, 50).WindowExt(200, 100), 200, 100, 300, 150).Bytes(std::nullopt), {200, 100}},
        {"y upwards", square(Wmf().WindowOrg(0, 100).WindowExt(200, -100), 100, 0, 200, 50).Bytes(std::nullopt), {200, 100}},
    };
    for (const auto& c : cases) {
      const WmfRender r = Play(c.bytes);
      QVERIFY2(r.error.isEmpty(), qPrintable(QString(c.what) + ": " + r.error));
      QCOMPARE(r.image.size(), c.size);
      QCOMPARE(Ink(r.image, red), QRect(100, 50, 100, 50));
    }
  }

  void objectTableReusesTheLowestFreeSlot() {
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255);
    Wmf w;
    w.WindowExt(200, 100).Pen(5, 0, 0).Select(0);  // 0: no pen, kept selected
    w.Brush(0, red);                              // 1
    w.Brush(0, green);                            // 2
    w.Delete(1);
    w.Brush(0, blue);                             // takes 1, not 3
    w.Select(1).Rect(0, 0, 50, 50);
    w.Select(2).Rect(50, 0, 100, 50);
    // SaveDC keeps the brush, RestoreDC brings it back.
    w.Select(1).R(0x001E, {});
    // The new red brush gets slot 3. The stack now holds blue, then red, and green is current, so
    // each possible depth of restoring would show another colour.
    w.Brush(0, red).Select(3).R(0x001E, {}).Select(2);
    // A negative number counts back from the newest saved state: -1 would give red, -2 gives blue.
    w.R(0x0127, {-2});                            // back to blue, two levels
    w.Rect(100, 0, 150, 50);
    // Deleting the selected brush leaves it selected.
    w.Delete(1).Rect(150, 0, 200, 50);
    const WmfRender r = Play(w.Bytes());
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QCOMPARE(r.image.pixel(25, 25), blue);
    QCOMPARE(r.image.pixel(75, 25), green);
    QCOMPARE(r.image.pixel(125, 25), blue);
    QCOMPARE(r.image.pixel(175, 25), blue);

    // RestoreDC with a positive number goes back to that saved state,
    // dropping the later ones.
    Wmf w2;
    // The slots are 0 for the pen, then red 1, green 2 and blue 3. The next line saves once with
    // each brush selected, so saved state 1 has red, 2 has green and 3 has blue.
    w2.WindowExt(200, 100).Pen(5, 0, 0).Select(0).Brush(0, red).Brush(0, green).Brush(0, blue);
    w2.Select(1).R(0x001E, {}).Select(2).R(0x001E, {}).Select(3).R(0x001E, {});
    w2.R(0x0127, {1}).Rect(0, 0, 50, 50);
    // Going back to state 1 also removed it from the stack, so this restore finds nothing and must
    // leave red selected, not blue from a later state.
    w2.R(0x0127, {-1}).Rect(50, 0, 100, 50);  // nothing left to restore
    const WmfRender r2 = Play(w2.Bytes());
    QCOMPARE(r2.image.pixel(25, 25), red);
    QCOMPARE(r2.image.pixel(75, 25), red);
  }

  void hatchesRunTheirWay() {
    // Inside a hatched rectangle, ink at a point means ink one step along
    // each of the hatch's line directions.
    struct Case {
      int hatch;
      std::vector<QPoint> along;
    };
    const Case cases[] = {
        {0, {{1, 0}}},            // HS_HORIZONTAL
        {1, {{0, 1}}},            // HS_VERTICAL
        {2, {{1, 1}}},            // HS_FDIAGONAL: down to the right
        {3, {{1, -1}}},           // HS_BDIAGONAL: up to the right
        {4, {{1, 0}, {0, 1}}},    // HS_CROSS
        {5, {{1, 1}, {1, -1}}},   // HS_DIAGCROSS
    };
    for (const auto& c : cases) {
      // Background mode 1 is transparent, so the gaps between the lines stay unpainted and alpha
      // alone tells ink from gap.
      const WmfRender r = Play(Wmf().WindowExt(200, 100).Pen(5, 0, 0).Select(0).BkMode(1).Brush(2, qRgb(0, 0, 0), c.hatch).Select(1).Rect(0, 0, 200, 100).Bytes());
      const QImage& img = r.image;
      int inked = 0;
      // Staying 10 pixels inside keeps the neighbour looked up below within the image and within
      // the hatched rectangle.
      for (int y = 10; y < 90; ++y)
        for (int x = 10; x < 190; ++x) {
          if (qAlpha(img.pixel(x, y)) < 128) continue;
          ++inked;
          // On a cross, a point can lie on a line of one direction only.
          bool follows = false;
          for (QPoint d : c.along) follows = follows || qAlpha(img.pixel(x + d.x(), y + d.y())) >= 128;
          QVERIFY2(follows, qPrintable(QString("hatch %1 at %2,%3").arg(c.hatch).arg(x).arg(y)));
        }
      // Lines, not a fill and not nothing; transparent between them.
      QVERIFY2(inked > 180 * 80 / 16 && inked < 180 * 80 / 2, qPrintable(QString("hatch %1: %2").arg(c.hatch).arg(inked)));
    }
  }

  void textIsPlacedByItsAlignment() {
    const QRgb ink = qRgb(0, 0, 200);
    struct Case {
      const char* what;
      int align;
      std::function<bool(QRect)> placed;  // of the ink box, for the point (100, 50)
    };
    // "HEH" has upright sides and no descenders, so its ink ends at the baseline. Aligned by the
    // baseline it must reach row 48 to 50; aligned by the bottom of the cell, the room for
    // descenders lifts it to rows 41 to 47. The right and centre cases check just the horizontal
    // place.
    const Case cases[] = {
        {"left top", 0, [](QRect b) { return b.left() >= 100 && b.left() < 106 && b.top() >= 50 && b.top() < 60; }},
        {"right", 2, [](QRect b) { return b.right() <= 100 && b.right() > 94; }},
        {"centre", 6, [](QRect b) { return std::abs(b.center().x() - 100) <= 2; }},
        {"bottom", 8, [](QRect b) { return b.bottom() < 48 && b.bottom() > 40; }},
        {"baseline", 24, [](QRect b) { return b.bottom() <= 50 && b.bottom() >= 48; }},
    };
    for (const auto& c : cases) {
      const WmfRender r = Play(Wmf().WindowExt(200, 100).Font(-20, "DejaVu Sans").Select(0).BkMode(1).TextColor(ink).TextAlign(c.align).TextOut(100, 50, "HEH").Bytes());
      const QRect box = Ink(r.image, ink);
      QVERIFY2(!box.isEmpty() && c.placed(box), qPrintable(QString("%1: ink at %2,%3 %4x%5").arg(c.what).arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
    }
  }

  void clipsBitmapsAndFills() {
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), white = qRgb(255, 255, 255);
    QImage rows(4, 4, QImage::Format_RGB32);  // top row red, the others green
    rows.fill(green);
    for (int x = 0; x < 4; ++x) rows.setPixel(x, 0, red);
    // The builder's methods return a reference to the temporary, but the lambda's deduced return
    // type is a plain Wmf, so a copy is made before the temporary goes. Each case gets its own
    // start: no outline and the red brush selected.
    auto base = [] { return Wmf().WindowExt(200, 100).Pen(5, 0, 0).Select(0).Brush(0, qRgb(255, 0, 0)).Select(1); };
    struct Case {
      const char* what;
      Wmf wmf;
      QRgb colour;
      QRect ink;
    };
    // The four source rows stretched to 40 pixels are 10 each, so the red row shows as 40 by 10. A
    // source of just one row fills the whole 40 by 40 with its colour, which shows at once whether
    // y was counted from the right end.
    const Case cases[] = {
        {"intersected clip", base().IntersectClip(0, 0, 100, 50).Rect(0, 0, 200, 100), red, QRect(0, 0, 100, 50)},
        {"excluded clip", base().ExcludeClip(0, 0, 100, 100).Rect(0, 0, 200, 50), red, QRect(100, 0, 100, 50)},
        {"RestoreDC brings the clip back",
         base().IntersectClip(0, 0, 100, 100).R(0x001E, {}).IntersectClip(0, 0, 10, 10).R(0x0127, {-1}).Rect(0, 0, 200, 50),
         red, QRect(0, 0, 100, 50)},
        {"StretchDIB, whole", base().StretchDib(rows, QRect(0, 0, 40, 40)), red, QRect(0, 0, 40, 10)},
        // The source's y counts from the DIB's bottom row: y 3 is the top.
        {"StretchDIB, top row from the bottom", base().StretchDib(rows, QRect(0, 0, 40, 40), QRect(0, 3, 4, 1)), red,
         QRect(0, 0, 40, 40)},
        {"StretchDIB, bottom row", base().StretchDib(rows, QRect(0, 0, 40, 40), QRect(0, 0, 4, 1)), green,
         QRect(0, 0, 40, 40)},
        {"PatBlt with the brush", base().PatBlt(20, 10, 30, 40, 0x00F00021), red, QRect(20, 10, 30, 40)},
        {"PatBlt whiteness", base().PatBlt(20, 10, 30, 40, 0x00FF0062), white, QRect(20, 10, 30, 40)},
        {"ExtTextOut's opaque rectangle", base().BkColor(green).ExtTextOut(10, 10, "", 2, QRect(10, 10, 50, 20), {}), green,
         QRect(10, 10, 50, 20)},
    };
    for (const auto& c : cases) {
      const WmfRender r = Play(c.wmf.Bytes());
      QVERIFY2(r.error.isEmpty() && r.playback.skipped == 0, c.what);
      const QRect ink = Ink(r.image, c.colour);
      // The boxes must match exactly: all edges lie on whole pixels and there is no outline, so no
      // soft edge is involved.
      QVERIFY2(ink == c.ink, qPrintable(QString("%1: %2,%3 %4x%5").arg(c.what).arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
    }
  }

  void extTextOutSpacesByItsAdvances() {
    const QRgb ink = qRgb(0, 0, 200);
    auto text = [&](const QByteArray& s, const std::vector<int>& dx) {
      return Ink(Play(Wmf().WindowExt(200, 100).Font(-20, "DejaVu Sans").Select(0).BkMode(1).TextColor(ink)
                          .ExtTextOut(10, 10, s, 0, {}, dx).Bytes()).image, ink);
    };
    // Each advance is the distance from one character's start to the next, so the last H is moved
    // by the first two, 40 + 40. The third moves nothing that is drawn. One unit is one pixel
    // here.
    const QRect one = text("H", {}), spaced = text("HEH", {40, 40, 40});
    QVERIFY(!one.isEmpty());
    // The last H starts 80 units after the first.
    QCOMPARE(spaced.left(), one.left());
    QVERIFY2(std::abs(spaced.right() - (one.right() + 80)) <= 1, qPrintable(QString::number(spaced.right())));
  }

  void unknownRecordsAreSkippedBySize() {
    const QRgb red = qRgb(255, 0, 0);
    Wmf w;
    w.WindowExt(200, 100).Pen(5, 0, 0).Select(0);
    w.R(0x7777, {1, 2, 3, 4, 5, 6, 7});  // no such record
    w.R(0x0626, {15, 4, 0, 0});          // an Escape we do not play
    w.Brush(0, red).Select(1).Rect(0, 0, 100, 100);
    const WmfRender r = Play(w.Bytes());
    // Both records are counted, and the square drawn after them shows that the player went on at
    // the right place, using each record's own size.
    QCOMPARE(r.playback.skipped, 2);
    QCOMPARE(Ink(r.image, red), QRect(0, 0, 100, 100));
  }

  void damagedMetafilesDoNotCrash() {
    const QRgb red = qRgb(255, 0, 0);
    Wmf w;
    w.WindowExt(200, 100).Pen(0, 2, 0).Select(0).Brush(2, red, 4).Select(1).Font(-12, "Sans").Select(2);
    w.Rect(0, 0, 100, 100).Poly(0x0324, QPolygon({QPoint(1, 1), QPoint(50, 90), QPoint(90, 5)}));
    w.TextOut(10, 10, "text").StretchDib(Quadrants(32, 32), QRect(100, 0, 50, 50));
    // Two polygons in one record: their number, then the point count of each, 3 and 3, then the
    // six points as x, y pairs.
    w.R(0x0538, {2, 3, 3, 0, 0, 10, 0, 0, 10, 20, 20, 30, 20, 20, 30});
    w.ArcLike(0x0830, QRect(100, 50, 50, 40), QPoint(0, 0), QPoint(200, 100));
    const QByteArray good = w.Bytes();
    QVERIFY(Play(good).error.isEmpty());

    // A record that claims to run past the end: what came before is drawn.
    const int rectAt = good.indexOf(QByteArray::fromHex("07000000" "1b04"));
    QVERIFY(rectAt > 0);
    // The claimed size is 0xffff words, about 128 KB, far more than the file holds.
    const QByteArray longRecord = good.left(rectAt) + QByteArray::fromHex("ffff0000" "1b04") + good.mid(rectAt + 6);
    const WmfRender cut = Play(longRecord);
    QVERIFY(cut.playback.cut);
    QVERIFY(cut.error.isEmpty());

    // A record of size 0 would never move on: it ends the playback.
    const QByteArray zero = good.left(rectAt) + QByteArray::fromHex("00000000" "1b04") + good.mid(rectAt + 6);
    QVERIFY(Play(zero).playback.cut);

    // A polygon claiming more points than its record holds is skipped.
    const QByteArray many = Wmf().WindowExt(10, 10).R(0x0324, {0x7fff, 1, 1, 2, 2}).Bytes();
    QCOMPARE(Play(many).playback.skipped, 1);

    // Every cut of the file, and random damage.
    for (int n = 0; n <= good.size(); ++n) Play(good.left(n));
    std::mt19937 rng(12345);
    for (int round = 0; round < 3000; ++round) {
      QByteArray bad = good;
      // One to eight bytes are overwritten, in size fields and counts as well as in plain data.
      // The result is not checked; returning from Play is the whole requirement.
      const int flips = 1 + int(rng() % 8);
      for (int i = 0; i < flips; ++i) bad[int(rng() % quint32(bad.size()))] = char(rng());
      Play(bad);
    }
    // Object and state tables pushed past any sane size.
    Wmf flood;
    flood.WindowExt(10, 10).Pen(5, 0, 0).Select(0);
    // More brushes than a 16-bit index can address, in a file whose header announces just 16
    // objects, so the table cannot rely on that number.
    for (int i = 0; i < 70000; ++i) flood.Brush(0, red);
    for (int i = 0; i < 5000; ++i) flood.R(0x001E, {});
    // The restore asks for more levels than were ever saved, and 65534 and 65535 are the last
    // indexes a record can name. All brushes are red, so the square proves that slot 65534 existed
    // and that playback survived the rest.
    flood.R(0x0127, {-30000}).Select(65534).Delete(65535).Rect(0, 0, 5, 5);
    const WmfRender fr = Play(flood.Bytes(QRect(0, 0, 10, 10)));
    QVERIFY(fr.error.isEmpty());
    QCOMPARE(Ink(fr.image, red), QRect(0, 0, 5, 5));
  }

  void headersThatAreNoMetafile() {
    struct Case {
      const char* what;
      QByteArray bytes;
    };
    QByteArray zeroInch = Wmf().Bytes(QRect(0, 0, 100, 100), 0);
    const Case cases[] = {
        {"empty", ""},
        {"too short", "\xd7\xcd\xc6\x9a"},
        {"wrong type", QByteArray::fromHex("0300090000030000000000000000000000000000")},
        {"no placeable header and no window", Wmf().Rect(0, 0, 5, 5).Bytes(std::nullopt)},
        {"0 units per inch", zeroInch},
        {"empty bounds", Wmf().Bytes(QRect(0, 0, 0, 100))},
    };
    for (const auto& c : cases) {
      // No picture may come without a reason, so both are required, in contrast to a cut file,
      // which gives a picture and sets playback.cut.
      const WmfRender r = Play(c.bytes);
      QVERIFY2(r.image.isNull() && !r.error.isEmpty(), c.what);
    }
    // An oversized picture is scaled down to the largest side we draw.
    const QByteArray big = Wmf().Bytes(QRect(0, 0, 32000, 16000), 10);
    WmfPlayer player;
    QVERIFY(player.Open(reinterpret_cast<const uchar*>(big.constData()), size_t(big.size())));
    const QSize size = player.Size();
    // The product is taken in 64 bits, since two large sides could overflow an int. Opening the
    // file and asking for the size is enough here; nothing is drawn.
    QVERIFY(size.width() <= WmfPlayer::kMaxSide && qint64(size.width()) * size.height() <= WmfPlayer::kMaxPixels);
    // Scaling must not go further than needed, so the width stays above half the limit, and the
    // shape stays 2 to 1 but for one pixel of rounding.
    QVERIFY(size.width() > WmfPlayer::kMaxSide / 2 && std::abs(size.width() - 2 * size.height()) <= 1);
  }
};

// The class with Q_OBJECT is defined in this source file rather than in a header, so the code moc
// generates for it has to be included below; without it the program would not link.
QTEST_MAIN(PictureLoaderTest)
#include "PictureLoaderTest.moc"
