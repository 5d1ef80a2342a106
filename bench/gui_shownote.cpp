// Showing a note in the real main window (offscreen): the byte conversions,
// the editor, the subtab labels and the grid, as the user's tab click runs
// them. Each show is a click from a one-line note to the big one; the
// baselines are measured in the same run.
#include <QApplication>

#include <algorithm>
#include <QDir>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextBlock>
#include <QScrollBar>
#include <QTemporaryDir>

#include <fstream>
#include <string>

#include "BenchUtil.h"
#include "GuiBench.h"
#include "MainWindow.h"
#include "NoteEditor.h"
#include "TabStrip.h"
#include "ports/Ports.h"
#include "text/Lines.h"
#include "window/WindowCore.h"

using namespace kelp;

namespace {

using bench::SilentDialogs;
using bench::SectionedNote;

std::string TableNote(int rows) {
  std::string s;
  for (int i = 0; i < rows; ++i) {
    s += "Entry number " + std::to_string(i) + "\r\n+49 30 " + std::to_string(1000000 + i) + "\r\n";
    s += "a longer remark about entry " + std::to_string(i) + "\r\n__________\r\n";
  }
  return s;
}

void Write(const QString& path, const std::string& bytes) { std::ofstream(path.toStdString(), std::ios::binary) << bytes; }

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const bench::OwnSettings settings;
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const std::string note = SectionedNote();
  const std::string table = TableNote(25000);  // 100 000 lines
  Write(dir.filePath("tab0.tbs"), "small\r\nbig\r\nbig table#\r\n");
  Write(dir.filePath("0-0.txt"), "one line");
  Write(dir.filePath("0-1.txt"), note);
  Write(dir.filePath("0-2.txt"), table);
  std::printf("note %.1f MB in %zu lines; table note %zu lines\n", note.size() / 1048576.0, TextLines(note).size(),
              TextLines(table).size());

  SilentDialogs dialogs;
  QDir::setCurrent(dir.path());
  gui::MainWindow window(&dialogs);
  window.resize(900, 700);
  window.Start();
  window.show();
  QApplication::processEvents();
  WindowCore& core = window.Core();
  // Only the show is timed: the click from the one-line note to the big one
  // and the paint of its first screen. The leave before it is not.
  auto show = [&](int tab, int runs = 5) {
    std::vector<double> t;
    for (int run = 0; run < runs; ++run) {
      core.OnTabClicked(0);
      QApplication::processEvents();
      t.push_back(bench::MedianSeconds(1, [&] {
        core.OnTabClicked(tab);
        QApplication::processEvents();  // lay out and paint the first screen
      }));
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
  };

  // The floor: a bare editor of the same size given the same text.
  QPlainTextEdit bare;
  bare.resize(window.Editor().size());
  bare.show();
  const QString asText = QString::fromUtf8(note.data(), static_cast<qsizetype>(note.size())).replace("\r\n", "\n");
  auto bareShow = [&](bool wrap) {
    bare.setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    std::vector<double> t;
    for (int run = 0; run < 5; ++run) {
      bare.setPlainText("one line");
      QApplication::processEvents();
      t.push_back(bench::MedianSeconds(1, [&] {
        bare.setPlainText(asText);
        QApplication::processEvents();
      }));
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
  };

  const double off = show(1);
  const double bareOff = bareShow(false);
  core.commands().Run("Wraplines2");
  const double on = show(1);
  // The first jump to the last subtab after the note is shown, wrap on: the
  // lines above it are counted, not all laid out.
  gui::TabStrip& lower = window.LowerTabs();
  std::vector<double> jumps;
  for (int run = 0; run < 3; ++run) {
    core.OnTabClicked(0);
    QApplication::processEvents();
    core.OnTabClicked(1);
    QApplication::processEvents();
    jumps.push_back(bench::MedianSeconds(1, [&] {
      lower.SelectTab(lower.count() - 1);
      core.OnSubtabStripPressed(MouseButton::Left);
      QApplication::processEvents();
    }));
  }
  std::sort(jumps.begin(), jumps.end());
  const double jump = jumps[jumps.size() / 2];
  const double bareOn = bareShow(true);
  // The floor: the bare editor, wrap on, its caret put on the last section's
  // line and that line scrolled to the top.
  const double bareJump = bench::MedianSeconds(3, [&] {
    bare.moveCursor(QTextCursor::Start);
    bare.verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    const QTextBlock last = bare.document()->findBlockByNumber(bare.document()->blockCount() - 22);
    bare.setTextCursor(QTextCursor(last));
    bare.verticalScrollBar()->setValue(last.firstLineNumber());
    QApplication::processEvents();
  });
  core.commands().Run("Wraplines2");
  bench::Report("show 10 MB, 10 000 sections, wrap off", off, bareOff, "bare QPlainTextEdit");
  bench::Report("show 10 MB, 10 000 sections, wrap on", on, bareOn, "bare QPlainTextEdit, wrap on");
  bench::Report("wrap on against wrap off", on, off, "wrap off");
  bench::Report("jump to the last subtab, wrap on", jump, bareJump, "bare QPlainTextEdit to that line");

  // The table's times and their floors take turns, so a slow spell of the
  // machine falls on both sides of the ratio.
  const std::string tablePath = dir.filePath("0-2.txt").toStdString();
  auto median = [](std::vector<double> t) {
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
  };
  std::vector<double> shows, splits;
  for (int run = 0; run < 15; ++run) {
    splits.push_back(bench::MedianSeconds(1, [&] { (void)TextLines(bench::PosixRead(tablePath)); }));
    core.OnTabClicked(0);
    QApplication::processEvents();
    shows.push_back(bench::MedianSeconds(1, [&] {
      core.OnTabClicked(2);
      QApplication::processEvents();
    }));
  }
  bench::Report("show a 100 000-line table note", median(shows), median(splits), "read + split");
  // Leave it after one cell edit: the text is written back. Only the leave
  // is timed; the show before it is above.
  std::vector<double> leaves, converts;
  for (int run = 0; run < 9; ++run) {
    converts.push_back(bench::MedianSeconds(1, [&] {
      const std::string text = bench::PosixRead(tablePath);
      bench::PosixWrite(dir.filePath("copy.txt").toStdString(), text);
    }));
    core.OnTabClicked(2);
    QApplication::processEvents();
    core.OnCellEdited(0, 1, run % 2 ? "changed" : "changed again");
    leaves.push_back(bench::MedianSeconds(1, [&] {
      core.OnTabClicked(0);
      QApplication::processEvents();
    }));
  }
  bench::Report("leave the table after a cell edit", median(leaves), median(converts), "read + write");
  return 0;
}
