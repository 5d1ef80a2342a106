#include "image/PictureLoader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QImageReader>
#include <cerrno>
#include <cstring>
#include <optional>

#include "Bytes.h"
#include "image/JpegDecoder.h"
#include "image/PictureCache.h"
#include "image/WmfPlayer.h"
#include "views/PictureGeometry.h"

namespace kelp::gui {

namespace {

constexpr qint64 kMaxFileBytes = qint64(1) << 30;

LoadedPicture Failed(QString message) {
  LoadedPicture out;
  out.outcome = PictureLoad::Outcome::Failed;
  out.error = std::move(message);
  return out;
}

LoadedPicture Loaded(QImage image) {
  LoadedPicture out;
  out.outcome = PictureLoad::Outcome::Loaded;
  out.image = std::move(image);
  return out;
}

QString Shown(const std::string& path) { return FromBytes(path); }

LoadedPicture CannotOpen(const std::string& path, int error) {
  return Failed(QStringLiteral("Cannot open file %1: %2").arg(Shown(path), QString::fromLocal8Bit(std::strerror(error))));
}

// Opened with POSIX calls so that any byte name opens. What to answer
// instead when it cannot be had: NotFound when there is no regular file
// under that name, Failed when there is one we cannot read.
std::optional<LoadedPicture> OpenRegular(const std::string& path, int& fd, struct stat& st) {
  fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG || errno == ELOOP) return LoadedPicture{};
    return CannotOpen(path, errno);
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return LoadedPicture{};  // a folder, a pipe or a device is no picture file
  }
  if (st.st_size > kMaxFileBytes) {
    ::close(fd);
    return Failed(QStringLiteral("Cannot open file %1: larger than 1 GiB").arg(Shown(path)));
  }
  return std::nullopt;
}

// The rest of the opened file; closes it.
std::optional<LoadedPicture> ReadOpened(const std::string& path, int fd, off_t size, QByteArray& bytes) {
  bytes.resize(qsizetype(size));
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int e = errno;
      ::close(fd);
      return CannotOpen(path, e);
    }
    if (n == 0) break;  // shrank while we read: decode what is there
    done += n;
  }
  bytes.resize(done);
  ::close(fd);
  return std::nullopt;
}

std::optional<LoadedPicture> ReadWhole(const std::string& path, QByteArray& bytes) {
  int fd = -1;
  struct stat st {};
  if (auto instead = OpenRegular(path, fd, st)) return instead;
  return ReadOpened(path, fd, st.st_size, bytes);
}

}  // namespace

LoadedPicture DecodePicture(const QByteArray& bytes, PictureKind kind) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
  switch (kind) {
    case PictureKind::Jpeg: {
      JpegDecode jpeg = DecodeJpeg(data, size_t(bytes.size()));
      if (jpeg.image.isNull()) return Failed(jpeg.error);
      return Loaded(std::move(jpeg.image));
    }
    case PictureKind::Metafile: {
      WmfRender wmf = RenderWmf(data, size_t(bytes.size()));
      if (wmf.image.isNull()) return Failed(wmf.error);
      return Loaded(std::move(wmf.image));
    }
    case PictureKind::Bitmap: {
      QBuffer buffer;
      buffer.setData(bytes);
      buffer.open(QIODevice::ReadOnly);
      QImageReader reader(&buffer, "bmp");
      QImage image = reader.read();
      if (image.isNull()) return Failed(reader.errorString());
      return Loaded(std::move(image));
    }
    case PictureKind::None:
      break;
  }
  return {};
}

LoadedPicture LoadPictureFile(const std::string& path, PictureKind kind) {
  if (kind == PictureKind::None) return {};
  QByteArray bytes;
  // On failure bytes may be partly filled, so it is used only when there is no answer here.
  if (auto instead = ReadWhole(path, bytes)) return *instead;
  return DecodePicture(bytes, kind);
}

LoadedPicture LoadPictureFile(const std::string& path) { return LoadPictureFile(path, PictureKindOf(path)); }

LoadedPicture LoadPictureFile(const std::string& path, PictureKind kind, PictureCache& cache) {
  if (kind == PictureKind::None) return {};
  int fd = -1;
  struct stat st {};
  if (auto instead = OpenRegular(path, fd, st)) return *instead;
  const FileStamp stamp = StampOf(st);
  if (std::optional<QImage> kept = cache.Find(path, stamp)) {
    ::close(fd);
    return Loaded(std::move(*kept));
  }
  QByteArray bytes;
  if (auto instead = ReadOpened(path, fd, st.st_size, bytes)) return *instead;
  // A JPEG is shown as soon as its rows on screen are decoded.
  if (kind == PictureKind::Jpeg) {
    if (std::unique_ptr<JpegRows> rows = JpegRows::Start(bytes)) {
      LoadedPicture out = Loaded(rows->Image());
      out.pending = std::make_shared<PendingPicture>();
      out.pending->rows = std::move(rows);
      out.pending->path = path;
      out.pending->stamp = stamp;
      return out;
    }
  }
  LoadedPicture loaded = DecodePicture(bytes, kind);
  if (loaded.outcome != PictureLoad::Outcome::Loaded) return loaded;
  // Converted once here, so that neither a paint nor a later show converts it again.
  const QImage::Format fast =
      loaded.image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  if (loaded.image.format() != fast) loaded.image = loaded.image.convertToFormat(fast);
  // Kept only when the file is still the one the stamp was taken of: one
  // written while we read it is decoded again next time.
  struct stat after {};
  if (::stat(path.c_str(), &after) == 0 && StampOf(after) == stamp) cache.Keep(path, stamp, loaded.image);
  return loaded;
}

PendingPicture::~PendingPicture() = default;

bool PendingPicture::DecodeTo(int upTo, PictureCache& cache) {
  rows->DecodeTo(upTo);
  if (!rows->Finished()) return false;
  if (!kept) {
    kept = true;
    struct stat after {};
    if (!rows->Failed() && ::stat(path.c_str(), &after) == 0 && StampOf(after) == stamp)
      cache.Keep(path, stamp, rows->Image());
  }
  return true;
}

}  // namespace kelp::gui
