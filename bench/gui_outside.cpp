// What the user waits for, measured from outside the program: the real
// kelpmark, each start its own process, on the X display in DISPLAY (Xvfb
// with a window manager: `Xvfb :39 & DISPLAY=:39 openbox &`). This process
// sends the key or click through XTest and waits for the screen's last
// change: XDamage on the root window reports every drawing, the drawn area
// is read back and compared with what was there (a repaint of the same
// pixels is no change), and the operation is over once nothing has changed
// for 300 ms while the program used no CPU time. The figure is the time
// from the key (or the fork of the start) to the last change. The caret's
// blinking is not counted (a strip at most 12 pixels wide).
//
// Floors, each timed the same way in the same run, taking turns with
// kelpmark: a bare Qt program (bench_bare_editor: a QMainWindow of the same
// size, a QTabBar and a QPlainTextEdit; Ctrl+Right reads the next file and
// sets it as the editor's text), and djpeg as its own process
// (`djpeg -outfile /dev/null`) for a picture's first show.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "BenchJpeg.h"
#include "BenchUtil.h"

// After Qt: Xlib's macros (None, Bool, Status, ...) would break its headers.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double MsBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// ------------------------------------------------------------ the X side

class XScreen {
 public:
  bool Open() {
    dpy_ = XOpenDisplay(nullptr);
    if (!dpy_) return false;
    int error = 0;
    if (!XDamageQueryExtension(dpy_, &damageEvent_, &error)) return false;
    int major = 0, minor = 0, opcode = 0;
    if (!XTestQueryExtension(dpy_, &opcode, &error, &major, &minor)) return false;
    root_ = DefaultRootWindow(dpy_);
    showChanges_ = std::getenv("BENCH_CHANGES") != nullptr;
    damage_ = XDamageCreate(dpy_, root_, XDamageReportRawRectangles);
    XSync(dpy_, 0);
    return true;
  }

  // The time of the screen's last change from `since` on, once it has been
  // still for `quiet` while `pid` used no CPU time; none when nothing
  // changed within `limit`. A drawing that leaves the pixels as they were
  // (a repaint of the same picture) is no change.
  std::optional<Clock::time_point> Settle(pid_t pid, Clock::time_point since, double quietMs = 300,
                                          double limitMs = 120000) {
    std::optional<Clock::time_point> last;
    Clock::time_point still = since;
    long cpu = CpuTicks(pid);
    for (;;) {
      pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
      ::poll(&p, 1, 5);
      bool changed = false;
      while (XPending(dpy_)) {
        XEvent e;
        XNextEvent(dpy_, &e);
        if (e.type != damageEvent_ + XDamageNotify) continue;
        const auto* d = reinterpret_cast<const XDamageNotifyEvent*>(&e);
        if (d->area.width <= 12) continue;  // a caret's blink
        if (Differs(d->area.x, d->area.y, d->area.width, d->area.height)) {
          changed = true;
          // BENCH_CHANGES=1 tells each change: which drawing came last.
          if (showChanges_)
            std::fprintf(stderr, "  change at %7.1f ms: %dx%d at %d,%d\n", MsBetween(since, Clock::now()),
                         d->area.width, d->area.height, d->area.x, d->area.y);
        }
      }
      const auto now = Clock::now();
      if (changed) {
        last = now;
        still = now;
        cpu = CpuTicks(pid);
      }
      if (MsBetween(still, now) >= quietMs) {
        const long nowCpu = CpuTicks(pid);
        if (last && nowCpu == cpu) return last;
        still = now;
        cpu = nowCpu;
      }
      if (MsBetween(since, now) > limitMs) return last;
    }
  }

