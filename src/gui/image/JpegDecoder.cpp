#include "image/JpegDecoder.h"

#include <sys/mman.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace kelp::gui {

namespace {

// More pixels than this is refused rather than trusted to an allocation
// that overcommit would let succeed and the kernel later kill us for.
constexpr quint64 kMaxPixels = quint64(1) << 28;
// A progressive file takes ~10 scans; thousands of tiny ones are a way to
// make a small file decode for minutes.
constexpr int kMaxScans = 500;
constexpr int kRowsPerRead = 16;

// libjpeg reports a fatal error by calling error_exit, whose default ends the
// process; ours jumps back into DecodeRun. Warnings and trace messages go
// nowhere but the first warning is kept.
struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  char warning[JMSG_LENGTH_MAX];
  bool tooManyScans;
};

void ErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

void EmitMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;  // trace messages
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  if (cinfo->err->num_warnings++ == 0) (*cinfo->err->format_message)(cinfo, err->warning);
}

void OutputMessage(j_common_ptr) {}

void Progress(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number <= kMaxScans) return;
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  err->tooManyScans = true;
  std::longjmp(err->jump, 1);
}

// Everything libjpeg touches lives here, outside DecodeRun's frame: a jump
// back into DecodeRun then skips no destructor and leaves no local in an
// undefined state.
struct DecodeJob {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  jpeg_progress_mgr progress;
  const unsigned char* data;
  size_t size;
  QImage image;
  int orientation;
  bool tooLarge;
  JDIMENSION width, height;  // as the header gives them
  uchar* bits;
  qsizetype stride;
};

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr J_COLOR_SPACE kRgb32Order = JCS_EXT_BGRA;
#else
constexpr J_COLOR_SPACE kRgb32Order = JCS_EXT_ARGB;
#endif

