#pragma once
// The application's style, with the pictures of the bars' overflow arrows
// read when one is first drawn rather than when a bar is made.
#include <QProxyStyle>

namespace kelp::gui {

// Every menu and tool bar makes an overflow button at once and gives it the
// style's picture, an image file. The process's first image read loads every
// image plugin, and that was a few milliseconds before the window's first
// frame, for a button that shows only when a bar is too narrow.
class DeferredPictureStyle : public QProxyStyle {
  Q_OBJECT
 public:
  // `key` names the style to draw with, as QStyleFactory knows it.
  explicit DeferredPictureStyle(const QString& key);

  QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
  // The picture itself, read now.
  QIcon ReadIcon(StandardPixmap which) const;
  // Whether `which` is read late.
  static bool IsDeferred(StandardPixmap which);
};

// Puts the application's current style (the desktop's, or the one asked for
// with -style) behind a DeferredPictureStyle. Call after the QApplication
// is made and before the first window.
void UseDeferredPictureStyle();

}  // namespace kelp::gui