  // Forgets the events so far and takes the screen as it is now.
  void Drain() {
    XSync(dpy_, 0);
    while (XPending(dpy_)) {
      XEvent e;
      XNextEvent(dpy_, &e);
    }
    if (shadow_) XDestroyImage(shadow_);
    XWindowAttributes a;
    XGetWindowAttributes(dpy_, root_, &a);
    shadow_ = XGetImage(dpy_, root_, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
  }

  // The top-level window of the process, by _NET_WM_PID.
  Window WindowOf(pid_t pid) { return Find(root_, pid); }

  bool Geometry(Window w, int& x, int& y, int& width, int& height) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy_, w, &a)) return false;
    Window child;
    XTranslateCoordinates(dpy_, w, root_, 0, 0, &x, &y, &child);
    width = a.width;
    height = a.height;
    return true;
  }

  void MoveTo(int x, int y) {
    XTestFakeMotionEvent(dpy_, -1, x, y, 0);
    XFlush(dpy_);
  }
  void Click() {
    XTestFakeButtonEvent(dpy_, 1, 1, 0);
    XTestFakeButtonEvent(dpy_, 1, 0, 0);
    XFlush(dpy_);
  }
  void Key(KeySym sym, bool control) {
    const KeyCode ctrl = XKeysymToKeycode(dpy_, XK_Control_L), key = XKeysymToKeycode(dpy_, sym);
    if (control) XTestFakeKeyEvent(dpy_, ctrl, 1, 0);
    XTestFakeKeyEvent(dpy_, key, 1, 0);
    XTestFakeKeyEvent(dpy_, key, 0, 0);
    if (control) XTestFakeKeyEvent(dpy_, ctrl, 0, 0);
    XFlush(dpy_);
  }

 private:
  // Whether the area now holds other pixels than the screen taken last;
  // the taken screen is brought up to date.
  bool Differs(int x, int y, int w, int h) {
    if (!shadow_) return true;
    x = std::max(0, x);
    y = std::max(0, y);
    w = std::min(w, shadow_->width - x);
    h = std::min(h, shadow_->height - y);
    if (w <= 0 || h <= 0) return false;
    XImage* now = XGetImage(dpy_, root_, x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    if (!now) return true;
    bool differs = false;
    const size_t pixel = size_t(shadow_->bits_per_pixel / 8), bytes = size_t(w) * pixel;
    for (int row = 0; row < h; ++row) {
      char* kept = shadow_->data + size_t(y + row) * size_t(shadow_->bytes_per_line) + size_t(x) * pixel;
      const char* seen = now->data + size_t(row) * size_t(now->bytes_per_line);
      if (std::memcmp(kept, seen, bytes) != 0) {
        differs = true;
        std::memcpy(kept, seen, bytes);
      }
    }
    XDestroyImage(now);
    return differs;
  }

  // All the process's threads' user and system time, in clock ticks.
  static long CpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = s.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(s.substr(close + 2));
    std::string f;
    long sum = 0;
    for (int i = 3; fields >> f && i <= 15; ++i)
      if (i >= 14) sum += std::atol(f.c_str());
    return sum;
  }

  Window Find(Window w, pid_t pid) {
    const Atom pidAtom = XInternAtom(dpy_, "_NET_WM_PID", 1);
    Atom type;
    int format;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    if (pidAtom != 0 &&
        XGetWindowProperty(dpy_, w, pidAtom, 0, 1, 0, XA_CARDINAL, &type, &format, &n, &after, &data) == 0 && data) {
      const bool match = n == 1 && pid_t(*reinterpret_cast<unsigned long*>(data)) == pid;
      XFree(data);
      XWindowAttributes a;
      if (match && XGetWindowAttributes(dpy_, w, &a) && a.map_state == IsViewable) return w;
    }
    Window rootOut, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(dpy_, w, &rootOut, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) found = Find(children[i], pid);
    if (children) XFree(children);
    return found;
  }

  Display* dpy_ = nullptr;
  bool showChanges_ = false;
  Window root_ = 0;
  int damageEvent_ = 0;
  Damage damage_ = 0;
  XImage* shadow_ = nullptr;  // the screen as last seen
};

// ------------------------------------------------------------ processes

struct Program {
  pid_t pid = -1;
  Clock::time_point started;
};

