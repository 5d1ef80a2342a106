// The real grid filled from a 100 000-line table note (widths measured in
// the grid's font) and from a table of 100 000 rows, against reading the
// same file and splitting its lines once.
#include <QApplication>

#include <fstream>
#include <sstream>
#include <string>

#include "BenchUtil.h"
#include "TableGrid.h"
#include "text/Lines.h"

using namespace kelp;

namespace {

// Each row takes four CRLF lines, three cells and a line of underscores that ends the row, so
// 25000 rows give 100 000 lines and 100000 rows give 400 000.
std::string MakeTable(int rows) {
  std::string s;
  for (int i = 0; i < rows; ++i) {
    s += "Entry number " + std::to_string(i) + "\r\n";
    s += "+49 30 " + std::to_string(1000000 + i) + "\r\n";
    s += "a longer remark about entry " + std::to_string(i) + " and more\r\n";
    s += "__________\r\n";
  }
  return s;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin while QApplication is constructed, so the variable has to be set
  // before that; a value already in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  gui::TableGrid grid;
  grid.resize(700, 500);
  grid.show();
  // Handles the pending show events now, so that they do not fall into the first timed run.
  QApplication::processEvents();

  for (int rows : {25000, 100000}) {
    const std::string path = "/tmp/kelpmark-bench-table.txt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the first read.
    std::ofstream(path, std::ios::binary) << MakeTable(rows);
    size_t lines = 0;
    const double baseline = bench::MedianSeconds(5, [&] { lines = TextLines(ReadAll(path)).size(); });
    // Declared outside the timed lambdas because the cells and widths of the last run are the
    // input of the two timings after it.
    TableFill fill;
    const double measure = bench::MedianSeconds(5, [&] {
      fill = TextToTable(ReadAll(path), [&](std::string_view s) { return grid.TextWidth(s); });
    });
    const double show = bench::MedianSeconds(5, [&] {
      grid.ShowTable(fill.cells, fill.widths);
      QApplication::processEvents();  // lay out and paint the first screen
    });
    const double back = bench::MedianSeconds(5, [&] { (void)TableToText(fill.cells); });
    std::printf("%zu lines, %d table rows, %d widgets in the grid\n", lines, fill.cells.Rows(),
                static_cast<int>(grid.findChildren<QWidget*>().size()));
    bench::Report("read + NoteToGrid with Qt text widths", measure, baseline, "read + split lines");
    bench::Report("Qt grid shows the cells", show, baseline, "read + split lines");
    bench::Report("GridToNote", back, baseline, "read + split lines");
    grid.HideGrid();
    std::remove(path.c_str());
  }
  return 0;
}
