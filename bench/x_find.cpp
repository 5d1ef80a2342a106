// Find in Notebook and Search (Ctrl+F) as the user waits for them, measured
// from outside: the real program runs as its own process on a 500 MB
// notebook (10 000 notes of 50 KB, made under /tmp and removed after); this
// meter presses Return through XTest and times it to the last frame any
// window on the screen changed (XDamage on the root window; a text caret's
// blink, at most 12 x 24 pixels, is not counted), once nothing has changed for the quiet time. grep runs in turn with each measured
// press, on the same folder: `grep -F -i -r` for Find in Notebook (it lists
// every matching line), `grep -F -i -l -r` for Search (it stops at a file's
// first match), each in the session's locale and in the C locale. Both are warm: every case runs once before it is timed.
//
// Needs an X display with a window manager (Xvfb and openbox) and xdotool:
//   DISPLAY=:N build/bench/bench_x_find [program ...] [--quiet seconds] [--runs n]
// Each program named (default: build/kelpmark) is measured in the same run.
#include "BenchUtil.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kCategories = 100;
constexpr int kTabsPerCategory = 100;
constexpr size_t kNoteBytes = 50 * 1000;
const char* const kMiss = "seaweed forest";
const char* const kHit = "harbourmaster";  // only at the end of the last note

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

void MakeNotebook(const fs::path& dir) {
  fs::create_directories(dir);
  std::string categories;
  uint64_t seed = 1;
  for (int c = 0; c < kCategories; ++c) {
    categories += "category " + std::to_string(c) + "\r\n";
    std::string tabs;
    for (int t = 0; t < kTabsPerCategory; ++t) {
      tabs += "tab " + std::to_string(t) + "\r\n";
      std::string note = kelp::bench::WordyNote(seed, kNoteBytes);
      if (c == kCategories - 1 && t == kTabsPerCategory - 1) note += std::string(kHit) + "\r\n";
      WriteFile(dir / (std::to_string(c) + "-" + std::to_string(t) + ".txt"), note);
    }
    WriteFile(dir / ("tab" + std::to_string(c) + ".tbs"), tabs);
  }
  WriteFile(dir / "categori", categories);
}