Program Start(const std::vector<std::string>& argv, const std::string& config) {
  Program p;
  p.started = Clock::now();
  p.pid = ::fork();
  if (p.pid == 0) {
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("XDG_CACHE_HOME", config.c_str(), 1);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  return p;
}

void Stop(Program& p) {
  if (p.pid <= 0) return;
  ::kill(p.pid, SIGTERM);
  for (int i = 0; i < 500; ++i) {
    if (::waitpid(p.pid, nullptr, WNOHANG) == p.pid) {
      p.pid = -1;
      return;
    }
    ::usleep(10000);
  }
  ::kill(p.pid, SIGKILL);
  ::waitpid(p.pid, nullptr, 0);
  p.pid = -1;
}

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void Line(const std::string& what, double ms, const std::string& floorName, double floorMs) {
  std::printf("%-46s %9.1f ms   floor (%s) %9.1f ms   ratio %.2f\n", what.c_str(), ms, floorName.c_str(), floorMs,
              ms / floorMs);
  std::fflush(stdout);
}

// ------------------------------------------------------------ notebooks

void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Numbered(const std::string& stem, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += stem + std::to_string(i) + "\r\n";
  return s;
}

// About `bytes` of ordinary lines.
std::string BigNote(size_t bytes) {
  std::string s;
  s.reserve(bytes + 100);
  for (int i = 0; s.size() < bytes; ++i)
    s += "A line of a long note, number " + std::to_string(i) + ", with some words to wrap around.\r\n";
  return s;
}

struct Notebook {
  fs::path folder;
  // What the settings say: the tab it opens on, wrap.
  int category = 0, tab = 0;
  bool wrap = false;
};

// The window's place and size as the bare program's, the tab to open on.
void WriteSettings(const fs::path& config, const Notebook& nb) {
  fs::create_directories(config / "Brumex");
  std::ostringstream ini;
  ini << "WrapLines=" << (nb.wrap ? 1 : 0) << "\nFormHeight=560\nFormWidth=760\nFormTop=100\nFormLeft=100\n"
      << "LastUsedCategory=" << nb.category << "\nLastUsedTab=" << nb.tab << "\nWelcomeDone=1\nWorkingDir="
      << nb.folder.string() << "/\n";
  Write(config / "Brumex" / "KelpMark.ini", ini.str());
}

class Meter {
 public:
  Meter(XScreen& screen, std::string kelpmark, std::string self, fs::path config)
      : screen_(screen), kelpmark_(std::move(kelpmark)), self_(std::move(self)), config_(std::move(config)) {}

  // Starts kelpmark on the notebook: the time to its complete first frame.
  double StartKelpmark(const Notebook& nb, Program& p) {
    WriteSettings(config_, nb);
    return StartAndSettle({kelpmark_, nb.folder.string()}, p);
  }
  double StartBare(const std::vector<std::string>& files, Program& p) {
    std::vector<std::string> argv = {self_};
    argv.insert(argv.end(), files.begin(), files.end());
    return StartAndSettle(argv, p);
  }
  // A key in the started program: the time to its last drawing.
  double Key(const Program& p, KeySym sym, bool control) {
    screen_.Drain();
    const auto t0 = Clock::now();
    screen_.Key(sym, control);
    return Since(p, t0);
  }
  // A click at a point of the window; y < 0 counts from its bottom edge.
  double Click(const Program& p, int x, int y) {
    int wx = 0, wy = 0, w = 0, h = 0;
    const Window win = screen_.WindowOf(p.pid);
    if (!win || !screen_.Geometry(win, wx, wy, w, h)) return -1;
    screen_.MoveTo(wx + x, wy + (y < 0 ? h + y : y));
    screen_.Settle(p.pid, Clock::now(), 150, 2000);  // a hover's highlight
    screen_.Drain();
    const auto t0 = Clock::now();
    screen_.Click();
    return Since(p, t0);
  }
  // A whole process from outside: fork to reaped.
  static double RunToEnd(const std::vector<std::string>& argv) {
    Program p = Start(argv, "/tmp");
    ::waitpid(p.pid, nullptr, 0);
    return MsBetween(p.started, Clock::now());
  }

 private:
  double StartAndSettle(const std::vector<std::string>& argv, Program& p) {
    screen_.Drain();
    p = Start(argv, config_.string());
    const auto last = screen_.Settle(p.pid, p.started);
    if (!last || !screen_.WindowOf(p.pid)) return -1;
    return MsBetween(p.started, *last);
  }
  double Since(const Program& p, Clock::time_point t0) {
    const auto last = screen_.Settle(p.pid, t0);
    return last ? MsBetween(t0, *last) : -1;
  }

  XScreen& screen_;
  std::string kelpmark_, self_;
  fs::path config_;
};

std::string OwnDir() {
  char path[4096] = {};
  const ssize_t len = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return fs::path(std::string(path, size_t(std::max<ssize_t>(len, 0)))).parent_path().string();
}

}  // namespace

