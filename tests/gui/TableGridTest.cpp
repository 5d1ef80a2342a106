// The table grid on the real main window, offscreen.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QClipboard>
#include <QTemporaryDir>
#include <QtTest>

#include "GuiFixture.h"

#include "CommandWidgets.h"
#include "MainWindow.h"
#include "NoteEditor.h"
#include "TabStrip.h"
#include "TableGrid.h"
#include "AsciiAdvances.h"
#include "views/TableNotes.h"
#include "window/WindowCore.h"

using namespace kelp;
using namespace kelp::gui;
using namespace kelp::gui::test;

class TableGridTest : public QObject {
  Q_OBJECT

  WindowFixture f_;

  // A notebook whose first tab is a table note.
  void Open(const QByteArray& table) {
    WriteFile(f_.dir->filePath("tab0.tbs"), "people#\r\nplain\r\n");
    WriteFile(f_.dir->filePath("0-0.txt"), table);
    QVERIFY(f_.Open());
  }
  TableGrid& Grid() { return f_.window->Grid(); }
  QRect CellRect(int col, int row) { return Grid().visualRect(Grid().Model().index(row - 1, col)); }
  QString Cell(int col, int row) { return Grid().Model().index(row - 1, col).data().toString(); }
  // Keys go where the user's keys go: to the focused widget, the in-place
  // editor once typing has opened it.
  void Type(const QString& text) {
    for (QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
  }
  void Key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

 private slots:
  void init() { f_.Reset(); }
  void cleanup() { f_.TearDown(); }

  void tableNoteShowsInTheEditorsPlace() {
    Open("Name\r\nPhone\r\n__________\r\nAnn\r\n42");
    QVERIFY(Grid().isVisible());
    QVERIFY(!f_.window->Editor().isVisible());
    QCOMPARE(Grid().Model().rowCount(), 1);
    QCOMPARE(Grid().Model().columnCount(), 3);
    QCOMPARE(Grid().Model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Name"));
    QCOMPARE(Cell(1, 1), QString("42"));
    QCOMPARE(Grid().horizontalHeader()->sectionSize(2), 64);
    const int pt = QFontInfo(f_.window->Editor().font()).pointSize();
    QCOMPARE(Grid().rowHeight(0), 2 * pt);
    QVERIFY(f_.window->CommandBar().Action("ShowInTableForm1")->isChecked());
    QVERIFY(f_.window->CommandBar().Action("CutRow2")->isEnabled());

    QTest::keyClick(&Grid(), Qt::Key_T, Qt::ControlModifier);  // back to text
    QVERIFY(!Grid().isVisible());
    QVERIFY(f_.window->Editor().isVisible());
    QVERIFY(!f_.window->CommandBar().Action("CutRow2")->isEnabled());
    QCOMPARE(ReadFile(f_.dir->filePath("tab0.tbs")), QByteArray("people\r\nplain\r\n"));
  }

  // No click first: keys reach the grid at start, then the editor after a
  // switch to a text note, then the grid again.
  void typingReachesTheShownViewWithoutAClick() {
    Open("Name\r\n__________\r\nAnn");
    QCOMPARE(QApplication::focusWidget(), &Grid());
    Type("Bo");
    Key(Qt::Key_Return);
    QCOMPARE(Cell(0, 1), QString("Bo"));
    Key(Qt::Key_Right);  // out of the cell, onto the next one
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(f_.window->Core().session().State().CurrentTab, 1);
    QCOMPARE(QApplication::focusWidget(), &f_.window->Editor());
    Type("typed");
    QCOMPARE(f_.window->Editor().toPlainText(), QString("typed"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), &Grid());
    QCOMPARE(Cell(0, 1), QString("Bo"));
  }

  // The Edit shortcuts reach their commands while a cell is being edited in
  // place: Ctrl+V gives the whole cell the clipboard's first line.
  void editShortcutsActOnTheWholeCellWhileEditing() {
    Open("Name\r\n__________\r\nAnn");
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, CellRect(0, 1).center());
    Type("Bo");  // opens the in-place editor
    QVERIFY(QApplication::focusWidget() != &Grid());
    QGuiApplication::clipboard()->setText("first\nsecond\nthird");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Cell(0, 1), QString("first"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("first"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(Cell(0, 1), QString());
    QVERIFY(f_.window->Core().session().State().NoteModified);
  }

  void columnsWidenToTheTextWidthPlus5() {
    Open("Name\r\nA remark that is much wider than sixty-four pixels\r\n__________\r\nAnn");
    QHeaderView* header = Grid().horizontalHeader();
    QCOMPARE(header->sectionSize(0), 64);
    const QString wide("A remark that is much wider than sixty-four pixels");
    QCOMPARE(header->sectionSize(1), Grid().TextWidth(wide.toStdString()) + 5);
    // The user drags a border.
    header->resizeSection(1, 30);
    QCOMPARE(header->sectionSize(1), 30);
  }

  void quickWidthsMatchTheShapedWidth() {
    const char* const texts[] = {"AVATAR To Ty WA LT.", "Entry number 12345", "x", "office staff", "caf\xC3\xA9",
                                 "tab\there", "\xE4\xB8\xAD\xE6\x96\x87", "  spaced  out  "};
    TableGrid grid;
    for (QFont font : {QFont("DejaVu Sans", 10), QFont("DejaVu Serif", 13), QFont("Monospace", 9)}) {
      grid.setFont(font);
      for (int pass = 0; pass < 2; ++pass)  // the second from the pairs the first measured
        for (const char* t : texts) {
          const int shaped = grid.fontMetrics().horizontalAdvance(QString::fromUtf8(t));
          QVERIFY2(std::abs(grid.TextWidth(t) - shaped) <= 1, t);
        }
    }
  }

  // All pairs measured in one go give each pair's own advance, and a large
  // batch summed side by side gives the widths one at a time would.
  void widthsMeasuredAtOnceMatchThoseMeasuredOneByOne() {
    for (QFont font : {QFont("DejaVu Sans", 10), QFont("DejaVu Serif", 13)}) {
      AsciiAdvances all, each;
      all.SetFont(font);
      each.SetFont(font);
      all.MeasureAll();
      for (char a = ' '; a <= '~'; ++a) {
        QCOMPARE(all.Width(std::string(1, a)), each.Width(std::string(1, a)));
        for (char b = ' '; b <= '~'; ++b) {
          const std::string pair{a, b};
          QCOMPARE(all.Width(pair), each.Width(pair));
        }
      }
    }
    TableGrid grid;
    std::vector<std::string> owned;
    for (int i = 0; i < 40000; ++i)
      owned.push_back(i % 7 == 0 ? "caf\xC3\xA9 " + std::to_string(i) : i % 5 == 0 ? std::string() : "Entry number " + std::to_string(i));
    const std::vector<std::string_view> texts(owned.begin(), owned.end());
    const std::vector<int> widths = grid.TextWidths(texts);
    QCOMPARE(widths.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) QCOMPARE(widths[i], grid.TextWidth(texts[i]));
  }

  void typingIntoABodyCellAndSwitchingTabsWritesTheFile() {
    Open("Name\r\nPhone\r\n__________\r\nAnn\r\n42");
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, CellRect(1, 1).center());
    QCOMPARE(Grid().CurrentCell().col, 1);
    QCOMPARE(Grid().CurrentCell().row, 1);
    Type("43");  // typing starts an edit and replaces the text
    QVERIFY(f_.window->Core().session().State().NoteModified);
    QCOMPARE(Grid().Model().rowCount(), 2);  // an empty row follows the last edited one
    Key(Qt::Key_Tab);  // ends the edit, moves on
    QCOMPARE(Grid().CurrentCell().col, 2);
    Type("x");
    Key(Qt::Key_Escape);  // cancels this one
    QCOMPARE(Cell(2, 1), QString());
    // Switch by clicking the other tab, with an edit still open.
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, CellRect(0, 2).center());
    Type("Bo");
    TabStrip& strip = f_.window->UpperTabs();
    QTest::mouseClick(&strip, Qt::LeftButton, {}, strip.tabRect(1).center());
    QCOMPARE(f_.window->Core().session().State().CurrentTab, 1);
    QCOMPARE(ReadFile(f_.dir->filePath("0-0.txt")),
             QByteArray("Name\r\nPhone\r\n__________\r\nAnn\r\n43\r\n__________\r\nBo\r\n__________\r\n"));
    QVERIFY(!Grid().isVisible());
  }

  void theHeaderCannotBeEdited() {
    Open("Name\r\n__________\r\nAnn");
    QHeaderView* header = Grid().horizontalHeader();
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 10, 5));
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, CellRect(0, 1).center());
    Key(Qt::Key_Up);  // the header row is never current
    QCOMPARE(Grid().CurrentCell().row, 1);
    Type("Z");
    Key(Qt::Key_Return);
    QCOMPARE(Grid().Model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Name"));
    QCOMPARE(Cell(0, 1), QString("Z"));
  }

  void rowCommandsRedrawAndTheHeaderFollowsAPaste() {
    Open("a\r\nb\r\n__________\r\nc\r\nd");
    Grid().SetCurrentCell(1, 1);
    QVERIFY(f_.Trigger("CopyRow2"));
    QVERIFY(f_.Trigger("PasteColumn2"));
    QCOMPARE(Grid().Model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString("c"));
    QVERIFY(f_.Trigger("InsertBlankRow1"));
    QCOMPARE(Grid().Model().rowCount(), 2);
    QCOMPARE(Cell(0, 1), QString());
    QCOMPARE(Cell(0, 2), QString("c"));
    QVERIFY(f_.Trigger("CutColumn2"));
    QCOMPARE(Grid().Model().columnCount(), 2);
    QCOMPARE(Cell(1, 2), QString());
  }

  void gridLinesFollowTheOptions() {
    Open("a\r\n__________\r\nb\r\n__________\r\nc");
    const QRect r = CellRect(0, 2);  // not the current cell, which is highlighted
    auto pixel = [&](QPoint p) { return Grid().viewport()->grab().toImage().pixelColor(p); };
    const QColor base = pixel(r.center());
    QVERIFY(pixel(QPoint(r.center().x(), r.bottom())) != base);  // horizontal lines are on by default
    QCOMPARE(pixel(QPoint(r.right(), r.center().y())), base);
    QVERIFY(f_.Trigger("ShowHorizontalLinesinthetable1"));
    QVERIFY(f_.Trigger("ShowVerticalLinesinthetable1"));
    QCOMPARE(pixel(QPoint(r.center().x(), r.bottom())), base);
    QVERIFY(pixel(QPoint(r.right(), r.center().y())) != base);
  }

  // Plain cells leave out the style's item panel: it must draw nothing
  // there, while a selected cell still gets its highlight.
  void plainCellsLookAsIfTheStyleDrewTheirPanel() {
    Open("a\r\n__________\r\nb");
    QStyleOptionViewItem opt;
    opt.initFrom(Grid().viewport());
    opt.widget = &Grid();
    opt.rect = QRect(0, 0, 80, 22);
    opt.state = QStyle::State_Enabled | QStyle::State_Active;
    const QModelIndex index = Grid().Model().index(0, 0);
    auto paint = [&](QStyle::State extra, bool panelFirst) {
      QImage image(80, 22, QImage::Format_ARGB32_Premultiplied);
      image.fill(Grid().viewport()->palette().color(QPalette::Base));
      QPainter p(&image);
      QStyleOptionViewItem o = opt;
      o.state |= extra;
      if (panelFirst) {
        // The model gives plain cells no brush, check or picture.
        Grid().style()->drawControl(QStyle::CE_ItemViewItem, &o, &p, &Grid());
      }
      Grid().itemDelegate()->paint(&p, o, index);
      return image;
    };
    QCOMPARE(paint({}, false), paint({}, true));
    QVERIFY(paint(QStyle::State_Selected, false) != paint({}, false));
  }

  void rightClickOpensTheGridPopup() {
    Open("a\r\n__________\r\nb");
    QContextMenuEvent event(QContextMenuEvent::Mouse, CellRect(0, 1).center(),
                            Grid().viewport()->mapToGlobal(CellRect(0, 1).center()));
    QApplication::sendEvent(Grid().viewport(), &event);
    QMenu* popup = f_.window->CommandBar().Popup("PopupMenuOnGrid2");
    QVERIFY(popup);
    QTRY_VERIFY(popup->isVisible());
    QVERIFY(f_.window->CommandBar().Action("CutRow1")->isEnabled());
    popup->close();
  }

  void aLargeTableNeedsNoWidgetPerCell() {
    QByteArray text;
    for (int i = 0; i < 100000; ++i) text += "row " + QByteArray::number(i) + "\r\nsecond\r\nthird\r\n__________\r\n";
    Open(text);
    QCOMPARE(Grid().Model().rowCount(), 100000);
    QCOMPARE(Cell(2, 99999), QString("third"));
    QVERIFY(Grid().findChildren<QWidget*>().size() < 50);
    Grid().scrollToBottom();
    QTest::qWait(10);
    QVERIFY(Grid().findChildren<QWidget*>().size() < 50);
  }
};

QTEST_MAIN(TableGridTest)
#include "TableGridTest.moc"
