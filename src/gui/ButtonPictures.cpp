/*
 * Picks an icon for each known tool button, renders icons to images, and stores a set of those
 * images in one binary file between starts. Saving runs ButtonPictureSet through
 * EncodeButtonPictures and then to disk; loading checks the file's size, reads it and hands it to
 * DecodeButtonPictures, which gives back a complete set or nothing. Writer and reader share one
 * layout and must change together. A key stored ahead of the pictures ties them to the theme,
 * style, scale and Qt they were drawn with.
 */
#include "ButtonPictures.h"

#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QProxyStyle>
#include <QStringList>
#include <QStyle>
#include <QSysInfo>
#include <QToolBar>
#include <QWidget>
#include <cstring>

#include "base/FileSystem.h"
#include "settings/SettingsFile.h"

namespace kelp::gui {

namespace {

// The number is part of the mark: change it with the layout, or files in the former layout would
// be decoded by the new rules.
constexpr char kMagic[] = "kelpmark button pictures 1\n";
// Far above a tool bar's (two dozen pictures of 24 or 48 pixels), so a
// damaged or foreign file is turned down before it is read whole.
constexpr quint32 kMaxCount = 256;
constexpr quint32 kMaxName = 256;
// In device pixels: a 24-pixel icon at ratio 2 is up to 48 wide here.
constexpr quint32 kMaxSide = 256;
// 8 MiB. Two dozen pictures of 48 by 48 pixels, 4 bytes each, take 221 184 bytes.
constexpr uint64_t kMaxFileBytes = 8 << 20;
constexpr char kFileName[] = "/button-pictures";

// The compact date's picture: the date's own, drawn smaller in the same
// place, so the two stamps look alike and yet apart.
class CompactIconEngine : public QIconEngine {
 public:
  explicit CompactIconEngine(QIcon base) : base_(std::move(base)) {}
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    // Five eighths of the shorter side, at least 1. QRect::center rounds down, hence the added (1,
    // 1): in a 16-pixel square the centre is 7 and the side 10, so the picture covers 3 to 12,
    // with 3 pixels free on either side.
    const int side = std::max(1, std::min(rect.width(), rect.height()) * 5 / 8);
    const QRect inner(rect.center() - QPoint(side / 2, side / 2) + QPoint(1, 1), QSize(side, side));
    base_.paint(painter, inner, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1);
  }
  // Painted in device pixels and only then marked with the scale: size 24 at scale 2 fills a
  // 48-pixel pixmap. With the ratio set before painting, the rectangle would be scaled a second
  // time. The fill is needed because a new pixmap's contents are undefined, and the painter must
  // end before the pixmap is changed.
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    QPixmap pm(size * scale);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    paint(&p, QRect(QPoint(0, 0), pm.size()), mode, state);
    p.end();
    pm.setDevicePixelRatio(scale);
    return pm;
  }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
  QIconEngine* clone() const override { return new CompactIconEngine(base_); }
  bool isNull() override { return base_.isNull(); }

 private:
  QIcon base_;
};

// Lowest byte first, as Reader::U32 expects: 300 becomes 2C 01 00 00.
void PutU32(QByteArray& out, quint32 v) {
  const char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
  out.append(b, 4);
}

void PutBytes(QByteArray& out, const QByteArray& bytes) {
  PutU32(out, static_cast<quint32>(bytes.size()));
  out.append(bytes);
}

// Reads from the front; any short or out-of-range read fails the whole decode.
struct Reader {
  const QByteArray& bytes;
  // Never past the end, since each read checks what is left before moving on; the subtractions
  // from the size therefore stay at 0 or above.
  qsizetype at = 0;
  bool U32(quint32& v) {
    if (bytes.size() - at < 4) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    v = quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
    at += 4;
    return true;
  }
  // The length is held against both the limit and the bytes left before anything is copied. After
  // a failure the length may already be consumed, so the caller has to give up.
  bool Bytes(QByteArray& out, quint32 limit) {
    quint32 n = 0;
    if (!U32(n) || n > limit || bytes.size() - at < qsizetype(n)) return false;
    out = bytes.mid(at, n);
    at += n;
    return true;
  }
};

}  // namespace