int main(int argc, char** argv) {
  // The parts to run: those named (startup tabs categories big picture wrap), or all.
  const std::vector<std::string> parts(argv + 1, argv + argc);
  auto wanted = [&parts](const char* part) {
    return parts.empty() || std::find(parts.begin(), parts.end(), part) != parts.end();
  };
  if (!std::getenv("DISPLAY")) {
    std::printf("bench_gui_outside needs an X display with a window manager (Xvfb :39 & DISPLAY=:39 openbox &)\n");
    return 0;
  }
  XScreen screen;
  if (!screen.Open()) {
    std::fprintf(stderr, "cannot open the display, or it has no XDamage or XTest\n");
    return 1;
  }
  const std::string self = OwnDir() + "/bench_bare_editor";
  const char* bin = std::getenv("KELPMARK_BIN");
  const std::string kelpmark = bin ? bin : OwnDir() + "/../kelpmark";
  char name[] = "/tmp/kelpmark-outside-XXXXXX";
  if (!::mkdtemp(name)) return 1;
  const fs::path work = name;
  Meter meter(screen, kelpmark, self, work / "config");
  const int runs = std::getenv("RUNS") ? std::max(3, std::atoi(std::getenv("RUNS"))) : 7;
  int failed = 0;
  auto check = [&failed](const char* what, const std::vector<double>& times) {
    if (std::any_of(times.begin(), times.end(), [](double t) { return t < 0; })) {
      std::fprintf(stderr, "%s: nothing was drawn\n", what);
      ++failed;
      return false;
    }
    return true;
  };
  // One category, the given notes.
  auto notebook = [&](const std::string& folder, const std::vector<std::string>& notes) {
    Notebook nb;
    nb.folder = work / folder;
    fs::create_directories(nb.folder);
    Write(nb.folder / "categori", "Notes\r\n");
    std::string tabs;
    for (size_t i = 0; i < notes.size(); ++i) {
      tabs += "tab " + std::to_string(i) + "\r\n";
      Write(nb.folder / ("0-" + std::to_string(i) + ".txt"), notes[i]);
    }
    Write(nb.folder / "tab0.tbs", tabs);
    return nb;
  };

  // Start-up of an empty notebook against a bare Qt window, taking turns.
  // The first round is not counted: it fills the caches a user's earlier
  // start would have filled.
  double emptyStart = -1;
  if (wanted("startup") || wanted("tabs") || wanted("categories")) {
    const Notebook empty = notebook("empty", {});
    std::vector<double> k, b;
    for (int run = 0; run <= runs; ++run) {
      Program p;
      const double tk = meter.StartKelpmark(empty, p);
      Stop(p);
      const double tb = meter.StartBare({}, p);
      Stop(p);
      if (run == 0) continue;
      k.push_back(tk);
      b.push_back(tb);
    }
    if (check("start-up", k) && check("bare start-up", b)) {
      emptyStart = Median(k);
      Line("start-up, empty notebook, complete first frame", emptyStart, "bare Qt window", Median(b));
    }
  }
  // Growth: each count's start-up against the empty notebook's, and what
  // each 1 000 more cost from the count before: linear growth keeps that
  // the same from the smallest count to the largest.
  auto growth = [&](const char* what, const std::vector<int>& counts, bool tabs) {
    double before = emptyStart;
    int fewer = 0;
    for (const int n : counts) {
      Notebook nb;
      nb.folder = work / (std::string(what) + std::to_string(n));
      fs::create_directories(nb.folder);
      if (tabs) {
        Write(nb.folder / "categori", "Notes\r\n");
        Write(nb.folder / "tab0.tbs", Numbered("tab ", n));
        Write(nb.folder / "0-0.txt", "first note\r\n");
        Write(nb.folder / "0-1.txt", "second note\r\n");
      } else {
        Write(nb.folder / "categori", Numbered("Category ", n));
        for (int c = 0; c < n; ++c) Write(nb.folder / ("tab" + std::to_string(c) + ".tbs"), "notes\r\n");
        Write(nb.folder / "0-0.txt", "first note\r\n");
      }
      std::vector<double> starts, keys;
      for (int run = 0; run <= (runs + 1) / 2; ++run) {
        Program p;
        const double t = meter.StartKelpmark(nb, p);
        const double key = tabs ? meter.Key(p, XK_Right, true) : 0;
        Stop(p);
        if (run == 0) continue;
        starts.push_back(t);
        keys.push_back(key);
      }
      char label[96];
      std::snprintf(label, sizeof label, "start-up, %d %s", n, what);
      if (!check(label, starts) || !check(label, keys)) continue;
      const double s = Median(starts);
      Line(label, s, "empty notebook", emptyStart);
      // Over a step of a few items the machine's noise is all a slope would show.
      if (n - fewer >= 500)
        std::printf("%-46s %9.2f ms for each 1 000 %s more than %d\n", "", (s - before) * 1000.0 / (n - fewer), what,
                    fewer);
      before = s;
      fewer = n;
      if (tabs) {
        std::snprintf(label, sizeof label, "next tab (Ctrl+Right), %d tabs", n);
        std::printf("%-46s %9.1f ms\n", label, Median(keys));
      }
      std::fflush(stdout);
    }
  };
  if (wanted("tabs")) growth("tabs", {1000, 10000, 50000}, true);
  if (wanted("categories")) growth("categories", {10, 1000, 10000}, false);

  // Big notes: opened at the start, switched to (Ctrl+Right from a one-line
  // note), typed in, against the bare program doing the same. 60 MB is
  // about the largest note the window edits; one of 100 MB is shown
  // read-only, its beginning only, so it takes no key.
  if (wanted("big")) {
    for (const size_t mb : {60u, 100u}) {
      const bool editable = mb < 64;
      Notebook nbOpen = notebook("big" + std::to_string(mb), {"one line\r\n", BigNote(mb << 20)});
      nbOpen.tab = 1;
      Notebook nbSwitch = nbOpen;
      nbSwitch.tab = 0;
      const std::string small = (nbOpen.folder / "0-0.txt").string(), big = (nbOpen.folder / "0-1.txt").string();
      std::vector<double> ko, bo, ks, bs, kt, bt;
      for (int run = 0; run < std::max(3, runs / 2); ++run) {
        Program p;
        ko.push_back(meter.StartKelpmark(nbOpen, p));
        if (editable) kt.push_back(meter.Key(p, XK_x, false));
        Stop(p);
        bo.push_back(meter.StartBare({big, small}, p));
        if (editable) bt.push_back(meter.Key(p, XK_x, false));
        Stop(p);
        meter.StartKelpmark(nbSwitch, p);
        ks.push_back(meter.Key(p, XK_Right, true));
        Stop(p);
        meter.StartBare({small, big}, p);
        bs.push_back(meter.Key(p, XK_Right, true));
        Stop(p);
      }
      const std::string size = std::to_string(mb) + " MB note";
      // Each its own name, so that a failure says which.
      const bool drawn = check((size + ", opened").c_str(), ko) & check((size + ", bare opened").c_str(), bo) &
                         check((size + ", switched to").c_str(), ks) & check((size + ", bare switch").c_str(), bs) &
                         check((size + ", a key").c_str(), kt) & check((size + ", bare key").c_str(), bt);
      if (drawn) {
        const char* shown = editable ? "" : " (its beginning, read-only)";
        Line(size + ", opened at start-up" + shown, Median(ko), "bare window given it all", Median(bo));
        Line(size + ", switched to" + shown, Median(ks), "bare tab switch", Median(bs));
        if (editable) Line(size + ", a key typed", Median(kt), "bare editor", Median(bt));
      }
    }
  }

  // An image subtab: the first click decodes, against djpeg alone; a click
  // on a text subtab; the image subtab again, against that text subtab.
  if (wanted("picture")) {
    const fs::path photo = work / "photo.jpg";
    Write(photo, kelp::bench::PhotoJpeg(6000, 4000));  // 24 MP, as a camera writes one
    const Notebook nb = notebook("picture", {"Text one\r\nbody\r\n__________\r\nPhoto\r\n#IMAGE=" + photo.string() +
                                             "\r\n__________\r\nText two\r\nsome text\r\n"});
    // The subtabs' middles on the strip along the window's bottom edge.
    constexpr int kPhotoX = 110, kTextTwoX = 182, kStripY = -14;
    std::vector<double> first, again, text, djpeg;
    for (int run = 0; run < runs; ++run) {
      djpeg.push_back(Meter::RunToEnd({"/usr/bin/djpeg", "-outfile", "/dev/null", photo.string()}));
      Program p;
      meter.StartKelpmark(nb, p);
      first.push_back(meter.Click(p, kPhotoX, kStripY));
      text.push_back(meter.Click(p, kTextTwoX, kStripY));
      again.push_back(meter.Click(p, kPhotoX, kStripY));
      Stop(p);
    }
    if (check("picture", first) && check("picture", text) && check("picture", again)) {
      Line("image subtab, 24 MP JPEG, first click", Median(first), "djpeg process", Median(djpeg));
      Line("image subtab, clicked again", Median(again), "click on a text subtab", Median(text));
    }
  }

  // 10 MB in 10 000 sections: Ctrl+Right from a one-line note to it, wrap
  // on against wrap off, each its own process, taking turns.
  if (wanted("wrap")) {
    Notebook nb = notebook("wrap", {"one line\r\n", kelp::bench::SectionedNote()});
    std::vector<double> on, off;
    for (int round = 0; round < std::max(2, runs / 3); ++round)
      for (const bool wrap : {false, true}) {
        nb.wrap = wrap;
        Program p;
        meter.StartKelpmark(nb, p);
        for (int i = 0; i < 3; ++i) {
          (wrap ? on : off).push_back(meter.Key(p, XK_Right, true));
          meter.Key(p, XK_Left, true);
        }
        Stop(p);
      }
    if (check("wrap", on) && check("wrap", off))
      Line("show 10 MB, 10 000 sections, wrap on", Median(on), "the same, wrap off", Median(off));
  }
  std::error_code ignored;
  fs::remove_all(work, ignored);
  return failed ? 1 : 0;
}
