// Start-up with a 10 MB first note: how soon the main window is on screen,
// and how soon the note is in it, against a bare Qt window with an editor
// (empty, and given the same note) started the same way. Each start is its
// own process, as a user's start is.
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "BenchUtil.h"
#include "AppStyle.h"
#include "MainWindow.h"
#include "NoteEditor.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

// Times the window's first exposure, after Qt has painted and flushed it:
// the moment a user sees the window drawn, not merely asked for.
class FirstFrame : public QObject {
 public:
  FirstFrame(QWindow* window, Clock::time_point t0) : window_(window), t0_(t0) { window->installEventFilter(this); }
  double ms = -1;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (object != window_ || event->type() != QEvent::Expose || ms >= 0 || !window_->isExposed()) return false;
    window_->removeEventFilter(this);
    object->event(event);
    ms = Ms(t0_);
    return true;
  }

 private:
  QWindow* window_;
  Clock::time_point t0_;
};

// One start in this process: prints "window <ms> note <ms>".
int RunOnce(const std::string& kind, const std::string& folder, Clock::time_point t0) {
  int argc = 1;
  char name[] = "bench";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  QDir::setCurrent(QString::fromStdString(folder));
  double window = -1, note = -1;
  auto finish = [&] { std::printf("window %.1f note %.1f\n", window, note); };
  if (kind == "kelpmark") {
    kelp::gui::UseAppStyle();  // as main does
    kelp::gui::MainWindow w;
    w.winId();
    FirstFrame frame(w.windowHandle(), t0);
    w.ShowThenStart();
    // The start-up runs from the event loop; the note is in when the editor takes keys.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (!w.Editor().isReadOnly() && frame.ms >= 0) {
        note = Ms(t0);
        // A start that showed some other note would time nothing.
        if (w.Editor().document()->characterCount() < (10 << 20) / 2) note = -1;
        poll.stop();
        // What the window does once the note is in (keeping its pictures
        // for the next start) is let run, as it would for a user.
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
      }
    });
    poll.start(0);
    app.exec();
    window = frame.ms;
  } else {
    QMainWindow w;
    auto* editor = new QPlainTextEdit(&w);
    w.setCentralWidget(editor);
    w.resize(760, 560);
    w.winId();
    FirstFrame frame(w.windowHandle(), t0);
    w.show();
    while (frame.ms < 0) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    window = frame.ms;
    if (kind == "bare+note") {
      std::ifstream in(folder + "/0-0.txt", std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      editor->setPlainText(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
      QApplication::processEvents();
    }
    note = Ms(t0);
  }
  finish();
  return 0;
}

// One start as its own process; false when it did not report or showed another note.
bool StartOnce(const std::string& self, const std::string& kind, const std::string& folder, double& window,
               double& note) {
  int pipefd[2];
  if (::pipe(pipefd) != 0) return false;
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipefd[1], 1);
    if (!::freopen("/dev/null", "w", stderr)) ::_exit(126);  // Qt's start-up chatter
    ::execl(self.c_str(), self.c_str(), kind.c_str(), folder.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipefd[1]);
  char buf[128] = {};
  const ssize_t n = ::read(pipefd[0], buf, sizeof buf - 1);
  ::close(pipefd[0]);
  ::waitpid(child, nullptr, 0);
  if (n <= 0 || std::sscanf(buf, "window %lf note %lf", &window, &note) != 2) return false;
  if (note < 0) std::fprintf(stderr, "%s: the first note was not the 10 MB one\n", kind.c_str());
  return note >= 0;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const auto t0 = Clock::now();
  // A window on screen is what is timed: on a real display when there is
  // one (offscreen has no window system to wait for, so its floor is far
  // below any user's), else offscreen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
  if (argc == 3) return RunOnce(argv[1], argv[2], t0);

  const kelp::bench::OwnSettings settings;  // the children inherit it
  QTemporaryDir dir;
  std::string note;
  for (int i = 0; note.size() < (10u << 20); ++i)
    note += "A line of the first note, number " + std::to_string(i) + ", long enough to be a line.\r\n";
  std::ofstream(dir.filePath("0-0.txt").toStdString(), std::ios::binary) << note;
  const std::string self = "/proc/self/exe";
  char path[4096] = {};
  const ssize_t len = ::readlink(self.c_str(), path, sizeof path - 1);
  const std::string exe = len > 0 ? std::string(path, static_cast<size_t>(len)) : std::string(argv[0]);
  // The kinds take turns, so a slow spell of the machine falls on all of them.
  const std::vector<std::string> kinds = {"kelpmark", "bare", "bare+note"};
  std::vector<std::vector<double>> windows(kinds.size()), notes(kinds.size());
  for (int run = 0; run < 24; ++run) {
    for (size_t k = 0; k < kinds.size(); ++k) {
      double window = 0, shown = 0;
      if (!StartOnce(exe, kinds[k], dir.path().toStdString(), window, shown)) return 1;
      if (run == 0) continue;  // the first round warms the caches
      windows[k].push_back(window);
      notes[k].push_back(shown);
    }
  }
  const double kWindow = Median(windows[0]), kNote = Median(notes[0]);
  const double bWindow = Median(windows[1]), bNote = Median(notes[2]);
  std::printf("platform %s\n", qgetenv("QT_QPA_PLATFORM").constData());
  std::printf("%-48s %9.1f ms   baseline (bare Qt window)              %9.1f ms   ratio %.2f\n",
              "window on screen, 10 MB first note", kWindow, bWindow, kWindow / bWindow);
  std::printf("%-48s %9.1f ms   baseline (bare window given the note)  %9.1f ms   ratio %.2f\n",
              "first note shown and editable", kNote, bNote, kNote / bNote);
  return 0;
}
