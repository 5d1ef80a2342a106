#pragma once
// The image surface as a widget: a frame 2 pixels wide round the paint area
// (Panel1 round PaintBox1). It holds the loaded picture and draws it where
// the core says; mouse presses, moves and releases on the paint area are
// only reported, the core decides what a drag does.
#include <QBasicTimer>
#include <QFrame>
#include <QImage>
#include <memory>

#include "ports/ImageSurface.h"
#include "ports/Ports.h"

namespace kelp::gui {

class PictureCache;
struct PendingPicture;

class ImageView : public QFrame, public ImageSurface {
  Q_OBJECT
 public:
  static constexpr int kFrameWidth = 2;

  // Hidden, black, with the hand pointer; a right click asks for the
  // context menu through customContextMenuRequested. Pictures are kept
  // decoded in `cache` (the process's shared one when none is given).
  explicit ImageView(QWidget* parent = nullptr, PictureCache* cache = nullptr);

  PictureLoad LoadPicture(const std::string& path, PictureKind kind) override;
  void Show() override;
  void Hide() override;
  bool IsShown() const override { return isVisible(); }
  PixelSize Size() const override;
  void SetBackColor(std::uint32_t color) override;
  void FillBackground() override;
  void DrawPicture(PixelPoint at) override;

  // Every row decoded.
  const QImage& Picture() const;
  QColor BackColor() const { return back_; }
  // The paint area in widget coordinates.
  QRect PaintArea() const { return contentsRect(); }

 signals:
  // In paint-area coordinates.
  void pressed(kelp::MouseButton button, int x, int y);
  void moved(int x, int y);
  void released(kelp::MouseButton button);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  QRect PictureRect() const;  // in widget coordinates

  PictureCache& cache_;
  QImage picture_;
  QColor back_{Qt::black};
  PixelPoint at_;
  bool drawn_ = false;      // DrawPicture has placed the picture
  bool fillAll_ = false;    // FillBackground is waiting for the next paint
  // A JPEG's rows still to decode: a paint decodes those it shows, the
  // rest follow a slice at a time while the event loop is idle.
  mutable std::shared_ptr<PendingPicture> pending_;
  mutable QBasicTimer rest_;
};

}  // namespace kelp::gui
