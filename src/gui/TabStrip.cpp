#include "TabStrip.h"

#include "Bytes.h"
#include "TabStripAccessible.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTextBoundaryFinder>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace kelp::gui {

namespace {

// Room for the style's base line on the page side of the tabs.
constexpr int kFrame = 2;
// Fixed-width tabs: a label is cut short to keep this margin each side, but
// a label that must show whole may use all of the tab inside its border,
// and is squeezed when even that is too narrow.
constexpr int kTextMargin = 3;
constexpr int kTabBorder = 1;
// How far past its rectangle a tab that is not selected may be painted.
constexpr int kPaintSlack = 4;

QTabBar::Shape BarShape(TabStrip::Shape shape) {
  return shape == TabStrip::Shape::South ? QTabBar::RoundedSouth : QTabBar::RoundedNorth;
}

// The style reads '&' as a mnemonic marker; captions show as written.
QString Literal(QString text) { return text.replace(QLatin1Char('&'), QLatin1String("&&")); }

const QChar kEllipsis(0x2026);

// The caption's first character that is not a blank, whole (a surrogate
// pair, a letter with its accents); empty for a blank caption.
QString FirstCharacter(const QString& caption) {
  qsizetype from = 0;
  while (from < caption.size() && caption.at(from).isSpace()) ++from;
  if (from == caption.size()) return QString();
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, caption);
  graphemes.setPosition(from);
  const qsizetype to = graphemes.toNextBoundary();
  return caption.mid(from, (to > from ? to : from + 1) - from);
}

}  // namespace

TabStrip::TabStrip(Shape shape, QWidget* parent) : QWidget(parent), shape_(shape) {
  setFocusPolicy(Qt::TabFocus);  // like QTabBar: a click leaves the focus where it was
  // Not Fixed: a layout caps a Fixed item at its cached sizeHint, ignoring heightForWidth.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  InstallTabStripAccessibility();
  const auto makeArrow = [this](Qt::ArrowType arrow, const char* name, int step) {
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setArrowType(arrow);
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->hide();
    connect(b, &QToolButton::clicked, this, [this, step] { ScrollBy(step); });
    return b;
  };
  scrollLeft_ = makeArrow(Qt::LeftArrow, "ScrollLeftButton", -1);
  scrollRight_ = makeArrow(Qt::RightArrow, "ScrollRightButton", 1);
  Relayout();
}

void TabStrip::SetTabs(const std::vector<std::string>& captions) {
  // A table's strip has a tab per row: the labels are kept as bytes and
  // turned into text when a tab is painted or measured.
  captionBytes_.clear();
  captionEnds_.clear();
  captionEnds_.reserve(captions.size());
  for (const std::string& c : captions) {
    captionBytes_ += c;
    captionEnds_.push_back(captionBytes_.size());
  }
  captions_.assign(captions.size(), QString());
  if (selected_ >= count()) selected_ = count() - 1;
  if (selected_ < 0 && count() > 0) selected_ = 0;
  Relayout();
}

void TabStrip::SelectTab(int index) {
  const int before = selected_;
  selected_ = index >= 0 && index < count() ? index : -1;
  ShowTab(selected_);
  if (selected_ != before) NotifySelection();
  update();
}

void TabStrip::NotifySelection() {
  if (!QAccessible::isActive() || selected_ < 0) return;
  QAccessibleEvent event(this, QAccessible::Selection);
  event.setChild(selected_);
  QAccessible::updateAccessibility(&event);
}

void TabStrip::SetTabWidth(int pixels) {
  fixedWidth_ = std::max(0, pixels);
  Relayout();
}

void TabStrip::SetMultiRow(bool multiRow) {
  multiRow_ = multiRow;
  Relayout();
}

void TabStrip::SetHeight(int pixels) {
  setFixedHeight(pixels);
  // The height decides whether the rows wrap.
  layoutWidth_ = -1;
  hfwWidth_ = -1;
  ShowTab(selected_);
}

int TabStrip::Height() const { return maximumHeight() < QWIDGETSIZE_MAX ? maximumHeight() : height(); }

int TabStrip::Width() const {
  if (QWidget* p = parentWidget(); p && p->layout()) p->layout()->activate();
  return width();
}

