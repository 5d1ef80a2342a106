// A 100 000-line table note shown as a grid and written back through the
// window core (a fake grid that measures a text by its length), against
// reading the same file and splitting its lines once.
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "../tests/core/Fakes.h"
#include "BenchUtil.h"
#include "text/Lines.h"
#include "views/TableNotes.h"

using namespace kelp;
using namespace kelp::test;

namespace {

// Three cells a row, each row followed by a row break: four lines a row.
std::string MakeTable(int lines) {
  std::string s;
  for (int i = 0; s.size() < 1 || i * 4 < lines; ++i) {
    s += "Entry number " + std::to_string(i) + "\r\n";
    s += "+49 30 " + std::to_string(1000000 + i) + "\r\n";
    s += "a longer remark about entry " + std::to_string(i) + " and more\r\n";
    s += "__________\r\n";
  }
  return s;
}

}  // namespace

int main() {
  Harness h;
  const std::string text = MakeTable(100000);
  h.dir.Write("tab0.tbs", "table#\r\n");
  h.dir.Write("0-0.txt", text);
  h.Start();

  size_t lines = 0;
  const double baseline = bench::MedianSeconds(9, [&] {
    lines = TextLines(bench::PosixRead(h.dir.file("0-0.txt"))).size();
  });
  const double show = bench::MedianSeconds(9, [&] { h.core->session().LoadNote(); });
  const double write = bench::MedianSeconds(9, [&] {
    h.core->session().MarkModified();
    h.core->session().SaveNote();
  });
  const double both = bench::MedianSeconds(9, [&] {
    h.core->session().LoadNote();
    h.core->OnCellEdited(0, 1, "changed");
    h.core->session().SaveNote();
  });
  std::printf("%zu lines, %d rows x %d columns, %zu bytes\n", lines, h.core->table().Cells().Rows(),
              h.core->table().Cells().Cols(), text.size());
  bench::Report("show as grid (read + NoteToGrid)", show, baseline, "read + split lines");
  bench::Report("write back (GridToNote + write + fsync)", write, baseline, "read + split lines");
  bench::Report("show, edit a cell, write back", both, baseline, "read + split lines");
  return 0;
}
