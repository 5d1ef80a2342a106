#pragma once
// Small helpers for the benchmarks: median wall time of repeated runs, and
// the notes they are timed on.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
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

// Lines of 3-14 words, some capitalised, up to `bytes`, from `seed` (which
// goes on, so each call makes another note).
inline std::string WordyNote(uint64_t& seed, size_t bytes) {
  static const char* const kWords[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "notes",
                                       "meeting", "list", "garden", "apple", "Market", "friday", "telephone",
                                       "number", "address", "letter", "paper", "Kelp", "tide", "harbour"};
  auto next = [&seed] {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(seed >> 33);
  };
  std::string s;
  s.reserve(bytes + 128);
  while (s.size() < bytes) {
    const int words = 3 + static_cast<int>(next() % 12);
    for (int w = 0; w < words; ++w) {
      if (w) s += ' ';
      s += kWords[next() % std::size(kWords)];
    }
    s += "\r\n";
  }
  return s;
}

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

inline void Report(const char* what, double seconds, double baseline, const char* baselineName) {
  std::printf("%-48s %9.3f ms   baseline (%s) %9.3f ms   ratio %.2f\n", what, seconds * 1e3, baselineName,
              baseline * 1e3, seconds / baseline);
}

}  // namespace kelp::bench