std::string Run(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Times a process as a whole.
double TimeCommand(const std::string& command) {
  const auto start = Clock::now();
  const int rc = std::system(command.c_str());
  (void)rc;
  return Seconds(start, Clock::now());
}

const bool trace = std::getenv("XFIND_TRACE") != nullptr;

class Meter {
 public:
  Meter() : display_(XOpenDisplay(nullptr)) {
    if (!display_) return;
    int error = 0;
    if (!XDamageQueryExtension(display_, &damageEvent_, &error)) return;
    damage_ = XDamageCreate(display_, DefaultRootWindow(display_), XDamageReportRawRectangles);
    XSync(display_, False);
  }
  ~Meter() {
    if (display_) XCloseDisplay(display_);
  }
  bool Ok() const { return display_ && damage_; }

  static constexpr int kCaretWidth = 12, kCaretHeight = 24;

  // Waits until nothing on the screen has changed for `quiet` seconds (at
  // most `limit`); returns when the last change came.
  Clock::time_point WaitQuiet(double quiet, double limit = 120) {
    const auto start = Clock::now();
    auto last = start;
    const int fd = ConnectionNumber(display_);
    for (;;) {
      while (XPending(display_)) {
        XEvent e;
        XNextEvent(display_, &e);
        if (trace && e.type == damageEvent_ + XDamageNotify) {
          const XRectangle& a = reinterpret_cast<XDamageNotifyEvent*>(&e)->area;
          std::fprintf(stderr, "damage %d,%d %dx%d\n", a.x, a.y, a.width, a.height);
        }
        // A blinking text caret (a small rectangle around it) is no frame.
        if (e.type == damageEvent_ + XDamageNotify) {
          const XRectangle& a = reinterpret_cast<XDamageNotifyEvent*>(&e)->area;
          if (a.width > kCaretWidth || a.height > kCaretHeight) last = Clock::now();
        }
      }
      const auto now = Clock::now();
      const double left = quiet - Seconds(last, now);
      if (left <= 0 || Seconds(start, now) > limit) return last;
      timeval tv{static_cast<time_t>(left), static_cast<suseconds_t>((left - static_cast<long>(left)) * 1e6)};
      fd_set set;
      FD_ZERO(&set);
      FD_SET(fd, &set);
      ::select(fd + 1, &set, nullptr, nullptr, &tv);
    }
  }

  // Presses Return; the time from the press to the last change of the
  // screen after it.
  double TimeReturn(double quiet) {
    WaitQuiet(0.3);
    const KeyCode key = XKeysymToKeycode(display_, XK_Return);
    const auto start = Clock::now();
    XTestFakeKeyEvent(display_, key, True, CurrentTime);
    XTestFakeKeyEvent(display_, key, False, CurrentTime);
    XFlush(display_);
    return Seconds(start, WaitQuiet(quiet));
  }

 private:
  Display* display_;
  int damageEvent_ = 0;
  Damage damage_ = 0;
};

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

void Xdo(const std::string& args) {
  if (trace) std::fprintf(stderr, "xdotool %s\n", args.c_str());
  Run("xdotool " + args + " 2>/dev/null");
}

std::string WaitWindow(const std::string& how) {
  if (trace) std::fprintf(stderr, "waiting for %s\n", how.c_str());
  return Run("timeout 60 xdotool search --all --sync --onlyvisible " + how + " 2>/dev/null | head -1");
}

struct Figures {
  std::vector<double> findMiss, findHit, searchMiss;
};

// grep in the session's locale and in the C locale, which folds case in
// single bytes only, as the notebook does; each after the other.
struct Grep {
  Figures locale, c;
  void Time(const std::string& args, std::vector<double> Figures::*row, bool keep) {
    const double a = TimeCommand("grep " + args + " > /dev/null");
    const double b = TimeCommand("LC_ALL=C grep " + args + " > /dev/null");
    if (!keep) return;
    (locale.*row).push_back(a);
    (c.*row).push_back(b);
  }
};

// One program: started on the notebook, each case timed `runs` times after
// one run that warms it; grep takes its turn after each press.
Figures Measure(const std::string& program, const fs::path& notebook, const fs::path& home, int runs, double quiet,
                Meter& meter, Grep& grep) {
  Figures f;
  fs::remove_all(home);
  fs::create_directories(home);
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"})
      ::setenv(var, (home / var).c_str(), 1);
    ::setenv("HOME", home.c_str(), 1);
    ::execl(program.c_str(), program.c_str(), notebook.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const std::string main = WaitWindow("--pid " + std::to_string(pid) + " --class '^kelpmark$'");
  if (main.empty()) {
    std::printf("%s: no window\n", program.c_str());
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return f;
  }
  Xdo("windowmove --sync " + main + " 0 0");
  Xdo("windowactivate --sync " + main);
  meter.WaitQuiet(1.0);
  const std::string dir = Quoted(notebook.string());

  // Find in Notebook: its window stays open; the query is typed, Return timed.
  Xdo("key --clearmodifiers ctrl+shift+f");
  const std::string find = WaitWindow("--pid " + std::to_string(pid) + " --name '^Find in Notebook$'");
  Xdo("windowmove --sync " + find + " 700 0");
  for (const auto& [text, row] : {std::pair{kMiss, &Figures::findMiss}, std::pair{kHit, &Figures::findHit}}) {
    Xdo("windowactivate --sync " + find);
    Xdo("key --clearmodifiers ctrl+a");
    Xdo("type --delay 0 " + Quoted(text));
    for (int r = 0; r <= runs; ++r) {
      const double ours = meter.TimeReturn(quiet);
      grep.Time("-F -i -r -e " + Quoted(text) + " -- " + dir, row, r > 0);
      if (r > 0) (f.*row).push_back(ours);
    }
  }
  Xdo("key --clearmodifiers Escape");

  // Search: from the start of the first note; the prompt, then Return timed
  // to the "not found" box; that box is closed before the next run.
  Xdo("windowactivate --sync " + main);
  meter.WaitQuiet(0.5);
  for (int r = 0; r <= runs; ++r) {
    Xdo("key --clearmodifiers ctrl+Home");
    Xdo("key --clearmodifiers ctrl+f");
    const std::string prompt = WaitWindow("--pid " + std::to_string(pid) + " --name '^Search$'");
    Xdo("windowactivate --sync " + prompt);
    Xdo("key --clearmodifiers ctrl+a");
    Xdo("type --delay 0 " + Quoted(kMiss));
    const double ours = meter.TimeReturn(quiet);
    grep.Time("-F -i -l -r -e " + Quoted(kMiss) + " -- " + dir, &Figures::searchMiss, r > 0);
    Xdo("key --clearmodifiers Return");  // the box
    meter.WaitQuiet(0.5);
    if (r > 0) f.searchMiss.push_back(ours);
  }
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> programs;
  double quiet = 3.0;
  int runs = 5;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--quiet" && i + 1 < argc) quiet = std::atof(argv[++i]);
    else if (a == "--runs" && i + 1 < argc) runs = std::atoi(argv[++i]);
    else programs.push_back(a);
  }
  if (programs.empty()) programs.push_back("build/kelpmark");
  Meter meter;
  if (!meter.Ok()) {
    std::printf("needs an X display with the DAMAGE extension (DISPLAY=%s)\n", std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
    return 1;
  }
  char name[] = "/tmp/kelpmark-xfind-XXXXXX";
  if (!::mkdtemp(name)) return 1;
  const fs::path root = name;
  MakeNotebook(root / "notebook");
  // Page cache warm for everyone.
  TimeCommand("cat " + Quoted((root / "notebook").string()) + "/* > /dev/null");
  std::printf("notebook: %d notes, 500 MB; times from Return to the last changed frame (quiet %.1f s), medians of %d\n",
              kCategories * kTabsPerCategory, quiet, runs);
  for (const std::string& program : programs) {
    Grep grep;
    const Figures f = Measure(program, root / "notebook", root / "home", runs, quiet, meter, grep);
    std::printf("%s\n", program.c_str());
    const struct { const char* what; std::vector<double> Figures::*row; const char* floor; } rows[] = {
        {"Find in Notebook, a miss", &Figures::findMiss, "grep -F -i -r"},
        {"Find in Notebook, a hit in the last note", &Figures::findHit, "grep -F -i -r"},
        {"Search (Ctrl+F), a miss", &Figures::searchMiss, "grep -F -i -l -r"},
    };
    for (const auto& row : rows) {
      const double ours = Median(f.*row.row), theirs = Median(grep.locale.*row.row), c = Median(grep.c.*row.row);
      std::printf("  %-42s %8.1f ms   %s %8.1f ms (ratio %.2f), in the C locale %8.1f ms (ratio %.2f)\n", row.what,
                  ours * 1e3, row.floor, theirs * 1e3, theirs > 0 ? ours / theirs : 0, c * 1e3, c > 0 ? ours / c : 0);
    }
  }
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return 0;
}
