#pragma once
// The style the application draws with: the desktop's (or the one
// QT_STYLE_OVERRIDE names), with one of its start-up costs taken out. It
// draws the same pixels.
#include <QProxyStyle>

namespace kelp::gui {

class AppStyle : public QProxyStyle {
  Q_OBJECT
 public:
  // `key` names the style to draw with, as QStyleFactory knows it.
  explicit AppStyle(const QString& key);

  // Every menu and tool bar makes an overflow button at once and gives it
  // the style's picture, an image file. The process's first image read
  // loads every image plugin, which cost the window's first frame a few
  // milliseconds for a button that shows only when a bar is too narrow:
  // these pictures are read when first drawn.
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
  // The picture itself, read now.
  QIcon ReadIcon(StandardPixmap which) const;
};

// Puts the application's current style behind an AppStyle. Call after the
// QApplication is made and before the first window.
void UseAppStyle();

}  // namespace kelp::gui
