// libFuzzer target: the journal reader never reaches outside its folder.
#include <cstdio>
#include <cstdlib>

#include "JournalCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string box = [] {
    char tmpl[] = "/tmp/kelpmark-fuzz-XXXXXX";
    return std::string(::mkdtemp(tmpl));
  }();
  if (auto bad = kelp::fuzz::CheckJournal(std::string_view(reinterpret_cast<const char*>(data), size), box)) {
    std::fprintf(stderr, "journal escaped its folder: %s\n", bad->c_str());
    std::abort();
  }
  return 0;
}
