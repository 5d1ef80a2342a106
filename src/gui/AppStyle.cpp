/*
 * Wraps the current style and puts off loading two of its standard pictures until their pixels or
 * sizes are needed. For those two, standardIcon returns an icon with a small engine that remembers
 * only the style and the picture wanted. The engine's first real use calls ReadIcon and keeps the
 * result; other pictures go straight to the wrapped style.
 */
#include "AppStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>

namespace kelp::gui {

namespace {

// Reads the style's picture the first time it is asked for anything that
// needs its pixels.
class StylePictureEngine : public QIconEngine {
 public:
  // The const is cast away only to fit the QPointer; the engine calls nothing on the style but the
  // const ReadIcon.
  StylePictureEngine(const AppStyle* style, QStyle::StandardPixmap which)
      : style_(const_cast<AppStyle*>(style)), which_(which) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Real().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Real().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return Real().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Real().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Real().availableSizes(mode, state);
  }
  // Asked by buttons as they are made; the styles have these pictures.
  bool isNull() override { return loaded_ ? real_.isNull() : false; }
  QString key() const override { return QStringLiteral("kelpmark-style-picture"); }
  // The copy takes over the loaded state too, so a picture already read isn't read again.
  QIconEngine* clone() const override {
    auto* copy = new StylePictureEngine(style_, which_);
    copy->real_ = real_;
    copy->loaded_ = loaded_;
    return copy;
  }

 private:
  const QIcon& Real() {
    if (!loaded_) {
      // Set before the read, so even an empty result is kept and not asked for again.
      loaded_ = true;
      // A style put in place later draws with its own picture.
      real_ = style_ ? style_->ReadIcon(which_) : QApplication::style()->standardIcon(which_);
    }
    return real_;
  }

  // Becomes null when the style is destroyed, since an icon may outlive it; Real then turns to the
  // application's style of that moment.
  QPointer<AppStyle> style_;
  QStyle::StandardPixmap which_;
  QIcon real_;
  bool loaded_ = false;
};

bool IsDeferred(QStyle::StandardPixmap which) {
  return which == QStyle::SP_ToolBarHorizontalExtensionButton || which == QStyle::SP_ToolBarVerticalExtensionButton;
}

}  // namespace

AppStyle::AppStyle(const QString& key) : QProxyStyle(key) {}

QIcon AppStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const {
  if (IsDeferred(which)) return QIcon(new StylePictureEngine(this, which));
  return QProxyStyle::standardIcon(which, option, widget);
}

// Calls the base class directly; going through standardIcon would return another deferred icon
// instead of the picture.
QIcon AppStyle::ReadIcon(StandardPixmap which) const { return QProxyStyle::standardIcon(which); }

void UseAppStyle() {
  QStyle* current = QApplication::style();
  // A second call stops here, so the style is never wrapped twice.
  if (qobject_cast<AppStyle*>(current)) return;
  // The new style is built from the current one's name, not its object, because setStyle deletes
  // the style it replaces.
  QApplication::setStyle(new AppStyle(current->name()));
}

}  // namespace kelp::gui