// Looks through one proxy, such as AppStyle, to name the style that draws. The build ABI belongs
// here because pixels are stored as native 32-bit words, whose byte order it names.
QByteArray ButtonPictureKey(const QWidget* window) {
  const QStyle* style = window->style();
  if (const auto* proxy = qobject_cast<const QProxyStyle*>(style)) style = proxy->baseStyle();
  return QStringList{QIcon::themeName(), QIcon::fallbackThemeName(), style->name(),
                     QString::number(window->devicePixelRatio()), QString::fromLatin1(qVersion()), QSysInfo::buildAbi()}
      .join(QLatin1Char('|'))
      .toUtf8();
}

// Layout: mark, key, count, then for each picture its name, width, height, ratio and pixel rows.
// The hash's order is arbitrary, which is harmless as decoding inserts by name.
QByteArray EncodeButtonPictures(const QByteArray& key, const ButtonPictureSet& pictures) {
  QByteArray out(kMagic);
  PutBytes(out, key);
  PutU32(out, static_cast<quint32>(pictures.size()));
  for (auto it = pictures.cbegin(); it != pictures.cend(); ++it) {
    PutBytes(out, it.key().toUtf8());
    const QImage image = it.value().isNull() ? QImage() : it.value().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    PutU32(out, static_cast<quint32>(image.width()));
    PutU32(out, static_cast<quint32>(image.height()));
    // Thousandths, rounded: 1.25 is stored as 1250. A null image is three zeros and no rows.
    PutU32(out, image.isNull() ? 0 : static_cast<quint32>(image.devicePixelRatio() * 1000 + 0.5));
    for (int y = 0; y < image.height(); ++y)
      out.append(reinterpret_cast<const char*>(image.constScanLine(y)), qsizetype(image.width()) * 4);
  }
  return out;
}

std::optional<ButtonPictureSet> DecodeButtonPictures(const QByteArray& bytes, const QByteArray& key) {
  if (!bytes.startsWith(kMagic)) return std::nullopt;
  Reader r{bytes, qsizetype(std::strlen(kMagic))};
  QByteArray savedKey;
  quint32 count = 0;
  // The key is compared before any picture is decoded, so a set made for another theme or scale
  // costs little.
  if (!r.Bytes(savedKey, 64 * 1024) || savedKey != key || !r.U32(count) || count > kMaxCount) return std::nullopt;
  ButtonPictureSet out;
  for (quint32 i = 0; i < count; ++i) {
    QByteArray name;
    quint32 w = 0, h = 0, ratio = 0;
    if (!r.Bytes(name, kMaxName) || !r.U32(w) || !r.U32(h) || !r.U32(ratio)) return std::nullopt;
    // Both sides zero mean a button without a picture; one zero alone is damage. Ratios from 0.25
    // to 16 pass.
    if (w > kMaxSide || h > kMaxSide || (w == 0) != (h == 0) || (w != 0 && (ratio < 250 || ratio > 16000)))
      return std::nullopt;
    QImage image;
    if (w != 0) {
      const qsizetype row = qsizetype(w) * 4;
      // Checked before the image is allocated. With sides of at most 256 the product stays within
      // 262 144, so it cannot overflow.
      if (bytes.size() - r.at < row * qsizetype(h)) return std::nullopt;
      image = QImage(int(w), int(h), QImage::Format_ARGB32_Premultiplied);
      for (quint32 y = 0; y < h; ++y) std::memcpy(image.scanLine(int(y)), bytes.constData() + r.at + row * y, size_t(row));
      r.at += row * qsizetype(h);
      image.setDevicePixelRatio(ratio / 1000.0);
    }
    out.insert(QString::fromUtf8(name), image);
  }
  // Bytes left over also count as damage.
  if (r.at != bytes.size()) return std::nullopt;
  return out;
}

ButtonPictureCache::ButtonPictureCache(std::string folder) : folder_(std::move(folder)) {}

std::string ButtonPictureCache::FolderOfThisUser() {
  const auto home = CacheHomeOfThisUser();
  return home ? *home + "/kelpmark" : std::string();
}

std::string ButtonPictureCache::Path() const { return folder_.empty() ? std::string() : folder_ + kFileName; }

std::optional<ButtonPictureSet> ButtonPictureCache::Load(const QByteArray& key) const {
  if (folder_.empty()) return std::nullopt;
  PosixFileSystem files;
  try {
    const auto stamp = files.Stamp(Path());
    if (!stamp || stamp->size > kMaxFileBytes) return std::nullopt;
    const std::string bytes = files.Read(Path());
    // fromRawData does not copy, so `bytes` must live through the call. The set returned holds its
    // own names and pixels.
    return DecodeButtonPictures(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())), key);
  } catch (const FileError&) {
    return std::nullopt;
  }
}

