// The tab strip widget, offscreen: rows and their order, scrolling, labels,
// partial paints, accessibility, selection and the signals of a press.
#include <QAccessible>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionTab>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include "TabStrip.h"

using namespace kelp::gui;

namespace {

std::vector<std::string> Captions(int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back("tab" + std::to_string(i));
  return out;
}

// Both signals in one log, so their order shows.
struct SignalLog {
  QStringList entries;
  explicit SignalLog(TabStrip& strip) {
    QObject::connect(&strip, &TabStrip::currentChanged, [this](int i) { entries << QString("changed %1").arg(i); });
    QObject::connect(&strip, &TabStrip::pressed, [this](Qt::MouseButton b, QPoint pos) {
      entries << QString("pressed %1 %2,%3").arg(int(b)).arg(pos.x()).arg(pos.y());
    });
  }
};

// Captions of uneven lengths, for strips that size tabs to their captions.
std::vector<std::string> UnevenCaptions(int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back("tab " + std::string(static_cast<size_t>(1 + i * 7 % 13), 'x'));
  return out;
}

// Paints every tab as a flat block, the selected one in a colour of its own
// and raised by a whole tab height towards the page, as Fusion raises it: a
// strip that puts another tab in that space loses it. Like Fusion, it paints
// a lower tab as an upper one flipped about the top of its own rectangle.
class BlockStyle : public QProxyStyle {
 public:
  static constexpr QRgb kTab = 0xff2040a0;
  static constexpr QRgb kSelected = 0xffa04020;

  BlockStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* p,
                   const QWidget* widget) const override {
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (!tab || (element != CE_TabBarTab && element != CE_TabBarTabShape)) {
      QProxyStyle::drawControl(element, option, p, widget);
      return;
    }
    const bool selected = tab->state & State_Selected;
    const QRect block = tab->rect.adjusted(0, 0, 0, selected ? tab->rect.height() : 0);
    p->save();
    if (tab->shape == QTabBar::RoundedSouth) {
      QTransform flip;
      flip.rotate(180);
      flip.translate(0, -tab->rect.height());
      flip.scale(-1, 1);
      p->setTransform(flip, true);
    }
    p->fillRect(block, QColor::fromRgb(selected ? kSelected : kTab));
    p->restore();
  }
  // Neither labels nor the base line: only the blocks show.
  void drawItemText(QPainter*, const QRect&, int, const QPalette&, bool, const QString&,
                    QPalette::ColorRole) const override {}
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* p,
                     const QWidget* widget) const override {
    if (element != PE_FrameTabBarBase) QProxyStyle::drawPrimitive(element, option, p, widget);
  }
};

// Fusion, counting the labels it paints: one a fixed-width tab.
class CountingStyle : public QProxyStyle {
 public:
  CountingStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}
  mutable int labels = 0;
  void drawItemText(QPainter* p, const QRect& rect, int flags, const QPalette& pal, bool enabled, const QString& text,
                    QPalette::ColorRole role) const override {
    ++labels;
    QProxyStyle::drawItemText(p, rect, flags, pal, enabled, text, role);
  }
};

QString Pressed(Qt::MouseButton b, QPoint pos) { return QString("pressed %1 %2,%3").arg(int(b)).arg(pos.x()).arg(pos.y()); }

}  // namespace

class TabStripTest : public QObject {
  Q_OBJECT

  // Four fixed-width tabs on one row, tab 1 selected.
  static void Prepare(TabStrip& strip) {
    strip.SetTabWidth(80);
    strip.SetTabs(Captions(4));
    strip.resize(400, strip.heightForWidth(400));
    strip.SelectTab(1);
  }

