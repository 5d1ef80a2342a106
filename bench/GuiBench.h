#pragma once
// What the in-process window benches share: boxes nobody answers, and a big
// note of many sections.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "ports/Ports.h"

namespace kelp::bench {

class SilentDialogs : public Dialogs {
 public:
  std::optional<std::string> Prompt(const std::string&, const std::string&, const std::string&) override { return {}; }
  void Info(const std::string&) override {}
  bool Confirm(const std::string&) override { return false; }
  void Error(const std::string& m) override { std::fprintf(stderr, "error: %s\n", m.c_str()); }
  int Choose(const std::string&, const std::vector<std::string>&, int safe) override { return safe; }
};

// About 13 MB in 10 000 sections of 20 lines.
inline std::string SectionedNote() {
  std::string s;
  for (int i = 0; i < 10000; ++i) {
    s += "__________ section " + std::to_string(i) + "\r\n";
    for (int j = 0; j < 20; ++j)
      s += "A line of a long note, number " + std::to_string(j) + ", with some words to wrap around.\r\n";
  }
  return s;
}

}  // namespace kelp::bench
