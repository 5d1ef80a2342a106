// Switching between two tabs holding a 1 MB and a 10 MB note: save the
// changed note and load the next one through the window core, against
// reading and writing the same bytes with plain POSIX calls.
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "../tests/core/Fakes.h"
#include "BenchUtil.h"

using namespace kelp;
using namespace kelp::test;

namespace {

std::string MakeNote(size_t bytes) {
  std::string s;
  s.reserve(bytes + 80);
  while (s.size() < bytes) s += "The quick brown fox jumps over the lazy dog, line after line.\r\n";
  s.resize(bytes);
  return s;
}

}  // namespace

int main() {
  Harness h;
  const std::string small = MakeNote(1 << 20), big = MakeNote(10 << 20);
  h.dir.Write("0-0.txt", small);
  h.dir.Write("0-1.txt", big);
  h.Start();

  // One round: change the shown note, switch to the other tab and back.
  const double core = bench::MedianSeconds(7, [&] {
    h.editor.Type("x");
    h.core->OnTabClicked(1);
    h.editor.Type("x");
    h.core->OnTabClicked(0);
  });
  std::string a = bench::PosixRead(h.dir.file("0-0.txt")), b = bench::PosixRead(h.dir.file("0-1.txt"));
  const double posix = bench::MedianSeconds(7, [&] {
    bench::PosixWrite(h.dir.file("p-0.txt"), a);
    b = bench::PosixRead(h.dir.file("0-1.txt"));
    bench::PosixWrite(h.dir.file("p-1.txt"), b);
    a = bench::PosixRead(h.dir.file("0-0.txt"));
  });
  bench::Report("switch 1 MB <-> 10 MB note (save + load)", core, posix, "POSIX read+write+fsync");
  return 0;
}
