// Typing at the end of a 13 MB note in the real main window (offscreen),
// with Save while typing on and off: each key's latency from the moment it
// was due (so work the window's thread does meanwhile, a snapshot say,
// counts when it holds a key up) to the key handled and painted. Keys come
// at a typist's pace in bursts long enough for the longest wait's writes,
// and pauses long enough for the pause's; on and off take turns, so a slow
// spell of the machine falls on both sides of the ratio.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QThread>

#include <algorithm>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "BenchUtil.h"
#include "GuiBench.h"
#include "MainWindow.h"
#include "NoteEditor.h"
#include "ports/Ports.h"
#include "window/WindowCore.h"

using namespace kelp;

namespace {

using bench::SilentDialogs;
using bench::SectionedNote;

constexpr int kKeyMs = 30;      // a fast typist: 33 keys a second
constexpr int kBurstMs = 5000;  // the longest wait runs out three times
constexpr int kPauseMs = 1500;  // and one pause

// Runs the event loop until `until` (ms on `clock`), as an idle window would.
void RunUntil(const QElapsedTimer& clock, double until) {
  while (static_cast<double>(clock.nsecsElapsed()) / 1e6 < until) {
    QApplication::processEvents();
    QThread::usleep(100);
  }
}

// One burst and its pause; each key's latency in ms is added to `out`.
void TypeBurst(QPlainTextEdit& editor, std::vector<double>& out) {
  QElapsedTimer clock;
  clock.start();
  const QString letters = QStringLiteral("the quick brown fox jumps over the lazy dog ");
  int i = 0;
  for (double due = 0; due < kBurstMs; due += kKeyMs, ++i) {
    RunUntil(clock, due);
    const QChar c = letters[i % letters.size()];
    const int key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(&editor, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(&editor, &release);
    QApplication::processEvents();  // the paint
    out.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6 - due);
  }
  RunUntil(clock, kBurstMs + kPauseMs);
}

double Mean(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / v.size(); }
double Quantile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(q * v.size()))];
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const bench::OwnSettings settings;
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const std::string note = SectionedNote();
  std::ofstream(dir.filePath("tab0.tbs").toStdString(), std::ios::binary) << "big\r\n";
  std::ofstream(dir.filePath("0-0.txt").toStdString(), std::ios::binary) << note;
  std::printf("note %.1f MB; a key each %d ms, bursts of %d ms, pauses of %d ms\n", note.size() / 1048576.0, kKeyMs,
              kBurstMs, kPauseMs);

  SilentDialogs dialogs;
  QDir::setCurrent(dir.path());
  gui::MainWindow window(&dialogs);
  window.resize(900, 700);
  window.Start();
  window.show();
  QApplication::processEvents();
  WindowCore& core = window.Core();
  gui::NoteEditor& editor = window.Editor();
  editor.setFocus();
  editor.moveCursor(QTextCursor::End);
  auto setSaving = [&](bool on) {
    if (core.typingSave().On() != on) core.commands().Run("SaveWhileTyping1");
  };

  std::vector<double> on, off;
  const std::string path = dir.filePath("0-0.txt").toStdString();
  std::string rounds;
  for (int round = 0; round < 6; ++round) {
    setSaving(round % 2 == 0);
    const auto before = std::filesystem::last_write_time(path);
    TypeBurst(editor, round % 2 == 0 ? on : off);
    rounds += std::string(round % 2 == 0 ? " on:" : " off:") +
              (std::filesystem::last_write_time(path) != before ? "written" : "not written");
  }
  std::printf("keys: %zu with saving on, %zu off; the note in each round:%s\n", on.size(), off.size(), rounds.c_str());
  bench::Report("key latency, mean, save while typing on", Mean(on) / 1e3, Mean(off) / 1e3, "off");
  bench::Report("key latency, 99th percentile, on", Quantile(on, 0.99) / 1e3, Quantile(off, 0.99) / 1e3, "off");
  bench::Report("key latency, worst, on", Quantile(on, 1.0) / 1e3, Quantile(off, 1.0) / 1e3, "off");
  // What the window's thread spends on a snapshot, and the whole text made
  // into bytes there as the saves of old did.
  const double snapshot = bench::MedianSeconds(9, [&] { (void)editor.TextSnapshot(); });
  const double bytes = bench::MedianSeconds(9, [&] { (void)editor.Text(); });
  bench::Report("the window thread's snapshot of the note", snapshot, bytes, "the text made into bytes");
  core.session().ForgetEdits();
  return 0;
}
