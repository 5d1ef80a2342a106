/*
 * Plays a Windows metafile, a list of drawing records, onto a QPainter. WmfPlayer::Open checks the
 * header and works out the frame in metafile units and the size in pixels; Play must follow a
 * successful Open and walks the same bytes, which are not copied and have to outlive it.
 * Player::Run cuts the data into records and Handle carries out each one: it either changes the
 * device context or the object table, or draws through them. Drawing sets the painter up afresh
 * from the context, so no painter state needs to carry over between records. RenderWmf does all of
 * this into a new image.
 */
#include "image/WmfPlayer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <queue>
#include <variant>
#include <vector>

namespace kelp::gui {

namespace {

// ------------------------------------------------------------ the format

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
// Size in bytes of the optional block in front of the standard header; its frame and units per
// inch are read in Open.
constexpr size_t kPlaceableSize = 22;
constexpr size_t kHeaderSize = 18;
constexpr size_t kRecordHead = 6;  // size in words (4 bytes), function (2)

// The function word at byte 4 of a record. kEof ends the walk in Run; the other codes have a case
// in Handle, where an unlisted code counts as skipped.
enum Record : quint16 {
  kEof = 0x0000,
  kSaveDC = 0x001E,
  kRealizePalette = 0x0035,
  kCreatePalette = 0x00F7,
  kSetBkMode = 0x0102,
  kSetMapMode = 0x0103,
  kSetRop2 = 0x0104,
  kSetPolyFillMode = 0x0106,
  kSetStretchBltMode = 0x0107,
  kRestoreDC = 0x0127,
  kSelectClipRegion = 0x012C,
  kSelectObject = 0x012D,
  kSetTextAlign = 0x012E,
  kDibCreatePatternBrush = 0x0142,
  kDeleteObject = 0x01F0,
  kCreatePatternBrush = 0x01F9,
  kSetBkColor = 0x0201,
  kSetTextColor = 0x0209,
  kSetWindowOrg = 0x020B,
  kSetWindowExt = 0x020C,
  kSetViewportOrg = 0x020D,
  kSetViewportExt = 0x020E,
  kOffsetWindowOrg = 0x020F,
  kOffsetViewportOrg = 0x0211,
  kLineTo = 0x0213,
  kMoveTo = 0x0214,
  kCreatePenIndirect = 0x02FA,
  kCreateFontIndirect = 0x02FB,
  kCreateBrushIndirect = 0x02FC,
  kPolygon = 0x0324,
  kPolyline = 0x0325,
  kScaleWindowExt = 0x0410,
  kScaleViewportExt = 0x0412,
  kExcludeClipRect = 0x0415,
  kIntersectClipRect = 0x0416,
  kEllipse = 0x0418,
  kRectangle = 0x041B,
  kSetPixel = 0x041F,
  kTextOut = 0x0521,
  kPolyPolygon = 0x0538,
  kRoundRect = 0x061C,
  kPatBlt = 0x061D,
  kCreateRegion = 0x06FF,
  kArc = 0x0817,
  kPie = 0x081A,
  kChord = 0x0830,
  kDibBitBlt = 0x0940,
  kExtTextOut = 0x0A32,
  kDibStretchBlt = 0x0B41,
  kSetDibToDev = 0x0D33,
  kStretchDib = 0x0F43,
};

// Raster operations of the bitmap records.
constexpr quint32 kSrcCopy = 0x00CC0020;
constexpr quint32 kSrcAnd = 0x008800C6;
constexpr quint32 kSrcPaint = 0x00EE0086;
constexpr quint32 kSrcInvert = 0x00660046;
constexpr quint32 kNotSrcCopy = 0x00330008;
// This one and the next two need no source bitmap: Fill draws them with a brush, and RopMode has
// no case for them.
constexpr quint32 kPatCopy = 0x00F00021;
constexpr quint32 kBlackness = 0x00000042;
constexpr quint32 kWhiteness = 0x00FF0062;

// SetTextAlign and ExtTextOut flags.
constexpr int kTaUpdateCp = 1;
// Each group is a bit field, to be masked and compared as a whole: kTaCenter (6) contains the bit
// of kTaRight (2), and kTaBaseline (24) that of kTaBottom (8), so testing single bits would
// confuse them.
constexpr int kTaHorizontal = 6, kTaRight = 2, kTaCenter = 6;
constexpr int kTaVertical = 24, kTaBottom = 8, kTaBaseline = 24;
constexpr int kEtoOpaque = 0x0002, kEtoClipped = 0x0004, kEtoGlyphIndex = 0x0010;

// Little-endian reads that give 0 beyond the end; every record checks its
// length before it trusts what it read.
struct Bytes {
  const uchar* p = nullptr;
  size_t n = 0;
  // Joined byte by byte, so neither alignment nor the host's byte order matters: 34 12 gives
  // 0x1234, and FF FF read through S16 gives -1.
  quint16 U16(size_t at) const { return at + 2 <= n ? quint16(p[at] | p[at + 1] << 8) : 0; }
  qint16 S16(size_t at) const { return qint16(U16(at)); }
  quint32 U32(size_t at) const { return quint32(U16(at)) | quint32(U16(at + 2)) << 16; }
  qint32 S32(size_t at) const { return qint32(U32(at)); }
  // A COLORREF: red, green, blue, then a flag byte we do not need.
  QColor Color(size_t at) const { return at + 4 <= n ? QColor(p[at], p[at + 1], p[at + 2]) : QColor(Qt::black); }
  // An offset past the end gives an empty view rather than a wrapped length. The view borrows the
  // bytes and owns nothing.
  Bytes From(size_t at) const { return at <= n ? Bytes{p + at, n - at} : Bytes{p + n, 0}; }
};

// ------------------------------------------------------------ objects

struct LogFont {
  int height = 0;  // < 0: character height; > 0: cell height; 0: default
  int escapement = 0;  // tenths of a degree, anticlockwise
  int weight = 400;
  bool italic = false, underline = false, strikeOut = false;
  int charset = 0;
  QString face;
};

// An object that draws nothing must still fill a slot, or the indices of the objects created after
// it would shift.
struct Palette {};  // takes its slot; colours come from COLORREFs
struct Region {};   // likewise

using GdiObject = std::variant<std::monostate, QPen, QBrush, LogFont, Palette, Region>;  // monostate: a free slot

// The device context's state, what SaveDC keeps and RestoreDC brings back.
struct DcState {
  QPointF windowOrg, windowExt, viewportOrg, viewportExt;
  QPen pen{QColor(Qt::black), 0};
  QBrush brush{Qt::white};
  LogFont font;
  QColor textColor{Qt::black};
  QColor bkColor{Qt::white};
  bool opaqueBk = true;
  int textAlign = 0;
  Qt::FillRule fillRule = Qt::OddEvenFill;
  QPointF current;
  // Kept in device pixels, so a later change of window or viewport does not move a clip already
  // set.
  std::optional<QRegion> clip;  // device pixels; none = the whole picture
};

// Windows-1252 for 0x80..0x9F; the rest of ANSI text is Latin-1.
QString AnsiText(const uchar* s, int n) {
  static constexpr char16_t k80[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  QString out;
  out.reserve(n);
  for (int i = 0; i < n; ++i) {
    const uchar c = s[i];
    // Byte 0x80 takes k80[0], U+20AC, the euro sign; 0xE9 lies outside the table and becomes
    // U+00E9 directly.
    out.append(c >= 0x80 && c < 0xA0 ? QChar(k80[c - 0x80]) : QChar(c));
  }
  return out;
}

// A DIB (BITMAPINFO and bits) as a picture, through Qt's BMP reader with a
// file header put in front. ColorUsage 1 (palette indices) is not drawable
// without the palette: null.
QImage DibImage(Bytes dib, quint16 colorUsage) {
  // 12 bytes is the smallest header accepted below, so anything shorter cannot be a DIB.
  if (colorUsage != 0 || dib.n < 12) return {};
  const quint32 headerSize = dib.U32(0);
  quint32 bitCount, colors = 0, masks = 0, entry = 4;
  quint64 width, height;
  // The old core header has unsigned 16-bit sizes and colour entries of 3 bytes; the longer
  // headers have signed 32-bit sizes and entries of 4 bytes.
  if (headerSize == 12) {
    width = dib.U16(4);
    height = dib.U16(6);
    bitCount = dib.U16(10);
    entry = 3;
    if (bitCount <= 8) colors = 1u << bitCount;
  } else if (headerSize >= 40 && headerSize <= dib.n) {
    // A negative height marks rows stored top down, so only its magnitude counts here. Widening to
    // 64 bits first keeps the absolute value of the lowest 32-bit number representable.
    width = quint64(std::abs(qint64(dib.S32(4))));
    height = quint64(std::abs(qint64(dib.S32(8))));
    bitCount = dib.U16(14);
    const quint32 compression = dib.U32(16);
    colors = dib.U32(32);
    // A colour count of 0 stands for the full table of the depth, for example 256 entries at 8
    // bits.
    if (colors == 0 && bitCount <= 8) colors = 1u << bitCount;
    // Only with the 40-byte header do the channel masks follow as extra data; longer headers hold
    // them inside, so adding them there would count them twice.
    if (headerSize == 40 && compression == 3) masks = 12;  // BI_BITFIELDS
    if (headerSize == 40 && compression == 6) masks = 16;  // BI_ALPHABITFIELDS
  } else {
    return {};
  }
  if (colors > 256 && bitCount <= 8) return {};
  // Checked before Qt decodes, so that a few bytes of header cannot ask for a huge image.
  if (width * height > quint64(WmfPlayer::kMaxPixels)) return {};
  // Where the pixels start, counted from the file header of 14 bytes. A 40-byte header with 256
  // colours gives 14 + 40 + 1024 = 1078. The sum is 64 bits wide because the colour count comes
  // unchecked from the data at higher depths.
  const quint64 offBits = 14 + quint64(headerSize) + quint64(colors) * entry + masks;
  // offBits includes the 14 bytes of file header that dib.n does not, hence the same 14 on the
  // right.
  if (offBits > dib.n + 14) return {};
  QByteArray file;
  const quint64 fileSize = 14 + quint64(dib.n);
  if (fileSize > 0x7fffffff) return {};
  file.reserve(qsizetype(fileSize));
  auto put32 = [&file](quint32 v) {
    for (int i = 0; i < 4; ++i) file.append(char(v >> (8 * i) & 0xff));
  };
  file.append("BM", 2);
  put32(quint32(fileSize));
  put32(0);
  put32(quint32(offBits));
  file.append(reinterpret_cast<const char*>(dib.p), qsizetype(dib.n));
  return QImage::fromData(file, "BMP");
}

QPainter::CompositionMode RopMode(quint32 rop) {
  switch (rop) {
    case kSrcAnd: return QPainter::RasterOp_SourceAndDestination;
    case kSrcPaint: return QPainter::RasterOp_SourceOrDestination;
    case kSrcInvert: return QPainter::RasterOp_SourceXorDestination;
    case kNotSrcCopy: return QPainter::RasterOp_NotSource;
    // Plain copy lands here, and so does an operation without a case of its own.
    default: return QPainter::CompositionMode_SourceOver;
  }
}

// ------------------------------------------------------------ playback

class Player {
 public:
  Player(QPainter& painter, const QRectF& frame, const QRectF& target)
      : painter_(painter), frame_(frame), target_(target) {
    // Until the metafile says otherwise its window is the frame, mapped onto
    // the target; the viewport is in the frame's units.
    dc_.windowOrg = dc_.viewportOrg = frame.topLeft();
    dc_.windowExt = dc_.viewportExt = QPointF(frame.width(), frame.height());
  }

  // Plays records from offset first until the end record, a malformed length or the end of the
  // data. The save and restore around the loop give the caller back its painter with its own clip,
  // pen and transform.
  WmfPlayer::Playback Run(Bytes all, size_t first) {
    painter_.save();
    size_t pos = first;
    while (pos + kRecordHead <= all.n) {
      const quint64 words = all.U32(pos);
      const quint16 function = all.U16(pos + 4);
      if (function == kEof) break;
      const quint64 bytes = words * 2;
      // A length under 3 words cannot hold the record head: 0 would keep the loop in place, and 1
      // or 2 would make the parameter length below wrap. The room left is found by subtraction,
      // which cannot wrap because pos is within the data.
      if (words < 3 || bytes > all.n - pos) {
        result_.cut = true;
        break;
      }
      if (Handle(function, Bytes{all.p + pos + kRecordHead, size_t(bytes) - kRecordHead}))
        ++result_.played;
      else
        ++result_.skipped;
      // Steps by the stored length, not by what Handle read, so an unknown record or one with
      // extra parameters does not throw the walk off.
      pos += size_t(bytes);
    }
    painter_.restore();
    return result_;
  }

 private:
  // Logical to device: D = (L - window org) * viewport ext / window ext +
  // viewport org, in frame units, then the frame onto the target.
  QTransform Mapping() const {
    const double kx = target_.width() / frame_.width(), ky = target_.height() / frame_.height();
    // With a frame of 1000 by 500, a target of 200 by 100 and a window extent of 2000 by 1000, kx
    // is 0.2 and sx is 1000 / 2000 * 0.2 = 0.1, so logical x 2000 lands at 200. The extents keep
    // their signs, and a negative scale mirrors the axis.
    const double sx = dc_.viewportExt.x() / dc_.windowExt.x() * kx;
    const double sy = dc_.viewportExt.y() / dc_.windowExt.y() * ky;
    const double dx =
        target_.left() + (dc_.viewportOrg.x() - dc_.windowOrg.x() * dc_.viewportExt.x() / dc_.windowExt.x() - frame_.left()) * kx;
    const double dy =
        target_.top() + (dc_.viewportOrg.y() - dc_.windowOrg.y() * dc_.viewportExt.y() / dc_.windowExt.y() - frame_.top()) * ky;
    return QTransform(sx, 0, 0, sy, dx, dy);
  }

  // The painter set up for a drawing record: clip and mapping.
  void Prepare() {
    // The clip region is in device pixels, while Qt reads a clip in the current coordinates, so
    // the transform has to be cleared before the clip is set and the mapping put in after it.
    painter_.resetTransform();
    if (dc_.clip)
      painter_.setClipRegion(*dc_.clip);
    else
      painter_.setClipping(false);
    painter_.setTransform(Mapping());
    // Undoes the raster operation a previous Bitmap call may have left on the painter.
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.setBackgroundMode(dc_.opaqueBk ? Qt::OpaqueMode : Qt::TransparentMode);
    painter_.setBackground(dc_.bkColor);
  }

  // Runs draw at once, between setting the painter up and returning, so callers may let it capture
  // their locals by reference.
  void Shape(const std::function<void()>& draw, bool filled) {
    Prepare();
    painter_.setPen(dc_.pen);
    painter_.setBrush(filled ? dc_.brush : QBrush(Qt::NoBrush));
    draw();
  }

  static QPointF At(const Bytes& p, size_t at) { return QPointF(p.S16(at + 2), p.S16(at)); }  // y then x
  // Left, top, right, bottom stored in reverse order from `at`.
  static QRectF ReversedRect(const Bytes& p, size_t at) {
    // The words are bottom, right, top, left. Normalizing gives a positive size even when the
    // record or a mirrored window names the corners the other way round.
    return QRectF(QPointF(p.S16(at + 6), p.S16(at + 4)), QPointF(p.S16(at + 2), p.S16(at))).normalized();
  }
  // Points of a list are stored x then y, unlike the single points At reads. The caller must have
  // checked that all count points lie within the record, as reads past the end would give zeros.
  static QPolygonF Points(const Bytes& p, size_t at, int count) {
    QPolygonF poly;
    poly.reserve(count);
    for (int i = 0; i < count; ++i) poly << QPointF(p.S16(at + 4 * size_t(i)), p.S16(at + 4 * size_t(i) + 2));
    return poly;
  }

  // ---------------------------------------------------------- objects

  void AddObject(GdiObject object) {
    // A new object takes the lowest free slot: later SelectObject and
    // DeleteObject records name it by that index.
    if (!free_.empty()) {
      // With slots 1 and 3 free, the next object goes to 1, because free_ hands out its smallest
      // number first.
      const int slot = free_.top();
      free_.pop();
      objects_[size_t(slot)] = std::move(object);
    } else if (objects_.size() < 0xFFFF) {
      objects_.push_back(std::move(object));
    }
  }

  static QPen MakePen(quint16 style, int width, const QColor& color) {
    QPen pen(color, width);  // width 0: one pixel whatever the mapping
    // Line style, cap and join sit in separate bits of one word: 0x2101 is a dashed line with
    // square caps and mitred joins.
    switch (style & 0x0F) {
      case 1: pen.setStyle(Qt::DashLine); break;
      case 2: pen.setStyle(Qt::DotLine); break;
      case 3: pen.setStyle(Qt::DashDotLine); break;
      case 4: pen.setStyle(Qt::DashDotDotLine); break;
      case 5: pen.setStyle(Qt::NoPen); break;
      default: pen.setStyle(Qt::SolidLine); break;
    }
    switch (style & 0x0F00) {
      case 0x0100: pen.setCapStyle(Qt::SquareCap); break;
      case 0x0200: pen.setCapStyle(Qt::FlatCap); break;
      default: pen.setCapStyle(Qt::RoundCap); break;
    }
    switch (style & 0xF000) {
      case 0x1000: pen.setJoinStyle(Qt::BevelJoin); break;
      case 0x2000: pen.setJoinStyle(Qt::MiterJoin); break;
      default: pen.setJoinStyle(Qt::RoundJoin); break;
    }
    return pen;
  }

  static QBrush MakeBrush(quint16 style, const QColor& color, quint16 hatch) {
    static constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                  Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    if (style == 1) return QBrush(Qt::NoBrush);
    // A hatch number outside the table falls back to a solid fill in the same colour.
    if (style == 2) return QBrush(color, hatch < 6 ? kHatches[hatch] : Qt::SolidPattern);
    return QBrush(color);
  }

  // The stored type decides which part of the context changes. The object is copied, so deleting
  // its slot afterwards leaves the selected pen, brush or font in use. Palettes, regions, free
  // slots and unknown indices change nothing.
  void Select(quint16 index) {
    if (index >= objects_.size()) return;
    const GdiObject& o = objects_[index];
    if (const auto* pen = std::get_if<QPen>(&o)) dc_.pen = *pen;
    if (const auto* brush = std::get_if<QBrush>(&o)) dc_.brush = *brush;
    if (const auto* font = std::get_if<LogFont>(&o)) dc_.font = *font;
  }

  void Delete(quint16 index) {
    // A slot that is already free must not be pushed again: it would be handed out twice, and the
    // second object would overwrite the first.
    if (index >= objects_.size() || std::holds_alternative<std::monostate>(Slot(index))) return;
    // The slot is emptied, not erased, so the objects after it keep their indices.
    objects_[index] = Empty();
    free_.push(index);
  }

  // ---------------------------------------------------------- text

  QFont DeviceFont(double scaleY) const {
    const LogFont& lf = dc_.font;
    QFont font(lf.face.isEmpty() ? QStringLiteral("Sans Serif") : lf.face);
    font.setItalic(lf.italic);
    font.setUnderline(lf.underline);
    font.setStrikeOut(lf.strikeOut);
    // Weight 0 means the default and becomes 400; the clamp keeps other values within the range
    // QFont accepts.
    font.setWeight(QFont::Weight(std::clamp(lf.weight == 0 ? 400 : lf.weight, 1, 1000)));
    const double h = lf.height == 0 ? 16.0 : std::abs(lf.height * scaleY);
    font.setPixelSize(std::max(1, int(std::lround(h))));
    if (lf.height > 0) {
      // A positive height is the whole cell, ascent and descent.
      const QFontMetricsF m(font);
      const double cell = m.ascent() + m.descent();
      // Scales the size by wanted over measured cell height. With h = 20 and a measured cell of
      // 24, 20 * 20 / 24 rounds to 17 pixels, whose cell is close to 20.
      if (cell > 0) font.setPixelSize(std::max(1, int(std::lround(h * h / cell))));
    }
    return font;
  }

  // Text at a logical point, aligned as SetTextAlign says; dx: the
  // advance of each character in logical units, when the record gives them.
  // opaque: a logical rectangle filled first; clip: one the text is cut to.
  void Text(QPointF at, const QString& text, const std::vector<int>& dx, const QRectF* opaque, const QRectF* clip) {
    // Sets clip and mapping, which the opaque rectangle needs because it is in logical units. The
    // mapping is taken off again further down, before the glyphs are drawn.
    Prepare();
    const QTransform map = Mapping();
    const bool updateCp = dc_.textAlign & kTaUpdateCp;
    // In this mode the current position replaces the point given by the record.
    if (updateCp) at = dc_.current;
    if (opaque) painter_.fillRect(*opaque, dc_.bkColor);

    // Text is drawn in device pixels, never mirrored by the mapping.
    const double sx = std::abs(map.m11()), sy = std::abs(map.m22());
    const QFont font = DeviceFont(sy);
    const QFontMetricsF metrics(font);
    std::vector<double> advances;
    double width = 0;
    for (int i = 0; i < text.size(); ++i) {
      // Advances from the record are logical and get scaled; those from the font metrics are
      // already device pixels. Characters beyond the end of dx use the font's own advance.
      const double a = size_t(i) < dx.size() ? dx[size_t(i)] * sx : metrics.horizontalAdvance(text.at(i));
      advances.push_back(a);
      width += a;
    }
    const QPointF ref = map.map(at);
    double x = 0, y = 0;  // of the baseline start, relative to ref, before rotation
    switch (dc_.textAlign & kTaHorizontal) {
      case kTaRight: x = -width; break;
      case kTaCenter: x = -width / 2; break;
      default: break;
    }
    // drawText wants the baseline, so a reference point at the top moves down by the ascent and
    // one at the bottom moves up by the descent.
    switch (dc_.textAlign & kTaVertical) {
      case kTaBaseline: break;
      case kTaBottom: y = -metrics.descent(); break;
      default: y = metrics.ascent(); break;
    }
    painter_.resetTransform();
    // The transform is already reset, so the rectangle is mapped by hand. It narrows the context's
    // clip when there is one; without one there is nothing to intersect and it becomes the clip.
    if (clip) painter_.setClipRect(map.mapRect(*clip), painter_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    painter_.translate(ref);
    // Escapement counts anticlockwise while Qt turns clockwise for positive angles, hence the
    // minus: 900 becomes -90 degrees and the text runs upwards. Done after the move to ref, so the
    // text turns about its reference point.
    if (dc_.font.escapement != 0) painter_.rotate(-dc_.font.escapement / 10.0);
    painter_.setFont(font);
    painter_.setPen(dc_.textColor);
    // Drawn in the rotated coordinates, so the background turns with the text.
    if (dc_.opaqueBk) painter_.fillRect(QRectF(x, y - metrics.ascent(), width, metrics.height()), dc_.bkColor);
    double cx = x;
    // Drawn one character at a time, since a single call for the whole string would use the font's
    // spacing instead of the advances.
    for (int i = 0; i < text.size(); ++i) {
      painter_.drawText(QPointF(cx, y), QString(text.at(i)));
      cx += advances[size_t(i)];
    }
    // The width is in device pixels, so dividing by sx brings it back to the logical units of the
    // current position.
    if (updateCp) dc_.current.rx() += (dc_.textAlign & kTaHorizontal) == kTaRight ? -width / sx : width / sx;
  }

  // ---------------------------------------------------------- arcs

  enum class ArcKind { Arc, Pie, Chord };

  // Arc, Pie and Chord: from the start radial anticlockwise (as seen) to
  // the end radial, each radial a point on a line from the centre.
  void ArcShape(const Bytes& p, ArcKind kind) {
    // The record holds the end point first, then the start point, then the box, each with y before
    // x.
    const QPointF end = At(p, 0), start = At(p, 4);
    const QRectF box = ReversedRect(p, 8);
    // A flat box would make the angle computation divide by zero.
    if (box.width() <= 0 || box.height() <= 0) return;
    const QPointF c = box.center();
    const double rx = box.width() / 2, ry = box.height() / 2;
    // Qt's angles are those of the ellipse's parameter, anticlockwise with y
    // down; a mapping that mirrors one axis turns the direction round.
    auto angle = [&](QPointF q) { return std::atan2(-(q.y() - c.y()) / ry, (q.x() - c.x()) / rx) * 180 / M_PI; };
    const double a0 = angle(start), a1 = angle(end);
    const QTransform map = Mapping();
    const bool mirrored = map.m11() * map.m22() < 0;
    // Adding 720 keeps the dividend positive, since atan2 angles differ by at most 360. From 170
    // to -170 gives -340 + 720 = 380, and so a span of 20. On a mirrored mapping the same ends
    // give 340 + 720 = 1060, and so -340.
    double span = mirrored ? -std::fmod(a0 - a1 + 720, 360) : std::fmod(a1 - a0 + 720, 360);
    // Both radials at the same angle mean the whole ellipse, not an empty arc.
    if (span == 0) span = mirrored ? -360 : 360;
    QPainterPath path;
    if (kind == ArcKind::Pie) {
      path.moveTo(c);
      // After the move to the centre, arcTo first draws the line to the start of the arc; closing
      // the path adds the other radius.
      path.arcTo(box, a0, span);
      path.closeSubpath();
    } else {
      path.arcMoveTo(box, a0);
      path.arcTo(box, a0, span);
      if (kind == ArcKind::Chord) path.closeSubpath();
    }
    Shape([&] { painter_.drawPath(path); }, kind != ArcKind::Arc);
  }

  // ---------------------------------------------------------- bitmaps

  void Bitmap(const QImage& image, QRectF dst, QRectF src, quint32 rop) {
    // The source size is a divisor below, so an empty source is dropped here.
    if (image.isNull() || src.width() == 0 || src.height() == 0) return;
    Prepare();
    painter_.setCompositionMode(RopMode(rop));
    // Source and target may be mirrored by negative sizes.
    QTransform t;
    t.translate(dst.x(), dst.y());
    t.scale(dst.width() / src.width(), dst.height() / src.height());
    // Qt applies the last call first: a source point is moved to the origin, scaled, then moved to
    // the target. From (0, 0, 100, 50) to (10, 20, 200, 100), pixel (50, 25) lands at (110, 70). A
    // negative width or height gives a negative scale and so the mirroring.
    t.translate(-src.x(), -src.y());
    painter_.setTransform(t * Mapping());
    painter_.drawImage(src.normalized(), image, src.normalized());
  }

  // Draws the operations that take no source. Any other code leaves the picture as it is.
  void Fill(const QRectF& r, quint32 rop) {
    QBrush brush;
    if (rop == kPatCopy)
      brush = dc_.brush;
    else if (rop == kBlackness)
      brush = QBrush(Qt::black);
    else if (rop == kWhiteness)
      brush = QBrush(Qt::white);
    else
      return;
    Prepare();
    painter_.fillRect(r.normalized(), brush);
  }

  // StretchDIB / DIBStretchBlt / DIBBitBlt / SetDIBitsToDevice. A DIB's
  // source rectangle counts from its bottom row when it is stored bottom up
  // (StretchDIB, SetDIBitsToDevice), from the top for the blits, which read a
  // memory DC.
  static QRectF DibSource(const QImage& image, Bytes dib, double x, double y, double w, double h, bool fromBottom) {
    // The core header has no sign for its height and is bottom up by definition; in the longer
    // headers a positive height says so.
    const bool bottomUp = dib.U32(0) == 12 ? true : dib.S32(8) > 0;
    // Turns a distance from the bottom row into one from the top, as the QImage has it: in an
    // image 100 rows high, y = 10 with h = 30 becomes 100 - 10 - 30 = 60.
    if (fromBottom && bottomUp) y = image.height() - y - h;
    return QRectF(x, y, w, h);
  }

  // ---------------------------------------------------------- records

  bool Handle(quint16 function, const Bytes& p) {
    auto need = [&](size_t bytes) { return p.n >= bytes; };
    switch (function) {
      case kSaveDC:
        // Bounds the memory that a run of SaveDC records can take.
        if (saved_.size() >= 4096) return false;
        saved_.push_back(dc_);
        return true;
      case kRestoreDC: {
        if (!need(2)) return false;
        const int n = p.S16(0);
        const size_t depth = saved_.size();
        size_t keep;  // states left on the stack once dc_ is taken from the top
        // A negative number counts back from the newest state, a positive one from the oldest.
        // With three states saved, -1 leaves keep = 2 and restores the newest; 1 leaves keep = 0
        // and restores the first, dropping the later ones too.
        if (n < 0 && size_t(-n) <= depth)
          keep = depth - size_t(-n);
        else if (n > 0 && size_t(n) <= depth)
          keep = size_t(n) - 1;
        else
          return false;
        dc_ = saved_[keep];
        saved_.resize(keep);
        return true;
      }
      case kSetWindowOrg:
        if (!need(4)) return false;
        dc_.windowOrg = At(p, 0);
        return true;
      case kSetWindowExt:
        // Mapping divides by the window extent, so a zero is refused and the previous extent
        // stays.
        if (!need(4) || p.S16(0) == 0 || p.S16(2) == 0) return false;
        dc_.windowExt = At(p, 0);
        return true;
      case kSetViewportOrg:
        if (!need(4)) return false;
        dc_.viewportOrg = At(p, 0);
        return true;
      case kSetViewportExt:
        // A zero here would make the scale 0, by which Text divides.
        if (!need(4) || p.S16(0) == 0 || p.S16(2) == 0) return false;
        dc_.viewportExt = At(p, 0);
        return true;
      case kOffsetWindowOrg:
        if (!need(4)) return false;
        dc_.windowOrg += At(p, 0);
        return true;
      case kOffsetViewportOrg:
        if (!need(4)) return false;
        dc_.viewportOrg += At(p, 0);
        return true;
      case kScaleWindowExt:
      case kScaleViewportExt: {
        // yDenom, yNum, xDenom, xNum
        if (!need(8) || p.S16(0) == 0 || p.S16(4) == 0 || p.S16(2) == 0 || p.S16(6) == 0) return false;
        QPointF& ext = function == kScaleWindowExt ? dc_.windowExt : dc_.viewportExt;
        // The current extent times numerator over denominator: 1000 with 1 over 2 becomes 500.
        // Repeated records add up.
        ext = QPointF(ext.x() * p.S16(6) / p.S16(4), ext.y() * p.S16(2) / p.S16(0));
        return true;
      }
      case kSetBkMode:
        if (!need(2)) return false;
        dc_.opaqueBk = p.U16(0) == 2;
        return true;
      case kSetBkColor:
        if (!need(4)) return false;
        dc_.bkColor = p.Color(0);
        return true;
      case kSetTextColor:
        if (!need(4)) return false;
        dc_.textColor = p.Color(0);
        return true;
      case kSetTextAlign:
        if (!need(2)) return false;
        dc_.textAlign = p.U16(0);
        return true;
      case kSetPolyFillMode:
        if (!need(2)) return false;
        dc_.fillRule = p.U16(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
        return true;
      case kSetMapMode:
      case kSetRop2:
      case kSetStretchBltMode:
      case kRealizePalette:
        return true;  // the mapping is always the window's; the rest is for palettes and old screens

      case kCreatePenIndirect:
        if (!need(10)) return false;
        AddObject(MakePen(p.U16(0), p.S16(2), p.Color(6)));
        return true;
      case kCreateBrushIndirect:
        if (!need(8)) return false;
        AddObject(MakeBrush(p.U16(0), p.Color(2), p.U16(6)));
        return true;
      case kCreateFontIndirect: {
        if (!need(18)) return false;
        LogFont f;
        f.height = p.S16(0);
        f.escapement = p.S16(4);
        f.weight = p.S16(8);
        f.italic = p.p[10] != 0;
        f.underline = p.p[11] != 0;
        f.strikeOut = p.p[12] != 0;
        f.charset = p.p[13];
        // The name follows 18 bytes of fixed fields and ends at its first zero byte, after 32
        // bytes or with the record, whichever comes first, so it needs no terminator.
        const size_t faceLen = std::min<size_t>(p.n - 18, 32);
        const auto* face = p.p + 18;
        f.face = AnsiText(face, int(std::find(face, face + faceLen, 0) - face));
        AddObject(f);
        return true;
      }
      case kDibCreatePatternBrush: {
        if (!need(4)) return false;
        const QImage tile = p.U16(0) == 5 ? DibImage(p.From(4), p.U16(2)) : QImage();
        // A tile that cannot be decoded is replaced by a black brush: the record counts as
        // skipped, but its slot is filled and later indices stay right.
        AddObject(tile.isNull() ? QBrush(Qt::black) : QBrush(tile));
        return !tile.isNull();
      }
      case kCreatePatternBrush:
        AddObject(QBrush(Qt::black));
        return false;
      case kCreatePalette:
        AddObject(Palette{});
        return true;
      case kCreateRegion:
        // Takes a slot although regions are not drawn, for the same numbering.
        AddObject(Region{});
        return false;
      case kSelectObject:
        if (!need(2)) return false;
        Select(p.U16(0));
        return true;
      case kDeleteObject:
        if (!need(2)) return false;
        Delete(p.U16(0));
        return true;

      case kIntersectClipRect:
      case kExcludeClipRect: {
        if (!need(8)) return false;
        // Mapped with the window and viewport in force now, then rounded outwards to whole pixels.
        const QRect r = Mapping().mapRect(ReversedRect(p, 0)).toAlignedRect();
        const QRegion all(target_.toAlignedRect());
        // Without a clip the whole target is the starting region, so that excluding a rectangle
        // has something to cut from.
        const QRegion now = dc_.clip ? *dc_.clip : all;
        dc_.clip = function == kIntersectClipRect ? now.intersected(r) : now.subtracted(r);
        return true;
      }
      case kSelectClipRegion:
        // Only the null region is ours to take: it removes the clip.
        if (!need(2)) return false;
        if (p.U16(0) != 0) return false;
        dc_.clip.reset();
        return true;

      case kMoveTo:
        if (!need(4)) return false;
        dc_.current = At(p, 0);
        return true;
      case kLineTo: {
        if (!need(4)) return false;
        const QPointF to = At(p, 0), from = dc_.current;
        Shape([&] { painter_.drawLine(from, to); }, false);
        // The next LineTo starts where this one ended.
        dc_.current = to;
        return true;
      }
      case kPolyline:
      case kPolygon: {
        if (!need(2)) return false;
        const int count = p.U16(0);
        // The length is checked against the count before any point is read; one point alone makes
        // no line.
        if (!need(2 + 4 * size_t(count)) || count < 2) return false;
        const QPolygonF poly = Points(p, 2, count);
        if (function == kPolyline)
          Shape([&] { painter_.drawPolyline(poly); }, false);
        else
          Shape([&] { painter_.drawPolygon(poly, dc_.fillRule); }, true);
        return true;
      }
      case kPolyPolygon: {
        if (!need(2)) return false;
        const size_t polygons = p.U16(0);
        // The point counts come first as a table, and all the points follow it. Both parts are
        // measured against the record before a point is read.
        if (!need(2 + 2 * polygons)) return false;
        size_t total = 0;
        for (size_t i = 0; i < polygons; ++i) total += p.U16(2 + 2 * i);
        const size_t at = 2 + 2 * polygons;
        if (!need(at + 4 * total)) return false;
        // All polygons go into one path, so the fill rule works across them and an inner polygon
        // can cut a hole in an outer one.
        QPainterPath path;
        path.setFillRule(dc_.fillRule);
        size_t k = 0;
        for (size_t i = 0; i < polygons; ++i) {
          const int n = p.U16(2 + 2 * i);
          QPolygonF poly = Points(p, at + 4 * k, n);
          // Moves on before the short polygon is passed over, so the polygons after it still start
          // at their own points.
          k += size_t(n);
          if (n < 2) continue;
          // addPolygon leaves the outline open, so the first point is repeated to have the pen
          // draw the last edge.
          poly << poly.first();
          path.addPolygon(poly);
        }
        Shape([&] { painter_.drawPath(path); }, true);
        return true;
      }
      case kRectangle: {
        if (!need(8)) return false;
        const QRectF r = ReversedRect(p, 0);
        Shape([&] { painter_.drawRect(r); }, true);
        return true;
      }
      case kRoundRect: {
        if (!need(12)) return false;
        // The record gives the full width and height of the corner ellipse, while drawRoundedRect
        // wants radii, hence the halves.
        const double h = std::abs(p.S16(0)), w = std::abs(p.S16(2));
        const QRectF r = ReversedRect(p, 4);
        Shape([&] { painter_.drawRoundedRect(r, w / 2, h / 2); }, true);
        return true;
      }
      case kEllipse: {
        if (!need(8)) return false;
        const QRectF r = ReversedRect(p, 0);
        Shape([&] { painter_.drawEllipse(r); }, true);
        return true;
      }
      case kArc:
      case kPie:
      case kChord:
        if (!need(16)) return false;
        ArcShape(p, function == kArc ? ArcKind::Arc : function == kPie ? ArcKind::Pie : ArcKind::Chord);
        return true;
      case kSetPixel: {
        if (!need(8)) return false;
        const QPointF at = Mapping().map(At(p, 4));
        Prepare();
        // The point is already mapped; without the transform the square stays one device pixel at
        // any scale.
        painter_.resetTransform();
        painter_.fillRect(QRectF(at, QSizeF(1, 1)), p.Color(0));
        return true;
      }

      case kTextOut: {
        if (!need(2)) return false;
        const int len = p.S16(0);
        // Text is padded to whole words: 5 characters take 6 bytes, so the position starts at
        // offset 8 and the record needs 12 bytes.
        const size_t padded = (size_t(std::max(len, 0)) + 1) & ~size_t(1);
        if (len <= 0 || !need(2 + padded + 4)) return false;
        const QString text = AnsiText(p.p + 2, len);
        // An empty list of advances makes Text take them from the font.
        Text(At(p, 2 + padded), text, {}, nullptr, nullptr);
        return true;
      }
      case kExtTextOut: {
        if (!need(8)) return false;
        const QPointF at = At(p, 0);
        const int len = p.S16(4);
        const int options = p.U16(6);
        size_t pos = 8;
        std::optional<QRectF> rect;
        if (options & (kEtoOpaque | kEtoClipped)) {
          if (!need(16)) return false;
          // This rectangle is stored left, top, right, bottom, so ReversedRect does not fit. It is
          // present only with one of the two flags and pushes the text from offset 8 to 16.
          rect = QRectF(QPointF(p.S16(8), p.S16(10)), QPointF(p.S16(12), p.S16(14))).normalized();
          pos = 16;
        }
        // A length of 0 passes, unlike in TextOut: such a record can serve just to fill its
        // rectangle.
        if (len < 0 || !need(pos + size_t(len)) || (options & kEtoGlyphIndex)) {
          // Glyph indices name glyphs of a font we do not have; the
          // rectangle still belongs to the picture.
          if (rect && (options & kEtoOpaque)) FillOpaque(*rect);
          return false;
        }
        const QString text = AnsiText(p.p + pos, len);
        pos += (size_t(len) + 1) & ~size_t(1);
        std::vector<int> dx;
        // The advances are optional. With 3 characters and no rectangle, the text takes bytes 8 to
        // 10, the padding moves pos to 12, and the list is there only if the record has 18 bytes.
        if (need(pos + 2 * size_t(len)))
          for (int i = 0; i < len; ++i) dx.push_back(p.S16(pos + 2 * size_t(i)));
        Text(at, text, dx, rect && (options & kEtoOpaque) ? &*rect : nullptr,
             rect && (options & kEtoClipped) ? &*rect : nullptr);
        return true;
      }

      case kPatBlt: {
        if (!need(12)) return false;
        // After the operation come height, width, y and x, so the fields are read back to front.
        Fill(QRectF(p.S16(10), p.S16(8), p.S16(6), p.S16(4)), p.U32(0));
        return true;
      }
      case kStretchDib: {
        // rop, usage, srcH, srcW, ySrc, xSrc, dstH, dstW, yDst, xDst, DIB
        if (!need(22)) return false;
        const Bytes dib = p.From(22);
        const QImage image = DibImage(dib, p.U16(4));
        if (image.isNull()) return false;
        Bitmap(image, QRectF(p.S16(20), p.S16(18), p.S16(16), p.S16(14)),
               DibSource(image, dib, p.S16(12), p.S16(10), p.S16(8), p.S16(6), true), p.U32(0));
        return true;
      }
      case kDibStretchBlt: {
        // The exact length tells the two forms apart: with a bitmap there are 20 bytes and at
        // least a 12-byte DIB header after them, so never 22. The reserved word shifts the target
        // fields by 2 bytes.
        if (p.n == 22) {  // no bitmap: rop, srcH, srcW, ySrc, xSrc, reserved, dstH, dstW, yDst, xDst
          Fill(QRectF(p.S16(20), p.S16(18), p.S16(16), p.S16(14)), p.U32(0));
          return true;
        }
        // rop, srcH, srcW, ySrc, xSrc, dstH, dstW, yDst, xDst, DIB
        if (!need(20)) return false;
        const Bytes dib = p.From(20);
        // This record has no usage field, so the colours are taken as RGB.
        const QImage image = DibImage(dib, 0);
        if (image.isNull()) return false;
        Bitmap(image, QRectF(p.S16(18), p.S16(16), p.S16(14), p.S16(12)),
               DibSource(image, dib, p.S16(10), p.S16(8), p.S16(6), p.S16(4), false), p.U32(0));
        return true;
      }
      case kDibBitBlt: {
        // As above, the length decides: the form with a bitmap has at least 16 + 12 bytes.
        if (p.n == 18) {  // no bitmap: rop, ySrc, xSrc, reserved, h, w, yDst, xDst
          Fill(QRectF(p.S16(16), p.S16(14), p.S16(12), p.S16(10)), p.U32(0));
          return true;
        }
        // rop, ySrc, xSrc, h, w, yDst, xDst, DIB
        if (!need(16)) return false;
        const Bytes dib = p.From(16);
        const QImage image = DibImage(dib, 0);
        if (image.isNull()) return false;
        // One size serves both source and target, as this record does not stretch in logical
        // units.
        const double w = p.S16(10), h = p.S16(8);
        Bitmap(image, QRectF(p.S16(14), p.S16(12), w, h), DibSource(image, dib, p.S16(6), p.S16(4), w, h, false),
               p.U32(0));
        return true;
      }
      case kSetDibToDev: {
        // usage, scanCount, startScan, yDib, xDib, h, w, yDst, xDst, DIB
        if (!need(18)) return false;
        const Bytes dib = p.From(18);
        const QImage image = DibImage(dib, p.U16(0));
        if (image.isNull()) return false;
        const double w = p.S16(12), h = p.S16(10);
        Bitmap(image, QRectF(p.S16(16), p.S16(14), w, h), DibSource(image, dib, p.S16(8), p.S16(6), w, h, true),
               kSrcCopy);
        return true;
      }
      default:
        return false;
    }
  }

  // Fills a logical rectangle with the background colour, for text records whose characters cannot
  // be drawn.
  void FillOpaque(const QRectF& r) {
    Prepare();
    painter_.fillRect(r, dc_.bkColor);
  }

  using Empty = std::monostate;
  const GdiObject& Slot(size_t i) const { return objects_[i]; }

  QPainter& painter_;
  QRectF frame_, target_;
  DcState dc_;
  std::vector<DcState> saved_;
  // The position in this vector is the number by which records name an object.
  std::vector<GdiObject> objects_;
  // Ordered with std::greater so that top() is the lowest free slot; a default queue would give
  // the highest.
  std::priority_queue<int, std::vector<int>, std::greater<int>> free_;
  WmfPlayer::Playback result_;
};

}  // namespace

// ------------------------------------------------------------ WmfPlayer

bool WmfPlayer::Open(const unsigned char* data, size_t size) {
  data_ = data;
  dataSize_ = size;
  error_.clear();
  const Bytes all{data, size};
  size_t header = 0;
  bool placeable = false;
  if (all.U32(0) == kPlaceableKey) {
    placeable = true;
    header = kPlaceableSize;
  }
  if (size < header + kHeaderSize) {
    error_ = QStringLiteral("Not a Windows metafile");
    return false;
  }
  const quint16 type = all.U16(header), headerWords = all.U16(header + 2);
  // The header states its own length in words, so 18 bytes must read as 9.
  if ((type != 1 && type != 2) || headerWords != kHeaderSize / 2) {
    error_ = QStringLiteral("Not a Windows metafile");
    return false;
  }
  firstRecord_ = header + kHeaderSize;

  double width = 0, height = 0;
  if (placeable) {
    const double left = all.S16(6), top = all.S16(8), right = all.S16(10), bottom = all.S16(12);
    const int inch = all.U16(14);
    if (inch == 0) {
      error_ = QStringLiteral("Metafile header gives 0 units per inch");
      return false;
    }
    // The frame keeps the sign of its sides for the mapping, while the picture size uses their
    // absolute values. A side as long as inch comes out kDotsPerInch pixels long.
    frame_ = QRectF(left, top, right - left, bottom - top);
    width = std::abs(right - left) * kDotsPerInch / inch;
    height = std::abs(bottom - top) * kDotsPerInch / inch;
  } else {
    // The window the metafile sets up first, one logical unit a pixel.
    std::optional<QPointF> org, ext;
    // Walks the records with the same length checks as Run and stops at the first usable extent,
    // so an origin counts only if it comes before that extent.
    for (size_t pos = firstRecord_; pos + kRecordHead <= size && !ext;) {
      const quint64 bytes = quint64(all.U32(pos)) * 2;
      const quint16 function = all.U16(pos + 4);
      if (function == kEof || bytes < kRecordHead || bytes > size - pos) break;
      const Bytes p{data + pos + kRecordHead, size_t(bytes) - kRecordHead};
      if (function == kSetWindowOrg && p.n >= 4 && !org) org = QPointF(p.S16(2), p.S16(0));
      if (function == kSetWindowExt && p.n >= 4 && p.S16(0) != 0 && p.S16(2) != 0) ext = QPointF(p.S16(2), p.S16(0));
      pos += size_t(bytes);
    }
    if (!ext) {
      error_ = QStringLiteral("Metafile gives no size: no placeable header and no window extent");
      return false;
    }
    // Without an origin record the window starts at (0, 0).
    const QPointF o = org.value_or(QPointF());
    frame_ = QRectF(o.x(), o.y(), ext->x(), ext->y());
    width = std::abs(ext->x());
    height = std::abs(ext->y());
  }
  if (std::lround(width) < 1 || std::lround(height) < 1 || frame_.width() == 0 || frame_.height() == 0) {
    error_ = QStringLiteral("Metafile picture is empty");
    return false;
  }
  // Takes the strictest of three limits and never enlarges, because of the 1.0. The area shrinks
  // with the square of the scale, hence the root: four times too many pixels give 0.5.
  const double scale =
      std::min({1.0, kMaxSide / std::max(width, height), std::sqrt(double(kMaxPixels) / (width * height))});
  // Holds each side at 1 pixel or more, as the short side of a very thin picture could round to 0
  // once scaled.
  size_ = QSize(std::max(1, int(std::lround(width * scale))), std::max(1, int(std::lround(height * scale))));
  return true;
}

// Starts a fresh Player each time, so no objects or context state carry over from an earlier
// playback.
WmfPlayer::Playback WmfPlayer::Play(QPainter& painter, const QRectF& target) const {
  Player player(painter, frame_, target);
  return player.Run(Bytes{data_, dataSize_}, firstRecord_);
}

WmfRender RenderWmf(const unsigned char* data, size_t size) {
  WmfRender out;
  WmfPlayer player;
  if (!player.Open(data, size)) {
    out.error = player.Error();
    return out;
  }
  out.image = QImage(player.Size(), QImage::Format_ARGB32_Premultiplied);
  // A size within the limits may still fail to allocate, which QImage reports as a null image.
  if (out.image.isNull()) {
    out.error = QStringLiteral("Metafile picture too large");
    return out;
  }
  // A new QImage has undefined pixels, so what the metafile leaves unpainted must be made
  // transparent first.
  out.image.fill(Qt::transparent);
  QPainter painter(&out.image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  out.playback = player.Play(painter, QRectF(QPointF(0, 0), QSizeF(player.Size())));
  return out;
}

}  // namespace kelp::gui