 private slots:
  void rowCountFollowsTheStripWidth_data() {
    QTest::addColumn<int>("tabWidth");
    QTest::addColumn<int>("stripWidth");
    QTest::addColumn<int>("tabs");
    QTest::addColumn<bool>("multiRow");
    QTest::addColumn<int>("rows");
    QTest::newRow("10x64 in 555") << 64 << 555 << 10 << true << 2;
    QTest::newRow("10x64 in 555, one row") << 64 << 555 << 10 << false << 1;
    QTest::newRow("10x64 exactly fill 640") << 64 << 640 << 10 << true << 1;
    QTest::newRow("10x64 in 639") << 64 << 639 << 10 << true << 2;
    QTest::newRow("10x64 in 200") << 64 << 200 << 10 << true << 4;
    QTest::newRow("wider than the strip") << 300 << 200 << 3 << true << 3;
    QTest::newRow("no tabs") << 64 << 555 << 0 << true << 0;
  }
  void rowCountFollowsTheStripWidth() {
    QFETCH(int, tabWidth);
    QFETCH(int, stripWidth);
    QFETCH(int, tabs);
    QFETCH(bool, multiRow);
    QFETCH(int, rows);
    TabStrip strip(TabStrip::Shape::North);
    strip.SetMultiRow(multiRow);
    strip.SetTabWidth(tabWidth);
    strip.SetTabs(Captions(tabs));
    strip.resize(stripWidth, 100);
    QCOMPARE(strip.rowCount(), rows);
    if (tabs == 0) return;
    // The last tab sits on the last row, and every tab is as wide as asked.
    // The selected first tab's row is shown next to the page, below the others.
    const QRect last = strip.tabRect(tabs - 1);
    QCOMPARE(last.width(), tabWidth);
    QCOMPARE(strip.tabRow(tabs - 1), rows - 1);
    QCOMPARE(strip.SelectedTab(), 0);
    QCOMPARE(strip.tabRect(0).bottom(), rows * strip.tabHeight() - 1);
    // Selected, the last tab is shown (a single row scrolls) where a click finds it.
    strip.SelectTab(tabs - 1);
    QCOMPARE(strip.tabAt(strip.tabRect(tabs - 1).center()), tabs - 1);
  }

  // Every tab stays whole on screen and a click on it selects it, whichever
  // tab is selected, though the style paints the selected tab raised.
  void everyTabStaysVisibleAndClickable_data() {
    QTest::addColumn<bool>("south");
    QTest::addColumn<int>("tabWidth");  // 0: sized to the captions
    QTest::addColumn<int>("stripWidth");
    QTest::addColumn<int>("tabs");
    QTest::newRow("upper, 30 tabs of 80 in 400") << false << 80 << 400 << 30;
    QTest::newRow("upper, uneven captions") << false << 0 << 300 << 14;
    QTest::newRow("upper, one row") << false << 80 << 1000 << 5;
    QTest::newRow("upper, tabs wider than the strip") << false << 300 << 200 << 3;
    QTest::newRow("lower, 10 tabs of 64 in 555") << true << 64 << 555 << 10;
    QTest::newRow("lower, 30 tabs of 80 in 400") << true << 80 << 400 << 30;
    QTest::newRow("lower, uneven captions") << true << 0 << 300 << 14;
  }
  void everyTabStaysVisibleAndClickable() {
    QFETCH(bool, south);
    QFETCH(int, tabWidth);
    QFETCH(int, stripWidth);
    QFETCH(int, tabs);
    BlockStyle style;
    TabStrip strip(south ? TabStrip::Shape::South : TabStrip::Shape::North);
    strip.setStyle(&style);
    if (south) strip.setTabHeight(18);
    strip.SetTabWidth(tabWidth);
    strip.SetTabs(tabWidth > 0 ? Captions(tabs) : UnevenCaptions(tabs));
    strip.resize(stripWidth, strip.heightForWidth(stripWidth));
    for (int selected = 0; selected < tabs; ++selected) {
      const QPoint at = strip.tabRect(selected).center();
      QCOMPARE(strip.tabAt(at), selected);
      QTest::mousePress(&strip, Qt::LeftButton, {}, at);
      QCOMPARE(strip.SelectedTab(), selected);

      const QImage image = strip.grab().toImage();
      for (int i = 0; i < tabs; ++i) {
        const QRect r = strip.tabRect(i);
        // Only a tab wider than the strip may pass its right edge.
        QVERIFY2(strip.rect().contains(QRect(r.topLeft(), QSize(std::min(r.width(), stripWidth), r.height()))),
                 qPrintable(QString("tab %1 with %2 selected").arg(i).arg(selected)));
        for (int j = i + 1; j < tabs; ++j) QVERIFY(!r.intersects(strip.tabRect(j)));
        QCOMPARE(strip.tabAt(r.center()), i);
        const QRect inner = r.intersected(strip.rect()).adjusted(2, 2, -2, -2);
        for (const QPoint p :
             {inner.center(), inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()}) {
          QVERIFY2(image.pixel(p) == (i == selected ? BlockStyle::kSelected : BlockStyle::kTab),
                   qPrintable(QString("tab %1 covered at %2,%3 with %4 selected")
                                  .arg(i)
                                  .arg(p.x())
                                  .arg(p.y())
                                  .arg(selected)));
        }
      }
    }
  }

