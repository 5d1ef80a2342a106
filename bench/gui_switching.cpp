// Switching between a 1 MB and a 10 MB note on the real editor widget: the
// changed note is read back for saving (Text) and the other one shown
// (SetText), against a bare QPlainTextEdit doing setPlainText + toPlainText
// of the same texts, prepared as QStrings beforehand (twice the size of the
// note's bytes). Peak memory of each is measured in a child process of its
// own, so neither sees the other's heap.
#include <malloc.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTextCursor>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BenchUtil.h"
#include "NoteEditor.h"

using namespace kelp;

namespace {

struct Kind {
  const char* name;
  const char* line;  // one line of the note, CR LF included
};

// ASCII and multi-byte UTF-8 take the bulk path; Windows-1252 bytes must be
// escaped and show what the general path costs.
const Kind kKinds[] = {
    {"ASCII", "The quick brown fox jumps over the lazy dog, line after line.\r\n"},
    {"UTF-8", "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln \xE2\x80\x93 \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 "
              "\xE4\xBD\xA0\xE5\xA5\xBD \xF0\x9F\x99\x82 line after line.\r\n"},
    {"Windows-1252", "Gr\xFC\xDF" "e aus K\xF6ln \x96 \x93quoted\x94 and \x80 line after line.\r\n"},
};

std::string MakeNote(const char* line, size_t bytes) {
  std::string s;
  s.reserve(bytes + 128);
  while (s.size() < bytes) s += line;
  return s;
}

// What the widget holds for a note: LF breaks.
QString AsShown(const std::string& note) { return QString::fromUtf8(note.data(), qsizetype(note.size())).replace("\r\n", "\n"); }

void Type(QPlainTextEdit& edit) {
  QTextCursor c(edit.document());
  c.insertText("x");
}

void Show(QPlainTextEdit& edit) {
  edit.resize(900, 700);
  edit.show();
  QApplication::processEvents();
}

// One round: change the 1 MB note, save it and show the 10 MB one; change
// that, save it and show the 1 MB one again. Each switch ends with a paint.
struct Ours {
  gui::NoteEditor editor;
  std::string small, big, saved;
  Ours(std::string s, std::string b) : small(std::move(s)), big(std::move(b)) {
    Show(editor);
    editor.SetText(small);
  }
  void ToBig() {
    Type(editor);
    saved = editor.Text();
    editor.SetText(big);
    QApplication::processEvents();
  }
  void ToSmall() {
    Type(editor);
    saved = editor.Text();
    editor.SetText(small);
    QApplication::processEvents();
  }
};

// The bare calls on a plain QPlainTextEdit, or on the note editor itself to
// tell the cost of the byte conversions from that of the widget subclass.
template <class Widget>
struct BareCalls {
  Widget edit;
  QString small, big, saved;
  BareCalls(const std::string& s, const std::string& b) : small(AsShown(s)), big(AsShown(b)) {
    edit.setLineWrapMode(QPlainTextEdit::NoWrap);  // as the note editor starts
    Show(edit);
    edit.setPlainText(small);
  }
  void ToBig() {
    Type(edit);
    saved = edit.toPlainText();
    edit.setPlainText(big);
    QApplication::processEvents();
  }
  void ToSmall() {
    Type(edit);
    saved = edit.toPlainText();
    edit.setPlainText(small);
    QApplication::processEvents();
  }
};
using Bare = BareCalls<QPlainTextEdit>;

double Seconds(const std::function<void()>& fn) {
  const auto start = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> t) {
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

// From /proc/self/status: getrusage's peak would include the parent's size
// at fork, which exec keeps.
long StatusKiB(const std::string& field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  return -1;
}

// Child: a few rounds on one path; prints resident KiB before them and the peak.
template <class Path>
int PeakChild(const Kind& kind) {
  Path path(MakeNote(kind.line, 1 << 20), MakeNote(kind.line, 10 << 20));
  const long before = StatusKiB("VmRSS");
  for (int r = 0; r < 3; ++r) {
    path.ToBig();
    path.ToSmall();
  }
  std::printf("%ld %ld\n", before, StatusKiB("VmHWM"));
  return 0;
}

struct Peak {
  long before = -1, peak = -1;
};

// mmapped: blocks from 256 KiB on are mapped and given back when freed, so
// the peak is that of the live data; otherwise malloc's defaults, as the
// program runs, where freed blocks may stay in the heap.
Peak RunPeakChild(const char* path, int kind, bool mmapped) {
  QProcess p;
  p.start(QCoreApplication::applicationFilePath(),
          {"--peak", path, QString::number(kind), mmapped ? "mmapped" : "default"});
  Peak out;
  if (!p.waitForFinished(300000) || p.exitCode() != 0) return out;
  const QList<QByteArray> f = p.readAllStandardOutput().simplified().split(' ');
  if (f.size() == 2) out = {f[0].toLong(), f[1].toLong()};
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  if (args.size() == 5 && args[1] == "--peak") {
    if (args[4] == "mmapped") mallopt(M_MMAP_THRESHOLD, 256 << 10);
    const Kind& kind = kKinds[args[3].toInt()];
    return args[2] == "ours" ? PeakChild<Ours>(kind) : PeakChild<Bare>(kind);
  }

  constexpr int kRuns = 9;
  for (int k = 0; k < int(std::size(kKinds)); ++k) {
    const Kind& kind = kKinds[k];
    const std::string small = MakeNote(kind.line, 1 << 20), big = MakeNote(kind.line, 10 << 20);
    Ours ours(small, big);
    Bare bare(small, big);
    BareCalls<gui::NoteEditor> editorBare(small, big);
    // Rounds of all three interleaved, so drift of the machine hits them alike.
    std::vector<double> oursUp, oursDown, oursRound, bareUp, bareDown, bareRound, editorRound;
    for (int r = 0; r < kRuns; ++r) {
      oursUp.push_back(Seconds([&] { ours.ToBig(); }));
      oursDown.push_back(Seconds([&] { ours.ToSmall(); }));
      bareUp.push_back(Seconds([&] { bare.ToBig(); }));
      bareDown.push_back(Seconds([&] { bare.ToSmall(); }));
      editorRound.push_back(Seconds([&] {
        editorBare.ToBig();
        editorBare.ToSmall();
      }));
      oursRound.push_back(oursUp.back() + oursDown.back());
      bareRound.push_back(bareUp.back() + bareDown.back());
    }
    std::printf("%s note, %zu and %zu bytes, median of %d\n", kind.name, small.size(), big.size(), kRuns);
    bench::Report("switch 1 MB -> 10 MB (Text + SetText)", Median(oursUp), Median(bareUp), "bare widget");
    bench::Report("switch 10 MB -> 1 MB (Text + SetText)", Median(oursDown), Median(bareDown), "bare widget");
    bench::Report("round 1 MB <-> 10 MB", Median(oursRound), Median(bareRound), "bare widget");
    bench::Report("  the same bare calls on the note editor", Median(editorRound), Median(bareRound), "bare widget");

    for (bool mmapped : {false, true}) {
      const Peak o = RunPeakChild("ours", k, mmapped), b = RunPeakChild("bare", k, mmapped);
      std::printf("  peak RSS, 3 rounds, %s: note editor %ld KiB (%ld before), bare widget %ld KiB (%ld before), "
                  "ratio %.2f\n",
                  mmapped ? "large blocks mmapped" : "malloc defaults", o.peak, o.before, b.peak, b.before,
                  b.peak > 0 ? double(o.peak) / double(b.peak) : 0.0);
    }
  }
  return 0;
}
