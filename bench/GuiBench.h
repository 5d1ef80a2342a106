#pragma once
// What the in-process window benches share: boxes nobody answers (and, from
// BenchUtil.h, the big note of many sections).
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "BenchUtil.h"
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

}  // namespace kelp::bench