  // One row that does not fit scrolls: whichever tab is selected, from code,
  // by the keyboard or by a click on a tab half under the arrows, it shows
  // whole beside the arrows. So do rows asked for when there would be more
  // than ten, or more than the height the lower strip was given holds.
  void aSingleRowShowsTheSelectedTab_data() {
    QTest::addColumn<bool>("south");
    QTest::addColumn<bool>("rows");
    QTest::addColumn<int>("tabWidth");
    QTest::addColumn<int>("stripWidth");
    QTest::addColumn<int>("tabs");
    QTest::newRow("lower, 20 tabs of 64 in 300") << true << false << 64 << 300 << 20;
    QTest::newRow("lower, 40 tabs of 70 in 555") << true << false << 70 << 555 << 40;
    QTest::newRow("upper, 30 tabs of 80 in 500") << false << false << 80 << 500 << 30;
    QTest::newRow("upper, uneven captions in 250") << false << false << 0 << 250 << 25;
    QTest::newRow("upper, one tab more than fits") << false << false << 100 << 399 << 4;
    QTest::newRow("upper, rows asked for, 11 needed") << false << true << 100 << 399 << 31;
    QTest::newRow("upper, rows asked for, 2 000 needed") << false << true << 0 << 250 << 6000;
    QTest::newRow("lower, rows asked for, 5 in one row's height") << true << true << 64 << 300 << 20;
  }
  void aSingleRowShowsTheSelectedTab() {
    QFETCH(bool, south);
    QFETCH(bool, rows);
    QFETCH(int, tabWidth);
    QFETCH(int, stripWidth);
    QFETCH(int, tabs);
    TabStrip strip(south ? TabStrip::Shape::South : TabStrip::Shape::North);
    if (south) strip.setTabHeight(18);
    strip.SetMultiRow(rows);
    strip.SetTabWidth(tabWidth);
    if (south && rows) strip.SetHeight(28);  // as the core fixes the lower strip's height
    strip.SetTabs(tabWidth > 0 ? Captions(tabs) : UnevenCaptions(tabs));
    strip.resize(stripWidth, south ? 28 : strip.heightForWidth(stripWidth));
    QCOMPARE(strip.rowCount(), 1);
    if (!south) QCOMPARE(strip.height(), strip.tabHeight() + 2);
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    const auto* left = strip.findChild<QToolButton*>("ScrollLeftButton");
    const auto* right = strip.findChild<QToolButton*>("ScrollRightButton");
    QVERIFY(left && right);
    const auto shows = [&](int i) {
      const QRect r = strip.tabRect(i);
      return strip.tabArea().contains(r) && strip.tabAt(r.center()) == i && left->isVisible() && right->isVisible() &&
             !strip.tabArea().intersects(left->geometry()) && !strip.tabArea().intersects(right->geometry());
    };
    // Far jumps both ways, then every tab in turn.
    std::vector<int> order = {tabs - 1, 0, tabs / 2, tabs - 2, 1};
    for (int i = 0; i < tabs; ++i) order.push_back(i);
    for (const int i : order) {
      strip.SelectTab(i);
      QVERIFY2(shows(i), qPrintable(QString("tab %1 selected from code").arg(i)));
    }
    strip.SelectTab(0);
    for (int i = 1; i < tabs; ++i) {
      QTest::keyClick(&strip, Qt::Key_Right);
      QVERIFY2(strip.SelectedTab() == i && shows(i), qPrintable(QString("tab %1 reached by key").arg(i)));
    }
    strip.SelectTab(0);
    // The tab cut off by the arrows, clicked on its visible part.
    int cut = 0;
    while (cut + 1 < tabs && strip.tabRect(cut + 1).left() < strip.tabArea().right()) ++cut;
    QVERIFY(!strip.tabArea().contains(strip.tabRect(cut)));
    const QRect cutRect = strip.tabRect(cut);
    QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(cutRect.left() + 2, cutRect.center().y()));
    QCOMPARE(strip.SelectedTab(), cut);
    QVERIFY(shows(cut));
  }

  void theArrowsScrollOneTabAtATimeUpToTheEnds() {
    TabStrip strip(TabStrip::Shape::South);
    strip.setTabHeight(18);
    strip.SetMultiRow(false);
    strip.SetTabWidth(64);
    strip.SetTabs(Captions(20));
    strip.resize(300, 28);
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    auto* left = strip.findChild<QToolButton*>("ScrollLeftButton");
    auto* right = strip.findChild<QToolButton*>("ScrollRightButton");
    QVERIFY(left && right && left->isVisible() && right->isVisible());
    QVERIFY(!left->isEnabled());
    int clicks = 0;
    while (right->isEnabled() && clicks < 20) {
      QTest::mouseClick(right, Qt::LeftButton);
      ++clicks;
      QCOMPARE(strip.tabRect(clicks).left(), strip.tabArea().left());
    }
    // Stops once the last tab shows whole.
    QVERIFY(strip.tabArea().contains(strip.tabRect(19)));
    QVERIFY(!strip.tabArea().contains(strip.tabRect(clicks - 1)));
    QVERIFY(left->isEnabled());
    QCOMPARE(strip.SelectedTab(), 0);  // scrolling selects nothing
    for (int i = 0; i < clicks && left->isEnabled(); ++i) QTest::mouseClick(left, Qt::LeftButton);
    QVERIFY(!left->isEnabled());
    QCOMPARE(strip.tabRect(0).left(), 0);
    // No arrows once everything fits, or on several rows.
    strip.resize(20 * 64, 28);
    QVERIFY(left->isHidden() && right->isHidden());
    QCOMPARE(strip.tabArea().width(), strip.width());
    strip.resize(300, 28);
    QVERIFY(right->isVisible());
    strip.SetMultiRow(true);
    QVERIFY(left->isHidden() && right->isHidden());
  }

  // A tab N capital Ns wide (the lower strip's N characters) shows any label
  // of up to N characters whole, even of letters wider than N: inside the
  // tab's margins when it fits there, squeezed when even the whole tab is too
  // narrow; the tab keeps its width. A longer label is cut short.
  void labelsOfUpToNCharactersShowWhole_data() {
    QTest::addColumn<QString>("fill");  // the label repeats it
    QTest::addColumn<QFont>("font");
    const QFont serif("DejaVu Serif", 13);
    for (const char* fill : {"W", "M", "1234567890", "N", "il", "Wi1&"}) {
      QTest::addRow("%s, default font", fill) << QString(fill) << QApplication::font();
      QTest::addRow("%s, serif 13", fill) << QString(fill) << serif;
    }
  }
  void labelsOfUpToNCharactersShowWhole() {
    QFETCH(QString, fill);
    QFETCH(QFont, font);
    TabStrip strip(TabStrip::Shape::South);
    strip.setFont(font);
    strip.setTabHeight(18);
    TabStrip alone(TabStrip::Shape::South);  // one tab, to see where its label is painted
    alone.setFont(font);
    alone.setTabHeight(18);
    const QFontMetricsF fm(strip.font());
    for (int n = 1; n <= 20; ++n) {
      QString label;
      while (label.size() < n) label += fill;
      label.truncate(n);
      const QString longer = label + QString(n, 'W');  // more than N characters, wider than the tab
      const QString shorter = label.left(std::max(1, n / 2));
      const int tabWidth = n * strip.TextWidth("N");
      strip.SetTabWidth(tabWidth);
      strip.SetTabs({label.toStdString(), longer.toStdString(), shorter.toStdString()});
      strip.resize(2000, 28);
      const QString what = QString("%1 characters").arg(n);
      for (int i : {0, 2}) {
        const QString shown = i == 0 ? label : shorter;
        QCOMPARE(strip.tabText(i), shown);
        QCOMPARE(strip.tabRect(i).width(), tabWidth);
        const qreal room = tabWidth - 2;  // inside the tab's border
        const qreal text = fm.horizontalAdvance(shown);
        QVERIFY2(text * strip.tabTextScale(i) <= room + 0.01, qPrintable(what));
        if (text <= room) QVERIFY2(strip.tabTextScale(i) == 1, qPrintable(what));
      }
      QCOMPARE(strip.tabRect(1).width(), tabWidth);
      // One N leaves no room for an ellipsis; the lower strip starts at two.
      if (n >= 2) QVERIFY2(strip.tabText(1).endsWith(QChar(0x2026)), qPrintable(what + ": " + strip.tabText(1)));

      // The label's ink lies within its tab.
      alone.SetTabWidth(tabWidth);
      alone.SetTabs({label.toStdString()});
      alone.resize(tabWidth + 40, 28);
      const QImage image = alone.grab().toImage();
      const QRect tab = alone.tabRect(0);
      int ink = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          if (qGray(image.pixel(x, y)) < 80) {
            ++ink;
            QVERIFY2(tab.contains(x, y), qPrintable(QString("%1: ink at %2,%3").arg(what).arg(x).arg(y)));
          }
      QVERIFY2(ink > 0, qPrintable(what));
    }
  }

  // A label cut short keeps at least its first character: the 20-pixel tabs
  // of an alphabetical index show their letters, never an ellipsis alone.
  void aCutLabelKeepsItsFirstCharacter_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("width");
    QTest::addColumn<QFont>("font");
    const QFont serif("DejaVu Serif", 13);
    for (const QFont& font : {QApplication::font(), serif}) {
      const QString f = font == serif ? ", serif 13" : "";
      for (const char letter : {'A', 'M', 'W', 'Z', 'i'})
        QTest::addRow("index tab %c%s", letter, qPrintable(f))
            << QString(letter) + "    #" << QString(letter) << 20 << font;
      QTest::addRow("umlaut%s", qPrintable(f)) << QString::fromUtf8("\u00C4rger    #") << QString::fromUtf8("\u00C4") << 20 << font;
      QTest::addRow("accent as its own mark%s", qPrintable(f))
          << QString::fromUtf8("e\u0301t\u00E9    #") << QString::fromUtf8("e\u0301") << 20 << font;
      QTest::addRow("outside the BMP%s", qPrintable(f))
          << QString::fromUtf8("\U0001D11E clef") << QString::fromUtf8("\U0001D11E") << 20 << font;
      QTest::addRow("CJK%s", qPrintable(f)) << QString::fromUtf8("\u5B57\u5178\u5B57\u5178") << QString::fromUtf8("\u5B57") << 12 << font;
      QTest::addRow("leading blanks%s", qPrintable(f)) << QString("   Bob   #") << QString("B") << 20 << font;
      QTest::addRow("very narrow%s", qPrintable(f)) << QString("Wxyz") << QString("W") << 6 << font;
    }
  }
  void aCutLabelKeepsItsFirstCharacter() {
    QFETCH(QString, caption);
    QFETCH(QString, first);
    QFETCH(int, width);
    QFETCH(QFont, font);
    TabStrip strip(TabStrip::Shape::South);
    strip.setFont(font);
    strip.setTabHeight(18);
    strip.SetTabWidth(width);
    strip.SetTabs({caption.toStdString(), caption.toStdString()});
    strip.resize(200, 28);
    const QString shown = strip.tabText(0);
    QCOMPARE(shown, first + QChar(0x2026));
    // The label stays inside the tab, squeezed when it is wider.
    const QFontMetricsF fm(strip.font());
    QVERIFY2(fm.horizontalAdvance(shown) * strip.tabTextScale(0) <= width - 2 + 0.01, qPrintable(shown));
    QCOMPARE(strip.tabRect(0).width(), width);
  }

  // A paint of part of a strip of 2 000 tabs, or of the most rows a strip
  // wraps onto, paints the tabs that meet the part and no others, and the
  // part looks as in a paint of the whole.
  void aPartialPaintPaintsOnlyTheTabsThatMeetIt_data() {
    QTest::addColumn<bool>("multiRow");
    QTest::addColumn<QRect>("part");
    QTest::newRow("rows, a band across the middle") << true << QRect(0, 5 * 18 + 5, 555, 30);
    QTest::newRow("rows, a small piece") << true << QRect(200, 4 * 18 - 3, 10, 10);
    QTest::newRow("rows, the top") << true << QRect(0, 0, 555, 20);
    QTest::newRow("rows, the bottom") << true << QRect(0, 9 * 18, 555, 30);
    QTest::newRow("one row, a piece") << false << QRect(200, 0, 100, 28);
    QTest::newRow("one row, all of it") << false << QRect(0, 0, 555, 28);
  }
  void aPartialPaintPaintsOnlyTheTabsThatMeetIt() {
    QFETCH(bool, multiRow);
    QFETCH(QRect, part);
    const int kTabs = multiRow ? 8 * kelp::kMaxTabRows : 2000;  // 8 tabs of 64 to a row of 555
    CountingStyle style;
    TabStrip strip(TabStrip::Shape::South);
    strip.setStyle(&style);
    strip.setHatched(true);
    strip.setTabHeight(18);
    strip.SetMultiRow(multiRow);
    strip.SetTabWidth(64);
    strip.SetTabs(Captions(kTabs));
    strip.resize(555, multiRow ? strip.heightForWidth(555) : 28);
    QCOMPARE(strip.rowCount(), multiRow ? kelp::kMaxTabRows : 1);
    strip.SelectTab(kTabs / 2);
    const QImage whole = strip.grab().toImage().convertToFormat(QImage::Format_ARGB32);

    style.labels = 0;
    QPixmap partial(strip.size());  // as grab() paints
    partial.fill(Qt::transparent);
    strip.render(&partial, part.topLeft(), QRegion(part));
    const QImage image = partial.toImage().convertToFormat(QImage::Format_ARGB32);
    int meeting = 0;
    int near = 0;  // within a few pixels: a style may paint a little past a tab
    for (int i = 0; i < kTabs; ++i) {
      meeting += strip.tabRect(i).intersects(part & strip.tabArea());
      near += strip.tabRect(i).intersects(part.adjusted(-4, -4, 4, 4) & strip.tabArea());
    }
    QVERIFY(meeting > 0);
    QVERIFY2(style.labels >= meeting && style.labels <= near + 1,  // + the selected tab, painted last
             qPrintable(QString("%1 labels for %2 tabs").arg(style.labels).arg(meeting)));
    const QRect shown = part & strip.rect();
    QCOMPARE(image.copy(shown), whole.copy(shown));
  }

  // Assistive technology sees a page tab list of page tabs named by their
  // captions, where the strip shows them.
  void accessibleAsAPageTabList() {
    TabStrip strip(TabStrip::Shape::North);
    strip.SetMultiRow(false);
    strip.SetTabWidth(40);
    strip.SetTabs({"first", "a caption too long for its tab", "third", "fourth", "fifth", "sixth"});
    strip.resize(180, strip.heightForWidth(180));
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    strip.SelectTab(1);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&strip);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::PageTabList);
    QCOMPARE(list->childCount(), 6);
    QVERIFY(!list->child(6));
    for (int i = 0; i < 6; ++i) {
      QAccessibleInterface* tab = list->child(i);
      QVERIFY(tab && tab->isValid());
      QCOMPARE(tab->role(), QAccessible::PageTab);
      QCOMPARE(tab->text(QAccessible::Name), strip.tabCaption(i));
      QCOMPARE(tab->parent(), list);
      QCOMPARE(list->indexOfChild(tab), i);
      QCOMPARE(tab->state().selected, i == 1);
      // Its rectangle on screen is the part the strip shows.
      const QRect shown = strip.tabRect(i) & strip.tabArea();
      QCOMPARE(tab->state().invisible, shown.isEmpty());
      if (shown.isEmpty()) continue;
      QCOMPARE(tab->rect(), QRect(strip.mapToGlobal(shown.topLeft()), shown.size()));
      QCOMPARE(list->childAt(tab->rect().center().x(), tab->rect().center().y()), tab);
    }
    QCOMPARE(list->child(1)->text(QAccessible::Name), QString("a caption too long for its tab"));
    QVERIFY(list->child(5)->state().invisible);  // scrolled out of view
    // Fewer tabs: the ones gone are no longer valid.
    QAccessibleInterface* last = list->child(5);
    strip.SetTabs({"one", "two"});
    QCOMPARE(list->childCount(), 2);
    QVERIFY(!last->isValid());
  }

  void automaticWidthFollowsTheCaption() {
    TabStrip strip(TabStrip::Shape::North);
    strip.SetTabs({"a", "a much longer caption", "\xC3\xA9t\xC3\xA9"});
    QVERIFY(strip.tabRect(1).width() > strip.tabRect(0).width());
    QCOMPARE(strip.tabRect(1).left(), strip.tabRect(0).right() + 1);
    strip.SetTabWidth(70);
    for (int i = 0; i < 3; ++i) QCOMPARE(strip.tabRect(i).width(), 70);
  }

  void selectingFromCodeEmitsNothing() {
    TabStrip strip(TabStrip::Shape::North);
    Prepare(strip);
    SignalLog log(strip);
    strip.SelectTab(3);
    QCOMPARE(strip.SelectedTab(), 3);
    strip.SetTabs(Captions(2));  // the selection moves onto the last tab left
    QCOMPARE(strip.SelectedTab(), 1);
    QCOMPARE(log.entries, QStringList());
  }

  void leftPressOnAnotherTabSelectsThenReportsThePress() {
    TabStrip strip(TabStrip::Shape::North);
    Prepare(strip);
    SignalLog log(strip);
    const QPoint at = strip.tabRect(2).center();
    QTest::mousePress(&strip, Qt::LeftButton, {}, at);
    QCOMPARE(strip.SelectedTab(), 2);
    QCOMPARE(log.entries, QStringList({"changed 2", Pressed(Qt::LeftButton, at)}));
  }

  void otherPressesOnlyReportThePress_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("tab");
    QTest::newRow("right on another tab") << int(Qt::RightButton) << 3;
    QTest::newRow("middle on another tab") << int(Qt::MiddleButton) << 0;
    QTest::newRow("left on the selected tab") << int(Qt::LeftButton) << 1;
  }
  void otherPressesOnlyReportThePress() {
    QFETCH(int, button);
    QFETCH(int, tab);
    TabStrip strip(TabStrip::Shape::South);
    Prepare(strip);
    SignalLog log(strip);
    const QPoint at = strip.tabRect(tab).center();
    QTest::mousePress(&strip, Qt::MouseButton(button), {}, at);
    QCOMPARE(strip.SelectedTab(), 1);
    QCOMPARE(log.entries, QStringList({Pressed(Qt::MouseButton(button), at)}));
  }

  void arrowKeysMoveTheSelectionUpToTheEnds() {
    TabStrip strip(TabStrip::Shape::North);
    Prepare(strip);
    SignalLog log(strip);
    QTest::keyClick(&strip, Qt::Key_Left);
    QTest::keyClick(&strip, Qt::Key_Left);  // already on the first tab
    QTest::keyClick(&strip, Qt::Key_Right);
    QCOMPARE(strip.SelectedTab(), 1);
    QCOMPARE(log.entries, QStringList({"changed 0", "changed 1"}));
  }

  void heightGrowsWithTheRows() {
    TabStrip strip(TabStrip::Shape::South);
    strip.setTabHeight(18);
    strip.SetTabWidth(64);
    strip.SetTabs(Captions(10));
    QVERIFY(strip.hasHeightForWidth());
    QCOMPARE(strip.heightForWidth(555) - strip.heightForWidth(700), 18);
    QCOMPARE(strip.heightForWidth(200) - strip.heightForWidth(700), 3 * 18);
    strip.resize(700, 50);
    const int oneRow = strip.sizeHint().height();
    strip.resize(555, 50);
    QCOMPARE(strip.sizeHint().height() - oneRow, 18);
    QCOMPARE(strip.minimumSizeHint().height(), strip.sizeHint().height());
    QCOMPARE(strip.tabRect(9).height(), 18);
    // An empty strip keeps the height of one row.
    strip.SetTabs({});
    QCOMPARE(strip.sizeHint().height(), oneRow);
  }

  void aLayoutGivesTheStripTheHeightOfItsRows() {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* strip = new TabStrip(TabStrip::Shape::North, &page);
    strip->SetTabWidth(64);
    strip->SetTabs(Captions(10));
    layout->addWidget(strip);
    layout->addStretch(1);
    page.resize(700, 300);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(strip->rowCount(), 1);
    const int oneRow = strip->height();
    page.resize(555, 300);
    QCOMPARE(strip->rowCount(), 2);
    QCOMPARE(strip->height(), oneRow + strip->tabHeight());
    // More tabs ask the layout again.
    strip->SetTabs(Captions(20));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(strip->rowCount(), 3);
    QCOMPARE(strip->height(), oneRow + 2 * strip->tabHeight());
  }
};

QTEST_MAIN(TabStripTest)
#include "TabStripTest.moc"
