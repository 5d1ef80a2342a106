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

void PosixWrite(const std::string& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (::write(fd, bytes.data(), bytes.size()) < 0) std::perror("write");
  ::fsync(fd);
  ::close(fd);
}

std::string PosixRead(const std::string& path) {
  std::string out;
  int fd = ::open(path.c_str(), O_RDONLY);
  char buf[1 << 16];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  ::close(fd);
  return out;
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
    h.form->TabControl1Change(1);
    h.editor.Type("x");
    h.form->TabControl1Change(0);
  });
  std::string a = PosixRead(h.dir.file("0-0.txt")), b = PosixRead(h.dir.file("0-1.txt"));
  const double posix = bench::MedianSeconds(7, [&] {
    PosixWrite(h.dir.file("p-0.txt"), a);
    b = PosixRead(h.dir.file("0-1.txt"));
    PosixWrite(h.dir.file("p-1.txt"), b);
    a = PosixRead(h.dir.file("0-0.txt"));
  });
  bench::Report("switch 1 MB <-> 10 MB note (save + load)", core, posix, "POSIX read+write+fsync");
  return 0;
}
