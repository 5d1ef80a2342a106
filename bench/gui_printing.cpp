// Printing a 1 MB note to a PDF file through the page layout on the Qt
// printer: 10 000 lines of 100 characters, and the same bytes as one line.
// Baseline from the same run: the same lines drawn straight with QPainter,
// one printed line each, as many to a page, with no measuring at all.
#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "BenchUtil.h"
#include "QtPrinter.h"
#include "files/PageLayout.h"

using namespace kelp;

namespace {

gui::PrintFont Font() { return {QFont("DejaVu Sans", 10), Qt::black}; }

std::vector<std::string> Lines(int n, int width) {
  const std::string words = "lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor ";
  std::vector<std::string> out;
  std::string pool;
  while (pool.size() < size_t(width) * 2) pool += words;
  for (int i = 0; i < n; ++i) out.push_back(pool.substr(size_t(i % 50), size_t(width)));
  return out;
}

// Prints through the layout; returns the number of printed lines drawn.
struct Counting : gui::QtPrinter {
  using gui::QtPrinter::QtPrinter;
  int draws = 0;
  void DrawText(int x, int y, std::string_view bytes) override {
    ++draws;
    gui::QtPrinter::DrawText(x, y, bytes);
  }
};

int LayoutPrint(const QString& file, const std::vector<std::string>& lines) {
  Counting printer(Font);
  printer.device().setOutputFormat(QPrinter::PdfFormat);
  printer.device().setOutputFileName(file);
  printer.BeginDoc("bench");
  PageLayout page(printer);
  for (const auto& l : lines) page.PrintLine(l);
  printer.EndDoc();
  return printer.draws;
}

void PlainPrint(const QString& file, const std::vector<std::string>& lines) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
  QPainter p(&printer);
  p.setFont(Font().font);
  const QFontMetrics m = p.fontMetrics();
  const int step = m.height() + 2;
  int y = 0;
  for (const auto& l : lines) {
    if (y > printer.height() - 2 * step) {
      printer.newPage();
      y = 0;
    }
    p.drawText(0, y + m.ascent(), QString::fromUtf8(l.data(), qsizetype(l.size())));
    y += step;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const QString a = dir.filePath("a.pdf"), b = dir.filePath("b.pdf");

  const std::vector<std::string> lines = Lines(10000, 100);
  std::string joined;
  for (const auto& l : lines) joined += l;

  int drawn = 0;
  const double layout = bench::MedianSeconds(3, [&] { drawn = LayoutPrint(a, lines); });
  // The baseline draws as many lines as the layout printed, a page's worth each.
  const std::vector<std::string> same = Lines(drawn, 100);
  const double plain = bench::MedianSeconds(3, [&] { PlainPrint(b, same); });
  std::printf("10 000 lines of 100 characters: %d printed lines\n", drawn);
  bench::Report("print 1 MB in 10 000 lines, layout", layout, plain, "plain drawText");

  int wideDrawn = 0;
  const double wide = bench::MedianSeconds(3, [&] { wideDrawn = LayoutPrint(a, {joined}); });
  std::vector<std::string> pieces;
  const size_t per = joined.size() / size_t(std::max(wideDrawn, 1)) + 1;
  for (size_t i = 0; i < joined.size(); i += per) pieces.push_back(joined.substr(i, per));
  const double widePlain = bench::MedianSeconds(3, [&] { PlainPrint(b, pieces); });
  std::printf("the same bytes as one line: %d printed lines\n", wideDrawn);
  bench::Report("print 1 MB as one line, layout", wide, widePlain, "plain drawText");
  return 0;
}
