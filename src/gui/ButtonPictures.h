#pragma once
// Tool bar pictures kept between starts. Reading the icon theme and its
// image files was the largest part of the first frame beyond what a bare Qt
// window pays; a start shows the pictures last drawn, then puts the theme's
// own icons in place once the window is up, and keeps them if they changed.
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

class QIcon;
class QStyle;
class QToolBar;
class QWidget;

namespace kelp::gui {

// A tool button's icon: the desktop's icon theme where it has one, else the
// style's own picture; none for a button without a picture.
QIcon ButtonIcon(QStyle* style, std::string_view name);
// The icon as the bar draws it, at the window's pixel ratio.
QImage PictureOf(const QIcon& icon, const QToolBar* bar, qreal ratio);

// Pictures by button name; a null image for a button that has none.
using ButtonPictureSet = QHash<QString, QImage>;

// What kept pictures must have been made for: pictures of another theme,
// style, scale or Qt are not shown.
QByteArray ButtonPictureKey(const QWidget* window);

// The file's bytes, and back. Nothing when the bytes were saved under
// another key or are damaged in any way.
QByteArray EncodeButtonPictures(const QByteArray& key, const ButtonPictureSet& pictures);
std::optional<ButtonPictureSet> DecodeButtonPictures(const QByteArray& bytes, const QByteArray& key);

class ButtonPictureCache {
 public:
  // `folder` holds the file; empty keeps nothing.
  explicit ButtonPictureCache(std::string folder);
  // $XDG_CACHE_HOME/kelpmark (or ~/.cache/kelpmark); empty without a home.
  static std::string FolderOfThisUser();

  std::optional<ButtonPictureSet> Load(const QByteArray& key) const;
  // A failure is not shown: it only costs the next start its head start.
  void Save(const QByteArray& key, const ButtonPictureSet& pictures) const;

 private:
  std::string Path() const;
  std::string folder_;
};

}  // namespace kelp::gui
