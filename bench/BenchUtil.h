#pragma once
// Small helpers for the benchmarks: median wall time of repeated runs.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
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

// The plain POSIX baselines: read a whole file, write one and fsync it.
inline std::string PosixRead(const std::string& path) {
  std::string out;
  int fd = ::open(path.c_str(), O_RDONLY);
  char buf[1 << 16];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  ::close(fd);
  return out;
}

inline void PosixWrite(const std::string& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (::write(fd, bytes.data(), bytes.size()) < 0) std::perror("write");
  ::fsync(fd);
  ::close(fd);
}

// The real window reads and writes the user's settings and caches, and would
// open the notebook they name: a bench gives it settings and caches of its
// own, removed after.
class OwnSettings {
 public:
  OwnSettings() {
    char name[] = "/tmp/kelpmark-bench-XXXXXX";
    if (::mkdtemp(name)) {
      path_ = name;
      ::setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
      ::setenv("XDG_CACHE_HOME", path_.c_str(), 1);
    }
  }
  ~OwnSettings() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  OwnSettings(const OwnSettings&) = delete;
  OwnSettings& operator=(const OwnSettings&) = delete;

 private:
  std::string path_;
};

inline void Report(const char* what, double seconds, double baseline, const char* baselineName) {
  std::printf("%-48s %9.3f ms   baseline (%s) %9.3f ms   ratio %.2f\n", what, seconds * 1e3, baselineName,
              baseline * 1e3, seconds / baseline);
}

}  // namespace kelp::bench
