#include "image/ImageView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>

#include "Bytes.h"
#include "image/JpegDecoder.h"
#include "image/PictureCache.h"
#include "image/PictureLoader.h"

namespace kelp::gui {

namespace {

MouseButton ButtonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::RightButton: return MouseButton::Right;
    default: return MouseButton::Middle;
  }
}

}  // namespace

ImageView::ImageView(QWidget* parent, PictureCache* cache)
    : QFrame(parent), cache_(cache ? *cache : PictureCache::Shared()) {
  setObjectName(QStringLiteral("Panel1"));
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(kFrameWidth);
  setCursor(Qt::PointingHandCursor);
  setContextMenuPolicy(Qt::CustomContextMenu);
  // We paint every pixel ourselves; Qt must not clear what a drag step
  // leaves in place.
  setAttribute(Qt::WA_OpaquePaintEvent);
  SetBackColor(0);
  QFrame::hide();
}

PictureLoad ImageView::LoadPicture(const std::string& path, PictureKind kind) {
  LoadedPicture loaded = LoadPictureFile(path, kind, cache_);
  PictureLoad out;
  out.outcome = loaded.outcome;
  if (loaded.outcome == PictureLoad::Outcome::Failed) out.error = ToBytes(loaded.error);
  if (loaded.outcome != PictureLoad::Outcome::Loaded) return out;
  picture_ = std::move(loaded.image);
  drawn_ = false;
  pending_ = std::move(loaded.pending);
  if (pending_) rest_.start(0, this);
  else rest_.stop();
  out.size = {picture_.width(), picture_.height()};
  return out;
}

const QImage& ImageView::Picture() const {
  if (pending_) {
    pending_->DecodeTo(picture_.height(), cache_);
    pending_.reset();
    rest_.stop();
  }
  return picture_;
}

void ImageView::timerEvent(QTimerEvent* event) {
  if (event->timerId() != rest_.timerId()) return QFrame::timerEvent(event);
  // About a millisecond of a photo's decode: a key or a drag waits no longer.
  constexpr int kRowsPerSlice = 64;
  if (!pending_ || pending_->DecodeTo(pending_->rows->Done() + kRowsPerSlice, cache_)) {
    pending_.reset();
    rest_.stop();
  }
}

void ImageView::Show() {
  QFrame::show();
  if (parentWidget()) raise();  // over the editor and the grid
}

void ImageView::Hide() {
  QFrame::hide();
  picture_ = QImage();
  drawn_ = false;
}

PixelSize ImageView::Size() const { return {contentsRect().width(), contentsRect().height()}; }

void ImageView::SetBackColor(std::uint32_t color) {
  back_ = QColor(int(color & 0xff), int(color >> 8 & 0xff), int(color >> 16 & 0xff));
  QPalette p = palette();
  p.setColor(QPalette::Window, back_);
  setPalette(p);
  update();
}

void ImageView::FillBackground() {
  fillAll_ = true;
  update(contentsRect());
}

QRect ImageView::PictureRect() const {
  if (picture_.isNull() || !drawn_) return {};
  return QRect(contentsRect().topLeft() + QPoint(at_.x, at_.y), picture_.size());
}

void ImageView::DrawPicture(PixelPoint at) {
  at_ = at;
  drawn_ = true;
  if (fillAll_) return;  // the whole area is repainted anyway
  // A drag step repaints only where the picture now is: along an axis it
  // pans it covers the whole area, along the other it does not move.
  update(PictureRect() & contentsRect());
}

void ImageView::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const QRect area = contentsRect();
  const QRect pic = PictureRect();
  if (fillAll_) {
    p.fillRect(area, back_);
    fillAll_ = false;
  } else {
    // Only what the picture does not cover: nothing at all on a drag step.
    // Under a picture with transparent parts too, or it would smear.
    QRegion around = event->region().intersected(area);
    if (!picture_.hasAlphaChannel()) around -= pic;
    for (const QRect& r : around) p.fillRect(r, back_);
  }
  drawFrame(&p);
  if (!pic.isEmpty()) {
    // The rows this paint shows must be decoded first.
    const QRect shown = event->region().boundingRect() & area & pic;
    if (pending_ && !shown.isEmpty()) pending_->DecodeTo(shown.bottom() - pic.top() + 1, cache_);
    p.setClipRect(area);
    p.drawImage(pic.topLeft(), picture_);
  }
}

void ImageView::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint() - contentsRect().topLeft();
  emit pressed(ButtonOf(event->button()), at.x(), at.y());
}

void ImageView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint() - contentsRect().topLeft();
  emit moved(at.x(), at.y());
}

void ImageView::mouseReleaseEvent(QMouseEvent* event) { emit released(ButtonOf(event->button())); }

}  // namespace kelp::gui