// CMYK bytes to RGB32 in place, four bytes each. Photoshop writes CMYK
// inverted (255 = no ink) and says so with its Adobe marker.
void CmykToRgb32(uchar* row, int width, bool inverted) {
  auto* out = reinterpret_cast<QRgb*>(row);
  for (int x = 0; x < width; ++x) {
    int c = row[4 * x], m = row[4 * x + 1], y = row[4 * x + 2], k = row[4 * x + 3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    out[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
  }
}

// A picture's rows in memory of its own, in 2 MB pages where the kernel
// gives them on request: a photo's 48 MB otherwise costs some 12 000 page
// faults on its first write, a fifth of the decode's time. Small pictures
// and a refused allocation get Qt's own.
QImage LargePageImage(int width, int height, QImage::Format format = QImage::Format_RGB32) {
  constexpr size_t kPage = size_t(2) << 20;
  const size_t stride = size_t(width) * 4;
  const size_t bytes = stride * size_t(height);
  if (bytes < 4 * kPage) return QImage(width, height, format);
  void* memory = std::aligned_alloc(kPage, (bytes + kPage - 1) / kPage * kPage);
  if (!memory) return QImage(width, height, format);
  ::madvise(memory, bytes, MADV_HUGEPAGE);
  return QImage(static_cast<uchar*>(memory), width, height, qsizetype(stride), format, std::free, memory);
}

// Reads the header and starts the output pass into job->image, whose rows
// are then read by ReadRows. Returns false after a libjpeg error (its
// message in job->err.message) or when the picture is too large; the
// decompressor is gone then. Only trivially destructible locals: the jump
// may land here from any jpeg_ call below.
bool BeginRun(DecodeJob* job) {
  jpeg_decompress_struct* cinfo = &job->cinfo;
  if (setjmp(job->err.jump)) {
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  jpeg_create_decompress(cinfo);
  cinfo->progress = &job->progress;
  jpeg_mem_src(cinfo, job->data, static_cast<unsigned long>(job->size));
  jpeg_save_markers(cinfo, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(cinfo, TRUE);

  for (jpeg_saved_marker_ptr m = cinfo->marker_list; m; m = m->next) {
    if (m->marker != JPEG_APP0 + 1) continue;
    const int o = ExifOrientation(m->data, m->data_length);
    if (o != 1) {
      job->orientation = o;
      break;
    }
  }

  const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
  cinfo->out_color_space = cmyk ? JCS_CMYK : kRgb32Order;
  jpeg_calc_output_dimensions(cinfo);
  job->width = cinfo->output_width;
  job->height = cinfo->output_height;
  const quint64 pixels = quint64(cinfo->output_width) * cinfo->output_height;
  if (pixels > kMaxPixels) {
    job->tooLarge = true;
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  jpeg_start_decompress(cinfo);
  job->image = LargePageImage(static_cast<int>(cinfo->output_width), static_cast<int>(cinfo->output_height));
  if (job->image.isNull()) {
    job->tooLarge = true;
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  // Taken once: the rows are written through it while copies of the
  // picture are already shown.
  job->bits = job->image.bits();
  job->stride = job->image.bytesPerLine();
  return true;
}

// Reads rows until `upTo` are done, then at the last one finishes and
// destroys the decompressor. False after a libjpeg error, the
// decompressor destroyed.
bool ReadRows(DecodeJob* job, int upTo) {
  jpeg_decompress_struct* cinfo = &job->cinfo;
  if (setjmp(job->err.jump)) {
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  const int width = static_cast<int>(cinfo->output_width);
  const int height = static_cast<int>(cinfo->output_height);
  const int last = std::min(upTo, height);
  // Both output forms are four bytes a pixel: libjpeg writes straight into
  // the picture's rows.
  const bool cmyk = cinfo->out_color_space == JCS_CMYK;
  const bool inverted = cinfo->saw_Adobe_marker;
  while (static_cast<int>(cinfo->output_scanline) < last) {
    JSAMPROW rows[kRowsPerRead];
    const int first = static_cast<int>(cinfo->output_scanline);
    const int want = std::min(kRowsPerRead, height - first);
    for (int i = 0; i < want; ++i) rows[i] = job->bits + qsizetype(first + i) * job->stride;
    const int got = static_cast<int>(jpeg_read_scanlines(cinfo, rows, static_cast<JDIMENSION>(want)));
    if (cmyk)
      for (int i = 0; i < got; ++i) CmykToRgb32(rows[i], width, inverted);
  }
  if (static_cast<int>(cinfo->output_scanline) >= height) {
    jpeg_finish_decompress(cinfo);
    jpeg_destroy_decompress(cinfo);
  }
  return true;
}

bool DecodeRun(DecodeJob* job) {
  return BeginRun(job) && ReadRows(job, static_cast<int>(job->height));
}

void PrepareJob(DecodeJob* job, const unsigned char* data, size_t size) {
  std::memset(&job->cinfo, 0, sizeof job->cinfo);
  std::memset(&job->err, 0, sizeof job->err);
  std::memset(&job->progress, 0, sizeof job->progress);
  job->data = data;
  job->size = size;
  job->orientation = 1;
  job->tooLarge = false;
  job->width = job->height = 0;
  job->cinfo.err = jpeg_std_error(&job->err.pub);
  job->err.pub.error_exit = ErrorExit;
  job->err.pub.emit_message = EmitMessage;
  job->err.pub.output_message = OutputMessage;
  job->progress.progress_monitor = Progress;
}

quint16 Read16(const unsigned char* p, bool bigEndian) {
  return bigEndian ? quint16(p[0] << 8 | p[1]) : quint16(p[1] << 8 | p[0]);
}

quint32 Read32(const unsigned char* p, bool bigEndian) {
  return bigEndian ? quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]
                   : quint32(p[3]) << 24 | quint32(p[2]) << 16 | quint32(p[1]) << 8 | p[0];
}

}  // namespace

int ExifOrientation(const unsigned char* payload, size_t size) {
  constexpr unsigned char kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
  constexpr quint16 kOrientationTag = 0x0112;
  constexpr quint16 kShort = 3;
  if (size < sizeof kExif + 8 || std::memcmp(payload, kExif, sizeof kExif) != 0) return 1;
  // The TIFF structure that follows: byte order, 42, offset of IFD0; all
  // offsets count from the byte order mark.
  const unsigned char* tiff = payload + sizeof kExif;
  const size_t n = size - sizeof kExif;
  bool big;
  if (tiff[0] == 'M' && tiff[1] == 'M')
    big = true;
  else if (tiff[0] == 'I' && tiff[1] == 'I')
    big = false;
  else
    return 1;
  if (Read16(tiff + 2, big) != 42) return 1;
  const quint32 ifd = Read32(tiff + 4, big);
  if (ifd > n || n - ifd < 2) return 1;
  const quint32 entries = Read16(tiff + ifd, big);
  for (quint32 i = 0; i < entries; ++i) {
    const quint64 at = quint64(ifd) + 2 + quint64(i) * 12;
    if (at + 12 > n) return 1;
    const unsigned char* e = tiff + at;
    if (Read16(e, big) != kOrientationTag) continue;
    if (Read16(e + 2, big) != kShort || Read32(e + 4, big) != 1) return 1;
    // A short value sits in the first two bytes of the value field.
    const int value = Read16(e + 8, big);
    return value >= 1 && value <= 8 ? value : 1;
  }
  return 1;
}

QImage ApplyOrientation(const QImage& stored, int orientation) {
  if (orientation < 2 || orientation > 8 || stored.isNull() || stored.depth() != 32) return stored;
  const int w = stored.width(), h = stored.height();
  const bool swap = orientation >= 5;
  QImage out = LargePageImage(swap ? h : w, swap ? w : h, stored.format());
  if (out.isNull()) return stored;
  // Where the stored pixel (x, y) is seen: a start and a step per x and per
  // y, in pixels of the output.
  struct Map {
    int x0, y0, dxx, dyx, dxy, dyy;  // out = (x0 + x*dxx + y*dxy, y0 + x*dyx + y*dyy)
  };
  Map m{};
  switch (orientation) {
    case 2: m = {w - 1, 0, -1, 0, 0, 1}; break;
    case 3: m = {w - 1, h - 1, -1, 0, 0, -1}; break;
    case 4: m = {0, h - 1, 1, 0, 0, -1}; break;
    case 5: m = {0, 0, 0, 1, 1, 0}; break;
    case 6: m = {h - 1, 0, 0, 1, -1, 0}; break;
    case 7: m = {h - 1, w - 1, 0, -1, -1, 0}; break;
    case 8: m = {0, w - 1, 0, -1, 1, 0}; break;
  }
  const qsizetype stride = out.bytesPerLine() / 4;
  auto* base = reinterpret_cast<QRgb*>(out.bits());
  // In tiles, so that a quarter turn's writes down the columns stay in the
  // cache: twice as fast on a 12-megapixel photo.
  constexpr int kTile = 64;
  for (int ty = 0; ty < h; ty += kTile)
    for (int tx = 0; tx < w; tx += kTile) {
      const int yEnd = std::min(h, ty + kTile), xEnd = std::min(w, tx + kTile);
      for (int y = ty; y < yEnd; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(stored.constScanLine(y));
        qsizetype ox = m.x0 + qsizetype(y) * m.dxy + qsizetype(tx) * m.dxx;
        qsizetype oy = m.y0 + qsizetype(y) * m.dyy + qsizetype(tx) * m.dyx;
        for (int x = tx; x < xEnd; ++x) {
          base[oy * stride + ox] = src[x];
          ox += m.dxx;
          oy += m.dyx;
        }
      }
    }
  return out;
}

JpegDecode DecodeJpeg(const unsigned char* data, size_t size) {
  JpegDecode result;
  if (size == 0) {
    result.error = QStringLiteral("Empty input file");
    return result;
  }
  auto job = std::make_unique<DecodeJob>();
  PrepareJob(job.get(), data, size);

  if (!DecodeRun(job.get())) {
    if (job->tooLarge)
      result.error = QStringLiteral("JPEG picture too large: %1 x %2 pixels")
                         .arg(job->width)
                         .arg(job->height);
    else if (job->err.tooManyScans)
      result.error = QStringLiteral("JPEG file has more than %1 scans").arg(kMaxScans);
    else
      result.error = QString::fromLatin1(job->err.message);
    return result;
  }
  if (job->err.pub.num_warnings > 0) result.warning = QString::fromLatin1(job->err.warning);
  result.orientation = job->orientation;
  result.image = ApplyOrientation(job->image, job->orientation);
  return result;
}

struct JpegRows::Job : DecodeJob {};

std::unique_ptr<JpegRows> JpegRows::Start(QByteArray bytes) {
  if (bytes.isEmpty()) return nullptr;
  std::unique_ptr<JpegRows> out(new JpegRows);
  out->bytes_ = std::move(bytes);
  out->job_ = std::make_unique<Job>();
  Job* job = out->job_.get();
  PrepareJob(job, reinterpret_cast<const unsigned char*>(out->bytes_.constData()), size_t(out->bytes_.size()));
  if (!BeginRun(job)) return nullptr;
  if (job->orientation != 1) {
    jpeg_destroy_decompress(&job->cinfo);
    return nullptr;
  }
  out->image_ = job->image;
  return out;
}

JpegRows::~JpegRows() {
  if (job_ && !Finished() && !failed_) jpeg_destroy_decompress(&job_->cinfo);
}

void JpegRows::DecodeTo(int rows) {
  if (Finished() || rows <= done_) return;
  if (ReadRows(job_.get(), rows)) {
    done_ = static_cast<int>(job_->cinfo.output_scanline);
    return;
  }
  failed_ = true;
  // The rows read before the error are the picture's own.
  done_ = std::max(done_, static_cast<int>(job_->cinfo.output_scanline));
  for (int y = done_; y < image_.height(); ++y)
    std::memset(job_->bits + qsizetype(y) * job_->stride, 0x80, size_t(job_->stride));
  done_ = image_.height();
}

}  // namespace kelp::gui