int TabStrip::TextWidth(const std::string& text) const { return fontMetrics().horizontalAdvance(FromBytes(text)); }

void TabStrip::setTabHeight(int pixels) {
  fixedHeight_ = std::max(0, pixels);
  Relayout();
}

void TabStrip::setHatched(bool hatched) {
  hatched_ = hatched;
  update();
}

void TabStrip::setHandCursor(bool hand) {
  if (hand)
    setCursor(Qt::PointingHandCursor);
  else
    unsetCursor();
}

int TabStrip::tabHeight() const { return fixedHeight_ > 0 ? fixedHeight_ : styleHeight_; }

int TabStrip::TabsTop() const { return shape_ == Shape::South ? kFrame : 0; }

TabRowLayout TabStrip::LayoutAt(int width) const {
  TabRowLayout l = LayoutTabRows(widths_, width, multiRow_);
  // A strip whose height was fixed for it (the lower one) shows one scrolled
  // row when its rows would not fit that height.
  if (l.rows > 1 && maximumHeight() < QWIDGETSIZE_MAX && l.rows * tabHeight() + kFrame > maximumHeight())
    l = LayoutTabRows(widths_, width, false);
  return l;
}

const TabRowLayout& TabStrip::Rows() const {
  if (layoutWidth_ != width()) {
    layout_ = LayoutAt(width());
    layoutWidth_ = width();
  }
  return layout_;
}

RowOrder TabStrip::Order() const {
  const TabRowLayout& l = Rows();
  return OrderRows(l.rows, tabRow(selected_), Page());
}

int TabStrip::tabRow(int index) const {
  return index >= 0 && index < count() ? Rows().row[static_cast<size_t>(index)] : -1;
}

QRect TabStrip::tabRect(int index) const {
  if (index < 0 || index >= count()) return {};
  const auto i = static_cast<size_t>(index);
  const TabRowLayout& l = Rows();
  const int scrolled = Scrolls() ? l.x[static_cast<size_t>(FirstTab())] : 0;
  return QRect(l.x[i] - scrolled, TabsTop() + Order().LineOf(l.row[i]) * tabHeight(), l.width[i], tabHeight());
}

QRect TabStrip::tabArea() const {
  return QRect(0, TabsTop(), ViewWidth(), std::max(1, Rows().rows) * tabHeight());
}

QString TabStrip::tabCaption(int index) const {
  return index >= 0 && index < count() ? Caption(index) : QString();
}

QString TabStrip::tabText(int index) const {
  return index >= 0 && index < count() ? Text(index, fontMetrics()) : QString();
}

qreal TabStrip::tabTextScale(int index) const {
  return index >= 0 && index < count() ? TextScale(index, QFontMetricsF(font())) : 1;
}

const QString& TabStrip::Caption(int index) const {
  const auto i = static_cast<size_t>(index);
  QString& caption = captions_[i];
  if (caption.isNull()) {
    const size_t from = i > 0 ? captionEnds_[i - 1] : 0;
    caption = FromBytes(std::string_view(captionBytes_).substr(from, captionEnds_[i] - from));
  }
  return caption;
}

QString TabStrip::Text(int index, const QFontMetrics& fm) const {
  const QString& caption = Caption(index);
  if (fixedWidth_ <= 0 || caption.size() <= wholeChars_) return caption;
  const QString elided = fm.elidedText(caption, Qt::ElideRight, fixedWidth_ - 2 * kTextMargin);
  if (!QString(elided).remove(kEllipsis).trimmed().isEmpty()) return elided;
  // Never the ellipsis alone (a narrow index tab would say nothing): the
  // first character and the ellipsis, squeezed where the tab is too narrow.
  return FirstCharacter(caption) + kEllipsis;
}

