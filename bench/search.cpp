// A search that finds nothing in a notebook of 10 000 notes of about 50 KB
// (500 MB, written to a temp folder and removed afterwards), through the
// window's Search command, against `grep -F -i -l -r` over the same folder
// in the same run; Find in Notebook the same way against grep without -l.
// Both read from the page cache: each runs once before it is timed. In this
// process, without the window: bench_x_find times them from outside.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../tests/core/Fakes.h"
#include "BenchUtil.h"
#include "tools/FindInNotebook.h"
#include "tools/Search.h"

using namespace kelp;
using namespace kelp::test;

namespace {

constexpr int kCategories = 100;
constexpr int kTabsPerCategory = 100;
constexpr size_t kNoteBytes = 50 * 1000;

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

}  // namespace

int main() {
  Harness h;
  std::string categories;
  uint64_t seed = 1;
  size_t bytes = 0;
  for (int c = 0; c < kCategories; ++c) {
    categories += "category " + std::to_string(c) + "\r\n";
    std::string tabs;
    for (int t = 0; t < kTabsPerCategory; ++t) {
      tabs += "tab " + std::to_string(t) + "\r\n";
      const std::string note = bench::WordyNote(seed, kNoteBytes);
      bytes += note.size();
      h.dir.Write(Notebook::NoteName(c, t), note);
    }
    h.dir.Write(Notebook::TabListName(c), tabs);
  }
  h.dir.Write("categori", categories);
  h.Start();
  const char* lcAll = std::getenv("LC_ALL");
  const char* lang = std::getenv("LANG");
  std::printf("notebook: %d notes, %.0f MB in %s; grep's locale LC_ALL=%s LANG=%s\n", kCategories * kTabsPerCategory,
              static_cast<double>(bytes) / 1e6, h.dir.path().c_str(), lcAll ? lcAll : "", lang ? lang : "");

  // The reader alone, for how much of the search is reading.
  PosixFileSystem fs;
  const double readOnly = bench::MedianSeconds(3, [&] {
    size_t total = 0;
    for (int c = 0; c < kCategories; ++c)
      for (int t = 0; t < kTabsPerCategory; ++t) total += fs.Read(h.dir.file(Notebook::NoteName(c, t))).size();
    if (total != bytes) std::printf("read %zu bytes, not %zu\n", total, bytes);
  });
  // As the search walks: one buffer kept for every note, no stat first.
  const double readKept = bench::MedianSeconds(3, [&] {
    size_t total = 0;
    std::string buffer;
    for (int c = 0; c < kCategories; ++c)
      for (int t = 0; t < kTabsPerCategory; ++t)
        if (const auto got = fs.ReadInto(h.dir.file(Notebook::NoteName(c, t)), buffer)) total += got->size();
    if (total != bytes) std::printf("read %zu bytes, not %zu\n", total, bytes);
  });

  // A word that never occurs, and one whose start and end letters occur
  // together all the time ("the lazy dog" is in the text).
  for (const std::string text : {"seaweed forest", "the lazy cat"}) {
    const std::string grep = "grep -F -i -l -r -e " + Quoted(text) + " -- " + Quoted(h.dir.path()) + " > /dev/null";
    auto search = [&] {
      h.dialogs.infos.clear();
      h.dialogs.promptAnswers.push_back(text);
      h.Run("Search2");
      if (h.dialogs.infos.size() != 1) std::printf("the search found something\n");
    };
    auto run = [](const std::string& command) {
      // grep ends with 1 when nothing matched.
      const int rc = std::system(command.c_str());
      if (!WIFEXITED(rc) || WEXITSTATUS(rc) != 1) std::printf("grep found something or failed (%d)\n", rc);
    };
    search();
    run(grep);
    const double ours = bench::MedianSeconds(5, search);
    const double theirs = bench::MedianSeconds(5, [&] { run(grep); });
    // The same grep in the C locale, which folds case in single bytes only.
    const double theirsC = bench::MedianSeconds(5, [&] { run("LC_ALL=C " + grep); });
    const std::string what = "search, no match, \"" + text + "\"";
    bench::Report(what.c_str(), ours, theirs, "grep -F -i -l");
    bench::Report(what.c_str(), ours, theirsC, "LC_ALL=C grep");

    // Find in Notebook lists every match: grep without -l is its floor.
    const std::string grepAll = "LC_ALL=C grep -F -i -r -e " + Quoted(text) + " -- " + Quoted(h.dir.path()) + " > /dev/null";
    auto find = [&] {
      h.core->finder().Find(text, {});
      if (!h.findDialog.rows.empty()) std::printf("Find in Notebook found something\n");
    };
    find();
    const double findAll = bench::MedianSeconds(5, find);
    const double theirsAll = bench::MedianSeconds(5, [&] { run(grepAll); });
    const std::string findWhat = "Find in Notebook, no match, \"" + text + "\"";
    bench::Report(findWhat.c_str(), findAll, theirsAll, "LC_ALL=C grep -F -i");
  }
  std::printf("of which reading every note with the notebook's reader: %.3f ms, into one kept buffer: %.3f ms\n",
              readOnly * 1e3, readKept * 1e3);
  return 0;
}
