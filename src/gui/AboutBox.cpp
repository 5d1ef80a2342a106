/*
 * Shows a small frameless window with rounded corners that gives the version, a mail link and a
 * home page link. The constructor builds the contents once, and ShowCentred places and shows them
 * as often as wanted. With no title bar to close it, the box hides itself on a click, on Escape,
 * when a link is followed or when another window becomes active.
 */
#include "AboutBox.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

#include "ports/Shell.h"

namespace kelp::gui {

namespace {

constexpr QSize kSize(196, 212);
constexpr qreal kCorner = 21;  // corner ellipses of 42 by 42
const QColor kFill(255, 255, 219);

// Serves both the window's mask and the painted border, so the two shapes agree.
QPainterPath Outline(const QRectF& r) {
  QPainterPath path;
  path.addRoundedRect(r, kCorner, kCorner);
  return path;
}

// Made without a parent; the layout it is added to gives it one, which then owns it.
QFrame* Rule() {
  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

}  // namespace

AboutBox::AboutBox(Shell& shell, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), shell_(shell) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("About Kelpmark"));
  setFixedSize(kSize);
  // A mask has no half-transparent pixels: whatever lies outside the outline is cut off whole.
  setMask(QRegion(Outline(QRectF(QPointF(0, 0), QSizeF(kSize))).toFillPolygon().toPolygon()));
  QPalette p = palette();
  p.setColor(QPalette::Window, kFill);
  // Black text is set along with the pale fill, so a dark desktop theme cannot put light text on
  // it.
  p.setColor(QPalette::WindowText, Qt::black);
  setPalette(p);

  const QIcon icon = QApplication::windowIcon();
  auto* logo = new QLabel;
  logo->setPixmap(icon.pixmap(56, 56));
  logo->setAlignment(Qt::AlignCenter);
  auto* small = new QLabel;
  small->setPixmap(icon.pixmap(32, 32));
  auto* version = new QLabel(QStringLiteral("Version %1\nMIT licence").arg(QApplication::applicationVersion()));
  version->setObjectName(QStringLiteral("Version"));
  auto* row = new QHBoxLayout;
  row->addWidget(small);
  row->addWidget(version, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 10, 14, 12);
  layout->setSpacing(3);
  layout->addWidget(logo);
  layout->addLayout(row);
  layout->addWidget(Rule());
  layout->addWidget(new QLabel(QStringLiteral("The Kelpmark developers")));
  layout->addWidget(Link(QString::fromLatin1(kMail), QStringLiteral("mailto:") + QString::fromLatin1(kMail),
                         QStringLiteral("purple")));
  layout->addWidget(Rule());
  layout->addWidget(new QLabel(QStringLiteral("This is one of the tools that I wrote")));
  layout->addWidget(Link(QString::fromLatin1(kHomePage), QString::fromLatin1(kHomePage), QStringLiteral("green")));
  // Runs last because the labels become children of the box only through the layout. The version
  // label has its own line break and is not wrapped.
  for (QLabel* label : findChildren<QLabel*>()) label->setWordWrap(label->objectName() != "Version");
}

// Texts are cut to 100 characters before escaping, so the cut cannot split an escape such as &amp;
// in two.
QLabel* AboutBox::Link(const QString& text, const QString& target, const QString& colour) {
  auto* label = new QLabel(QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:underline\">%3</a>")
                               .arg(target.left(100).toHtmlEscaped(), colour, text.left(100).toHtmlEscaped()));
  label->setObjectName(target.startsWith(QStringLiteral("mailto:")) ? QStringLiteral("MailLink")
                                                                    : QStringLiteral("HomePageLink"));
  label->setTextFormat(Qt::RichText);
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  label->setCursor(Qt::PointingHandCursor);
  connect(label, &QLabel::linkActivated, this, [this](const QString& url) {
    shell_.OpenUrl(url.toStdString());
    hide();
  });
  return label;
}

void AboutBox::ShowCentred(QWidget* over) {
  QScreen* screen = over && over->screen() ? over->screen() : QGuiApplication::primaryScreen();
  // On a 1920 by 1080 screen at 0, 0 the centres are 959, 539 and 97, 105, so the box goes to 862,
  // 434.
  if (screen) move(screen->geometry().center() - rect().center());
  show();
  raise();
  // Only a box that was active can lose activation, which is what changeEvent waits for to hide
  // it.
  activateWindow();
}

void AboutBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 2));
  painter.setBrush(kFill);
  // The pen is 2 wide and centred on the path; moving the path in by 1 keeps the whole stroke
  // inside the window.
  painter.drawPath(Outline(QRectF(rect()).adjusted(1, 1, -1, -1)));
}

void AboutBox::mousePressEvent(QMouseEvent*) { hide(); }

void AboutBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) hide();
  else QWidget::keyPressEvent(event);
}

void AboutBox::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The event comes on gaining activation as well as losing it, hence the second test.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) hide();
}

}  // namespace kelp::gui
