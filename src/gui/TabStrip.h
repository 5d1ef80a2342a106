#pragma once
#include <QPixmap>
#include <QWidget>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "ports/Ports.h"
#include "views/TabRows.h"

class QStyleOptionTab;
class QToolButton;

namespace kelp::gui {

// A tab strip that can wrap onto several rows (QTabBar cannot). It only
// draws and translates events: a left press on another tab selects it and
// emits currentChanged; every press then emits pressed. Selecting from code
// emits nothing. A single row that does not fit gets two scroll arrows at
// its right end, and the selected tab is always scrolled into view.
class TabStrip : public QWidget, public TabStripView {
  Q_OBJECT
 public:
  // South: tabs drawn on their lower side, for a strip below its page.
  enum class Shape { North, South };

  explicit TabStrip(Shape shape, QWidget* parent = nullptr);

  // TabStripView. Captions are UTF-8. SetTabs keeps the selected index when
  // it still exists, otherwise moves it to the last tab (-1 when empty).
  void SetTabs(const std::vector<std::string>& captions) override;
  // An index out of range selects no tab.
  void SelectTab(int index) override;
  int SelectedTab() const override { return selected_; }
  void SetTabWidth(int pixels) override;
  void SetMultiRow(bool multiRow) override;
  // Geometry for a strip the core lays out (the lower one). SetHeight fixes
  // the height; Width lays out the parent first, so a strip that was just
  // shown reports the width it is about to get.
  void SetVisible(bool visible) override { setVisible(visible); }
  bool IsVisible() const override { return !isHidden(); }
  int Height() const override;
  void SetHeight(int pixels) override;
  int Width() const override;
  int TabHeight() const override { return tabHeight(); }
  int TextWidth(const std::string& text) const override;

  // 0 goes back to the height the style gives.
  void setTabHeight(int pixels);
  void setHatched(bool hatched);
  void setHandCursor(bool hand);

  int count() const { return static_cast<int>(captionEnds_.size()); }
  int rowCount() const { return Rows().rows; }
  int tabHeight() const;
  QRect tabRect(int index) const;
  // The row the layout put the tab on (0 = first tabs). Rows are shown
  // rotated so that the selected tab's row lies next to the page.
  int tabRow(int index) const;
  // Where tabs show: all of the rows, less the scroll arrows of a single row
  // that does not fit.
  QRect tabArea() const;
  // The caption as given, and the label a tab shows. With a fixed tab width
  // of N capital Ns, a label of up to N characters shows whole, a longer one
  // is cut short with an ellipsis.
  QString tabCaption(int index) const;
  QString tabText(int index) const;
  // Below 1 when a label that shows whole is squeezed sideways to fit.
  qreal tabTextScale(int index) const;
  // -1 when no tab is under the point.
  int tabAt(QPoint pos) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 signals:
  // A user selection (mouse or keyboard).
  void currentChanged(int index);
  // Any mouse press, after the selection it caused; pos in widget coordinates.
  void pressed(Qt::MouseButton button, QPoint pos);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  int TabsTop() const;
  PageSide Page() const { return shape_ == Shape::South ? PageSide::Top : PageSide::Bottom; }
  RowOrder Order() const;
  // The rows at the current width; a hidden widget gets no resize event, so
  // they are worked out when asked for.
  const TabRowLayout& Rows() const;
  TabRowLayout LayoutAt(int width) const;
  // Recomputes the tab widths after any change of content or looks.
  void Relayout();

  // Turned into text on first use.
  const QString& Caption(int index) const;
  QString Text(int index, const QFontMetrics& fm) const;
  qreal TextScale(int index, const QFontMetricsF& fm) const;
  // The style's picture of a fixed-width tab that is not selected, painted
  // once per kind.
  const QPixmap& TabShape(const QStyleOptionTab& opt) const;

  // Single-row scrolling: the arrows show while the row does not fit.
  bool Scrolls() const;
  int ViewWidth() const;
  // The tab at the left edge of the view, first_ kept within reach.
  int FirstTab() const;
  void ShowTab(int index);
  void ScrollBy(int tabs);
  void SyncScrollButtons();
  // Tells assistive technology which tab is now selected.
  void NotifySelection();

  Shape shape_;
  // Every caption's bytes end to end, where each ends, and the captions
  // turned into text so far (null until needed).
  std::string captionBytes_;
  std::vector<size_t> captionEnds_;
  mutable std::vector<QString> captions_;
  std::vector<int> widths_;
  mutable TabRowLayout layout_;
  mutable int layoutWidth_ = -1;
  // The last row count heightForWidth worked out, for its width.
  mutable int hfwWidth_ = -1;
  mutable int hfwRows_ = 0;
  int totalWidth_ = 0;
  // Label widths in the strip's font, -1 until needed.
  mutable std::vector<float> textWidths_;
  // Tab pictures by width, height, position, neighbour selected and state.
  mutable std::map<std::tuple<int, int, int, int, int>, QPixmap> shapes_;
  mutable qreal shapeRatio_ = 0;
  int scrollButtonWidth_ = 0;
  int selected_ = -1;
  int first_ = 0;
  QToolButton* scrollLeft_ = nullptr;
  QToolButton* scrollRight_ = nullptr;
  int fixedWidth_ = 0;
  // Fixed-width captions of up to this many characters are never cut short.
  qsizetype wholeChars_ = 0;
  int fixedHeight_ = 0;
  int styleHeight_ = 0;
  bool multiRow_ = true;
  bool hatched_ = false;
};

}  // namespace kelp::gui
