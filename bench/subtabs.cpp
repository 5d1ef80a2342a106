// Building the lower strip's labels of a big note, wrapping off and on,
// against one memchr pass over the same bytes. The editor is the test fake:
// it indexes its display lines once per text (as the real editor lays the
// text out once), so each run includes that index and the label scan.
#include <cstring>
#include <string>

#include "../tests/core/Fakes.h"
#include "BenchUtil.h"
#include "views/Subtabs.h"

using namespace kelp;
using namespace kelp::test;

namespace {

// bytes of text with `separators` separator lines spread evenly.
std::string MakeNote(size_t bytes, int separators) {
  const std::string line = "The quick brown fox jumps over the lazy dog, line after line.\r\n";
  const size_t lines = bytes / line.size();
  const size_t every = lines / static_cast<size_t>(separators + 1);
  std::string s;
  s.reserve(bytes + 80);
  for (size_t i = 0; i < lines; ++i) s += (i % every == every - 1) ? "__________ part\r\n" : line;
  return s;
}

size_t CountBreaks(const std::string& s) {
  size_t n = 0;
  const char* p = s.data();
  const char* end = p + s.size();
  while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p))))) {
    ++n;
    ++p;
  }
  return n;
}

void Run(const char* size, size_t bytes, int separators) {
  Harness h;
  const std::string note = MakeNote(bytes, separators);
  h.dir.Write("0-0.txt", note);
  h.editor.wrapColumn = 40;
  h.Start();
  Subtabs& subtabs = h.core->subtabs();

  size_t sink = 0;
  const double baseline = bench::MedianSeconds(9, [&] { sink += CountBreaks(h.editor.text); });
  for (bool wrap : {false, true}) {
    h.editor.SetWordWrap(wrap);
    subtabs.BuildSubtabLabels();
    const size_t labels = subtabs.SubtabLabels().size();
    if (labels < static_cast<size_t>(separators)) std::printf("unexpected label count %zu\n", labels);
    // A new text each time: the display lines are indexed again.
    const double fresh = bench::MedianSeconds(9, [&] {
      h.editor.SetWordWrap(wrap);
      subtabs.BuildSubtabLabels();
    });
    const double ready = bench::MedianSeconds(9, [&] { subtabs.BuildSubtabLabels(); });
    const std::string what = std::string("labels, ") + size + (wrap ? ", wrap on " : ", wrap off");
    bench::Report((what + " (index + scan)").c_str(), fresh, baseline, "memchr pass");
    bench::Report((what + " (scan only)").c_str(), ready, baseline, "memchr pass");
  }
  if (sink == 0) std::printf("no lines\n");
}

}  // namespace

int main() {
  Run("1 MB", 1u << 20, 1000);
  Run("10 MB", 10u << 20, 10000);
  return 0;
}