void ButtonPictureCache::Save(const QByteArray& key, const ButtonPictureSet& pictures) const {
  if (folder_.empty()) return;
  PosixFileSystem files;
  const size_t slash = folder_.rfind('/');
  // Its result is ignored: the folder's own MakeDir below decides. A slash at 0 means the parent
  // is the root, which needs no making.
  if (slash != std::string::npos && slash > 0) files.MakeDir(folder_.substr(0, slash));  // ~/.cache itself may be missing
  if (!files.MakeDir(folder_)) return;
  const QByteArray bytes = EncodeButtonPictures(key, pictures);
  try {
    files.Write(Path(), std::string_view(bytes.constData(), size_t(bytes.size())));
  } catch (const FileError&) {
  }
}

QIcon ButtonIcon(QStyle* style, std::string_view name) {
  // The desktop's icon theme where it has one (names tried in order), else
  // the style's own pictures. A name the theme lacks sends the lookup through
  // the inherited themes, which costs the start-up a few milliseconds: the
  // names common themes have come first.
  struct Icon { const char* button; const char* theme; QStyle::StandardPixmap fallback; };
  // SP_CustomBase marks a button for which the style has no picture.
  static const Icon kIcons[] = {
      {"Save", "document-save", QStyle::SP_DialogSaveButton},
      {"left3", "go-previous", QStyle::SP_ArrowLeft},
      {"right3", "go-next", QStyle::SP_ArrowRight},
      {"AddNewTab", "tab-new;document-new", QStyle::SP_FileIcon},
      {"RenameTheCurrentTab", "document-properties;edit-rename", QStyle::SP_FileDialogDetailedView},
      {"DeleteTheCurrentTab", "edit-delete", QStyle::SP_TrashIcon},
      {"UndoButton", "edit-undo", QStyle::SP_ArrowBack},
      {"CutButton", "edit-cut", QStyle::SP_CustomBase},
      {"CopyButton", "edit-copy", QStyle::SP_CustomBase},
      {"PasteButton", "edit-paste", QStyle::SP_CustomBase},
      {"searchstring", "edit-find", QStyle::SP_FileDialogContentsView},
      {"SearchNextTool", "go-down", QStyle::SP_ArrowDown},
      {"line", "format-justify-fill;insert-horizontal-rule", QStyle::SP_FileDialogListView},
      {"categorBt", "folder", QStyle::SP_DirIcon},
      {"HelpB", "help-contents", QStyle::SP_DialogHelpButton},
      {"exit4", "application-exit", QStyle::SP_DialogCloseButton},
      {"OpenHTMLpage", "web-browser;internet-web-browser;applications-internet", QStyle::SP_DriveNetIcon},
      {"SendMail", "mail-send", QStyle::SP_CustomBase},
      {"CallPhone1", "call-start", QStyle::SP_CustomBase},
      {"DateButton1", "x-office-calendar", QStyle::SP_CustomBase},
      {"DateButtoncompact", "x-office-calendar", QStyle::SP_CustomBase},
      {"TimeButton", "appointment-new", QStyle::SP_CustomBase},
      {"TableButton", "x-office-spreadsheet", QStyle::SP_FileDialogListView},
  };
  for (const auto& icon : kIcons) {
    if (name != icon.button) continue;
    const QStringList names = QString::fromLatin1(icon.theme).split(QLatin1Char(';'));
    // The first name the theme has wins. The compact date shares its theme name with DateButton1
    // and is told apart by the wrapper, which the QIcon then owns.
    for (const QString& theme : names)
      if (QIcon found = QIcon::fromTheme(theme); !found.isNull())
        return name == "DateButtoncompact" ? QIcon(new CompactIconEngine(found)) : found;
    // A null icon makes CommandWidgets show the button as text.
    return icon.fallback == QStyle::SP_CustomBase ? QIcon() : style->standardIcon(icon.fallback);
  }
  return {};
}

// Converted to the format decoding yields, so that RefreshButtonPictures can compare kept and
// fresh pictures and save only when they differ.
QImage PictureOf(const QIcon& icon, const QToolBar* bar, qreal ratio) {
  if (icon.isNull()) return {};
  return icon.pixmap(bar->iconSize(), ratio).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}


}  // namespace kelp::gui