qreal TabStrip::TextScale(int index, const QFontMetricsF& fm) const {
  const auto i = static_cast<size_t>(index);
  const QString& caption = Caption(index);
  if (fixedWidth_ <= 0) return 1;
  if (caption.size() > wholeChars_) {
    // A cut label fits its margins, but its first character with the
    // ellipsis may be wider than the whole tab.
    const qreal room = fixedWidth_ - 2 * kTabBorder;
    const qreal text = fm.horizontalAdvance(Text(index, fontMetrics()));
    return text > room && room > 0 ? room / text : 1;
  }
  // Measured when first painted, not for every tab on every SetTabs.
  if (textWidths_.size() != captions_.size()) textWidths_.assign(captions_.size(), -1);
  if (textWidths_[i] < 0) textWidths_[i] = static_cast<float>(fm.horizontalAdvance(caption));
  const qreal room = fixedWidth_ - 2 * kTabBorder;
  const qreal text = textWidths_[i];
  return text > room && room > 0 ? room / text : 1;
}

const QPixmap& TabStrip::TabShape(const QStyleOptionTab& opt) const {
  const qreal dpr = devicePixelRatioF();
  if (dpr != shapeRatio_ || shapes_.size() > 64) {
    shapes_.clear();
    shapeRatio_ = dpr;
  }
  const auto key = std::make_tuple(opt.rect.width(), opt.rect.height(), int(opt.position), int(opt.selectedPosition),
                                   int(opt.state));
  auto it = shapes_.find(key);
  if (it == shapes_.end()) {
    const QSize size = opt.rect.size() + QSize(2 * kPaintSlack, 2 * kPaintSlack);
    QPixmap pixmap(size * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // At the origin, as styles flip the lower shapes about their own top.
    p.translate(kPaintSlack, kPaintSlack);
    QStyleOptionTab local = opt;
    local.rect.moveTopLeft(QPoint(0, 0));
    style()->drawControl(QStyle::CE_TabBarTabShape, &local, &p, this);
    p.end();
    it = shapes_.emplace(key, std::move(pixmap)).first;
  }
  return it->second;
}

int TabStrip::tabAt(QPoint pos) const {
  const int h = tabHeight();
  if (count() == 0 || h <= 0 || !tabArea().contains(pos)) return -1;
  const int line = (pos.y() - TabsTop()) / h;
  const TabRowLayout& l = Rows();
  if (line >= l.rows) return -1;
  const int scrolled = Scrolls() ? l.x[static_cast<size_t>(FirstTab())] : 0;
  return TabAtColumn(l, Order().RowAt(line), pos.x() + scrolled);
}

bool TabStrip::Scrolls() const {
  // Rows that would wrap hold every tab; one row that does not fit scrolls.
  if (count() == 0 || Rows().rows > 1) return false;
  return totalWidth_ > width();
}

int TabStrip::ViewWidth() const { return Scrolls() ? std::max(0, width() - 2 * scrollButtonWidth_) : width(); }

int TabStrip::FirstTab() const {
  if (!Scrolls()) return 0;
  return std::clamp(first_, 0, LastFirstTab(Rows(), ViewWidth()));
}

void TabStrip::ShowTab(int index) {
  if (Scrolls() && index >= 0) first_ = FirstTabShowing(Rows(), FirstTab(), index, ViewWidth());
  SyncScrollButtons();
  update();
}

void TabStrip::ScrollBy(int tabs) {
  first_ = std::clamp(FirstTab() + tabs, 0, LastFirstTab(Rows(), ViewWidth()));
  SyncScrollButtons();
  update();
}

void TabStrip::SyncScrollButtons() {
  const bool scrolls = Scrolls();
  if (scrolls) {
    const int w = scrollButtonWidth_;
    const int h = tabHeight();
    scrollLeft_->setGeometry(width() - 2 * w, TabsTop(), w, h);
    scrollRight_->setGeometry(width() - w, TabsTop(), w, h);
    const int first = FirstTab();
    scrollLeft_->setEnabled(first > 0);
    scrollRight_->setEnabled(first < LastFirstTab(Rows(), ViewWidth()));
  }
  scrollLeft_->setVisible(scrolls);
  scrollRight_->setVisible(scrolls);
}

int TabStrip::heightForWidth(int width) const {
  // Layouts ask again and again for the same few widths.
  if (width == layoutWidth_) {
    hfwWidth_ = width;
    hfwRows_ = layout_.rows;
  } else if (width != hfwWidth_) {
    hfwWidth_ = width;
    hfwRows_ = LayoutAt(width).rows;
  }
  // An empty strip still keeps the height of one row.
  return std::max(1, hfwRows_) * tabHeight() + kFrame;
}

QSize TabStrip::sizeHint() const { return {totalWidth_, heightForWidth(width())}; }

QSize TabStrip::minimumSizeHint() const { return {0, heightForWidth(width())}; }

void TabStrip::Relayout() {
  QStyleOptionTab opt;
  opt.initFrom(this);
  opt.shape = BarShape(shape_);
  const QFontMetrics fm = fontMetrics();
  const int hspace = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &opt, this);
  const int vspace = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &opt, this);
  styleHeight_ = style()->sizeFromContents(QStyle::CT_TabBarTab, &opt, QSize(hspace, fm.height() + vspace), this).height();

  widths_.clear();
  widths_.reserve(captions_.size());
  if (fixedWidth_ > 0) {
    // A tab N capital Ns wide is meant for N characters: a label that long
    // or shorter is never cut short.
    const int nWidth = fm.horizontalAdvance(QLatin1Char('N'));
    wholeChars_ = nWidth > 0 ? fixedWidth_ / nWidth : 0;
    widths_.assign(captions_.size(), fixedWidth_);
  } else {
    wholeChars_ = 0;
    for (int i = 0; i < count(); ++i) {
      opt.text = Literal(Caption(i));
      const QSize content(fm.size(Qt::TextShowMnemonic, opt.text).width() + hspace, fm.height() + vspace);
      widths_.push_back(style()->sizeFromContents(QStyle::CT_TabBarTab, &opt, content, this).width());
    }
  }
  totalWidth_ = std::accumulate(widths_.begin(), widths_.end(), 0);
  scrollButtonWidth_ = std::max(12, style()->pixelMetric(QStyle::PM_TabBarScrollButtonWidth, &opt, this));
  layoutWidth_ = -1;
  hfwWidth_ = -1;
  textWidths_.clear();
  ShowTab(selected_);
  updateGeometry();
  update();
}

