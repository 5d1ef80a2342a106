#pragma once
// Small helpers for the benchmarks: median wall time of repeated runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace kelp::bench {

inline double MedianSeconds(int runs, const std::function<void()>& fn) {
  std::vector<double> t;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    fn();
    t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

inline void Report(const char* what, double seconds, double baseline, const char* baselineName) {
  std::printf("%-48s %9.3f ms   baseline (%s) %9.3f ms   ratio %.2f\n", what, seconds * 1e3, baselineName,
              baseline * 1e3, seconds / baseline);
}

}  // namespace kelp::bench
