// The lower tab strip with 25 000 subtabs: a paint of what a window shows of
// it with rows asked for (too many: one scrolled row) and on one scrolled row,
// a paint of the fullest strip that still wraps, and putting the labels on it.
// Baselines from the same run: a plain widget of the same size painting its
// background, and a strip of one row of tabs.
#include <QApplication>

#include <string>
#include <vector>

#include "BenchUtil.h"
#include "TabStrip.h"
#include "views/TabRows.h"

using namespace kelp;

namespace {

constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 600;
constexpr int kChars = 8;

std::vector<std::string> Labels(int n) {
  std::vector<std::string> out;
  out.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out.push_back(("Part " + std::to_string(i)).substr(0, kChars));
  return out;
}

// A lower strip as the main window sets it up, at the top of a window-sized
// parent, as tall as its rows (on one row: the 28 pixels of a single row).
struct Strip {
  QWidget window;
  gui::TabStrip* strip;
  Strip(int tabs, bool multiRow) {
    window.resize(kWindowWidth, kWindowHeight);
    strip = new gui::TabStrip(gui::TabStrip::Shape::South, &window);
    strip->setHatched(true);
    strip->setTabHeight(18);
    strip->SetMultiRow(multiRow);
    strip->SetTabWidth(kChars * strip->TextWidth("N"));
    strip->SetTabs(Labels(tabs));
    strip->setGeometry(0, 0, kWindowWidth, multiRow ? strip->heightForWidth(kWindowWidth) : 28);
    strip->SelectTab(tabs / 2);
    window.show();
    QApplication::processEvents();
  }
};

double PaintSeconds(QWidget& w) {
  return bench::MedianSeconds(21, [&] { w.repaint(); });
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  constexpr int kTabs = 25000;

  QWidget plainWindow;
  plainWindow.resize(kWindowWidth, kWindowHeight);
  auto* plain = new QWidget(&plainWindow);
  plain->setAutoFillBackground(true);
  plain->setGeometry(0, 0, kWindowWidth, kWindowHeight);
  plainWindow.show();
  QApplication::processEvents();
  const double plainPaint = PaintSeconds(*plain);

  Strip oneRow(kWindowWidth / (kChars * 9), true);  // about one row of tabs
  const double oneRowPaint = PaintSeconds(*oneRow.strip);

  Strip rows(kTabs, true);
  std::printf("%d tabs with rows asked for: %d row(s), strip %dx%d in a %dx%d window\n", rows.strip->count(),
              rows.strip->rowCount(), rows.strip->width(), rows.strip->height(), kWindowWidth, kWindowHeight);
  const double rowsPaint = PaintSeconds(*rows.strip);
  bench::Report("paint, 25 000 tabs, rows asked for", rowsPaint, plainPaint, "plain widget");
  bench::Report("paint, 25 000 tabs, rows asked for", rowsPaint, oneRowPaint, "one row of tabs");

  const int perRow = kWindowWidth / (kChars * rows.strip->TextWidth("N"));
  Strip fullest(perRow * kMaxTabRows, true);
  std::printf("%d tabs on %d rows, strip %dx%d\n", fullest.strip->count(), fullest.strip->rowCount(),
              fullest.strip->width(), fullest.strip->height());
  const double fullestPaint = PaintSeconds(*fullest.strip);
  bench::Report("paint, the most rows a strip wraps onto", fullestPaint, oneRowPaint, "one row of tabs");

  Strip scrolled(kTabs, false);
  const double scrolledPaint = PaintSeconds(*scrolled.strip);
  bench::Report("paint, 25 000 tabs on one scrolled row", scrolledPaint, plainPaint, "plain widget");
  bench::Report("paint, 25 000 tabs on one scrolled row", scrolledPaint, oneRowPaint, "one row of tabs");

  bool flip = false;
  const double change = bench::MedianSeconds(9, [&] {
    rows.strip->SelectTab((flip = !flip) ? 3 : kTabs - 3);
    rows.strip->repaint();
  });
  bench::Report("select a far tab + paint", change, oneRowPaint, "one row of tabs");

  // Putting the labels on the strip and the layout's question for its height,
  // against no more than turning the labels into QStrings.
  const std::vector<std::string> labels = Labels(kTabs);
  std::vector<std::string> other = labels;
  other.back() = "changed";
  size_t sink = 0;
  const double convert = bench::MedianSeconds(9, [&] {
    QStringList list;
    list.reserve(kTabs);
    for (const std::string& label : (flip = !flip) ? other : labels) list.push_back(QString::fromUtf8(label));
    sink += static_cast<size_t>(list.size());
  });
  const double setTabs = bench::MedianSeconds(9, [&] {
    rows.strip->SetTabs((flip = !flip) ? other : labels);
    sink += static_cast<size_t>(rows.strip->heightForWidth(kWindowWidth));
  });
  bench::Report("SetTabs 25 000 + heightForWidth", setTabs, convert, "labels to QString");
  if (sink == 0) std::printf("\n");
  return 0;
}
