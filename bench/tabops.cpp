// Deleting the first tab of a category of 5 000 tabs, which renumbers the
// 4 999 note files above it, against a bare loop of rename() calls over the
// same files.
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "../tests/core/Fakes.h"
#include "BenchUtil.h"
#include "store/TabCommands.h"
#include "text/Lines.h"

using namespace kelp;
using namespace kelp::test;

namespace {

constexpr int kTabs = 5000;
constexpr int kRuns = 5;

// Puts the folder back to its full 5 000 tabs, since a deletion uses it up; the sync keeps the
// write-back of these files from running on into the timed part.
void Lay(const TempDir& dir) {
  for (const auto& n : dir.Names()) ::unlink(dir.file(n).c_str());
  std::vector<std::string> names;
  for (int t = 0; t < kTabs; ++t) {
    names.push_back("tab " + std::to_string(t));
    dir.Write(Notebook::NoteName(0, t), "note " + std::to_string(t) + "\r\nsecond line\r\n");
  }
  dir.Write("tab0.tbs", JoinListEntries(names));
  dir.Write("categori", "category\r\n");
  ::sync();
}

// Setup runs before each timed call and stays off the clock. With 5 runs the result is t[2], the
// third smallest. Both arguments share the one type Fn, so callers pass std::function objects: two
// lambdas would have different types.
template <class Fn>
double Median(Fn&& setup, Fn&& timed) {
  std::vector<double> t;
  for (int i = 0; i < kRuns; ++i) {
    setup();
    auto start = std::chrono::steady_clock::now();
    timed();
    t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

}  // namespace

int main() {
  Harness h;
  h.Start();
  std::function<void()> setupCore = [&] {
    Lay(h.dir);
    h.core->session().SetLastUsedTab(0);
    h.core->session().OpenWorkingFolder();
  };
  std::function<void()> deleteFirst = [&] {
    h.core->tabCommands().DeleteCurrentTab();
    // Note 1 must now be in 0-0.txt, with 4 999 tabs left. This check is timed too, but reads just
    // one tiny file.
    if (h.core->session().TabList().size() != kTabs - 1 || *h.dir.Read("0-0.txt") != "note 1\r\nsecond line\r\n")
      std::fprintf(stderr, "the deletion did not renumber the notes\n");
  };
  const double core = Median(setupCore, deleteFirst);

  std::function<void()> setupBare = [&] { Lay(h.dir); };
  std::function<void()> bare = [&] {
    ::unlink(h.dir.file("0-0.txt").c_str());
    // Upwards, so each target name is already free: 0-1 becomes 0-0, then 0-2 becomes 0-1.
    // Downwards, each rename would overwrite a note not yet moved.
    for (int i = 1; i < kTabs; ++i)
      ::rename(h.dir.file(Notebook::NoteName(0, i)).c_str(), h.dir.file(Notebook::NoteName(0, i - 1)).c_str());
  };
  const double baseline = Median(setupBare, bare);
  bench::Report("delete the first of 5 000 tabs", core, baseline, "4 999 bare rename()");
  return 0;
}