void TabStrip::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int rowsBefore = layout_.rows;
  if (Rows().rows != rowsBefore) updateGeometry();  // sizeHint follows the rows
  first_ = FirstTab();
  SyncScrollButtons();
}

void TabStrip::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange ||
      event->type() == QEvent::LayoutDirectionChange)
    shapes_.clear();
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) Relayout();
}

void TabStrip::paintEvent(QPaintEvent* event) {
  QStylePainter p(this);
  const QRect exposed = event->rect();
  if (hatched_) {
    p.fillRect(exposed, palette().window());
    p.fillRect(exposed, QBrush(palette().color(QPalette::Mid), Qt::BDiagPattern));
  }

  const int h = tabHeight();
  const TabRowLayout& l = Rows();
  const int rows = std::max(1, l.rows);
  QStyleOptionTabBarBase base;
  base.initFrom(this);
  base.shape = BarShape(shape_);
  // The line runs along the page side; the selected tab's row is next to it.
  base.rect = shape_ == Shape::South ? QRect(0, 0, width(), kFrame) : QRect(0, rows * h, width(), kFrame);
  if (selected_ >= 0) base.selectedTabRect = tabRect(selected_);
  p.drawPrimitive(QStyle::PE_FrameTabBarBase, base);
  // A scrolled row ends where the arrows begin.
  if (Scrolls()) p.setClipRect(QRect(0, 0, ViewWidth(), height()));

  const RowOrder order = Order();
  const int scrolled = Scrolls() ? l.x[static_cast<size_t>(FirstTab())] : 0;
  const QFontMetrics fm = fontMetrics();
  const QFontMetricsF exact(font());
  const auto rowOf = [&](int i) { return i >= 0 && i < count() ? l.row[static_cast<size_t>(i)] : -1; };
  const auto drawTab = [&](int i) {
    const auto at = static_cast<size_t>(i);
    QStyleOptionTab opt;
    opt.initFrom(this);
    opt.shape = BarShape(shape_);
    opt.row = l.row[at];
    // Styles draw a tab as if its row stood at the top of the strip, so the
    // painter is moved to the row instead of the rectangle.
    const int top = TabsTop() + order.LineOf(opt.row) * h;
    opt.rect = QRect(l.x[at] - scrolled, 0, l.width[at], h);
    opt.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    if (i == selected_) {
      opt.state |= QStyle::State_Selected;
      if (hasFocus()) opt.state |= QStyle::State_HasFocus;
    }
    const bool first = rowOf(i - 1) != opt.row;
    const bool last = rowOf(i + 1) != opt.row;
    opt.position = first && last ? QStyleOptionTab::OnlyOneTab
                   : first       ? QStyleOptionTab::Beginning
                   : last        ? QStyleOptionTab::End
                                 : QStyleOptionTab::Middle;
    opt.selectedPosition = !first && selected_ == i - 1 ? QStyleOptionTab::PreviousIsSelected
                           : !last && selected_ == i + 1 ? QStyleOptionTab::NextIsSelected
                                                         : QStyleOptionTab::NotAdjacent;
    p.save();
    p.translate(0, top);
    if (i == selected_ || fixedWidth_ <= 0) {
      p.drawControl(QStyle::CE_TabBarTabShape, opt);
    } else {
      // Fixed-width tabs that are not selected differ only in their
      // neighbours: the style paints each kind once.
      p.drawPixmap(opt.rect.topLeft() - QPoint(kPaintSlack, kPaintSlack), TabShape(opt));
    }
    if (fixedWidth_ <= 0) {
      opt.text = Literal(Caption(i));
      p.drawControl(QStyle::CE_TabBarTabLabel, opt);
      p.restore();
      return;
    }
    // Fixed-width tabs are sized to their text (N characters), so the label
    // gets the whole tab rather than the style's padding.
    QRect textRect = opt.rect.adjusted(kTabBorder, 0, -kTabBorder, 0);
    if (const qreal scale = TextScale(i, exact); scale < 1) {
      // Squeezed rather than widened: the core sizes the lower strip for
      // tabs of the fixed width, so a wider tab could push one off the strip.
      p.translate(textRect.left(), 0);
      p.scale(scale, 1);
      textRect = QRect(0, textRect.top(), static_cast<int>(std::ceil(textRect.width() / scale)), textRect.height());
    }
    p.drawItemText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(), Literal(Text(i, fm)),
                   QPalette::WindowText);
    p.restore();
  };
  if (l.rows == 0 || h <= 0) return;
  // Only the lines and columns that meet the exposed rectangle, widened by
  // what a tab's picture holds past its edges (the selected one is always
  // painted, as it spills further).
  const int firstLine = std::max(0, (exposed.top() - kPaintSlack - TabsTop()) / h);
  const int lastLine = std::min(l.rows - 1, (exposed.bottom() + kPaintSlack - TabsTop()) / h);
  const int left = exposed.left() + scrolled - kPaintSlack;
  const int right = exposed.right() + 1 + scrolled + kPaintSlack;
  // Lines from the far side towards the page, the selected tab last: a tab
  // may spill towards the page over its neighbours, and those nearer the
  // page are painted over it.
  const bool downwards = Page() == PageSide::Bottom;
  for (int k = 0; k <= lastLine - firstLine; ++k) {
    const TabSpan span = TabsInRow(l, order.RowAt(downwards ? firstLine + k : lastLine - k), left, right);
    for (int i = span.first; i < span.last; ++i)
      if (i != selected_) drawTab(i);
  }
  if (selected_ >= 0) drawTab(selected_);
}

void TabStrip::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    const int index = tabAt(pos);
    if (index >= 0) ShowTab(index);  // a tab cut off by the arrows comes whole into view
    if (index >= 0 && index != selected_) {
      selected_ = index;
      update();
      NotifySelection();
      emit currentChanged(index);
    }
  }
  emit pressed(event->button(), pos);
  event->accept();
}

void TabStrip::keyPressEvent(QKeyEvent* event) {
  const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
  if (step == 0 || count() == 0) {
    QWidget::keyPressEvent(event);
    return;
  }
  const int next = selected_ < 0 ? 0 : std::clamp(selected_ + step, 0, count() - 1);
  if (next != selected_) {
    selected_ = next;
    ShowTab(next);
    NotifySelection();
    emit currentChanged(next);
  }
  event->accept();
}

}  // namespace kelp::gui
