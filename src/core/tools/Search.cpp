#include "tools/Search.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/Commands.h"
#include "base/Session.h"
#include "ports/Ports.h"
#include "ports/Progress.h"
#include "settings/Texts.h"
#include "text/ByteEscape.h"
#include "text/Lines.h"
#include "text/TableText.h"

namespace kelp {

// ---------------------------------------------------------------- commands

Search::Search(Session& session, Dialogs& boxes, EditorView& editor, Commands& commands, const Language& texts, GridView& grid, Progress& progress)
    : session_(session), boxes_(boxes), editor_(editor), commands_(commands), texts_(texts), grid_(grid), progress_(progress) {
  commands_.Register(CommandId::Search, this, &Search::AskAndSearch);
  commands_.Register(CommandId::SearchNext, this, &Search::SearchNext);
  session_.noteShown.Connect(ShowPhase::ChooseView, [this] { tableMatch_.reset(); });
}

void Search::AskAndSearch() {
  auto answer = boxes_.Prompt(texts_.Text(TextId::Dialogs_Search), texts_.Text(TextId::Dialogs_WordForSearch),
                                        searchText_);
  if (!answer) return;
  // One line: a break in the text would let a match run across lines.
  searchText_ = SingleLine(*answer);
  if (searchText_.empty()) return;
  SearchFrom(StartPlace(false));
}

void Search::SearchNext() {
  if (searchText_.empty()) {
    AskAndSearch();
    return;
  }
  SearchFrom(StartPlace(true));
}

Search::Place Search::StartPlace(bool afterCaretLine) const {
  const WindowState& st = session_.State();
  Place p;
  p.category = st.CurrentCategory;
  p.tab = std::max(0, st.CurrentTab);
  if (!session_.HasShownTab()) return p;
  if (session_.NoteUnreadable()) {
    // The editor shows why instead of the note: its lines are not the
    // file's, so the walk starts at the note's first line or the next note.
    if (afterCaretLine) ++p.tab;
    return p;
  }
  if (commands_.IsChecked(CommandId::ToggleTableView)) {
    p.line = TableStartLine() + (afterCaretLine ? 1 : 0);
    return p;
  }
  const EditorView& editor = editor_;
  const EditorView::TextPlace caret = editor.CaretPlace();
  p.line = caret.line;
  if (!commands_.IsChecked(CommandId::ToggleWrapLines)) {
    if (afterCaretLine) ++p.line;
    return p;
  }
  // Lines are display lines: the caret's is found in its own text line only.
  const std::vector<int> starts = editor.WrapStarts(caret.line);
  const size_t k = static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), caret.character) - starts.begin());
  if (!afterCaretLine) {
    p.character = k > 0 ? starts[k - 1] : 0;
  } else if (k < starts.size()) {
    p.character = starts[k];
  } else {
    ++p.line;
  }
  return p;
}

int Search::TableStartLine() const {
  const WindowState& st = session_.State();
  const GridCell at = grid_.CurrentCell();
  if (tableMatch_ && tableMatch_->category == st.CurrentCategory && tableMatch_->tab == st.CurrentTab &&
      tableMatch_->cell.col == at.col && tableMatch_->cell.row == at.row)
    return tableMatch_->line;
  Notebook& notebook = session_.Files();
  const std::string path = notebook.PathOf(session_.CurrentNoteName());
  FileSystem& fs = notebook.Files();
  if (!fs.Exists(path)) return 0;
  return LineOfCell(fs.Read(path), at);
}

void Search::SearchFrom(const Place& from) {
  Notebook& notebook = session_.Files();
  FileSystem& fs = notebook.Files();
  const int categories = static_cast<int>(session_.CategoryList().size());
  // The walk's own tab counts, read before it starts so that the progress
  // knows how far it goes. The shown category's list is the one shown; a
  // missing or empty list stands for the default tabs, as when it is shown.
  std::vector<int> tabCounts;
  int total = 0;
  for (int c = from.category; c < categories; ++c) {
    const int count = static_cast<int>(session_.TabsToVisit(c).size());
    tabCounts.push_back(count);
    total += std::max(0, count - (c == from.category ? from.tab : 0));
  }

  const FoldedText text(searchText_);
  struct Running {
    Progress& progress;
    bool on = true;
    void End() {
      if (on) progress.End();
      on = false;
    }
    ~Running() { End(); }
  } running{progress_};
  progress_.Begin(texts_.Text(TextId::Dialogs_Search), "\"" + searchText_ + "\"", total);

  int line = from.line, character = from.character;
  std::string buffer;  // one for every note read
  for (int c = from.category; c < categories; ++c) {
    const int tabs = tabCounts[static_cast<size_t>(c - from.category)];
    for (int t = c == from.category ? from.tab : 0; t < tabs; ++t) {
      const std::string path = notebook.PathOf(Notebook::NoteName(c, t));
      if (const auto bytes = fs.ReadInto(path, buffer)) {
        if (auto match = FindInNote(*bytes, text, line, character)) {
          running.End();
          ShowMatch(c, t, *match, *bytes);
          return;
        }
      }
      line = 0;
      character = 0;
      // Stopped by the user: nothing changes, and there is nothing to report.
      if (!progress_.Step()) return;
    }
  }
  running.End();
  boxes_.Info("Search String \"" + searchText_ + "\" not found");
}

void Search::ShowMatchInNote(int category, int tab, const NoteMatch& match) {
  Notebook& notebook = session_.Files();
  const std::string path = notebook.PathOf(Notebook::NoteName(category, tab));
  const std::string bytes = notebook.Files().Exists(path) ? notebook.Files().Read(path) : std::string();
  ShowMatch(category, tab, match, bytes);
}

void Search::ShowMatch(int category, int tab, const NoteMatch& found, std::string_view bytes) {
  const WindowState& st = session_.State();
  const bool shown = session_.HasShownTab() && category == st.CurrentCategory && tab == st.CurrentTab;
  // The shown note is left through the session, so it is saved first and a
  // failed save or read leaves everything as it was. A shown note that could
  // not be read is read again.
  if (!shown || session_.NoteUnreadable()) session_.ShowPosition(category, tab, category != st.CurrentCategory);
  // A note too large for the editor is shown as a notice: nothing to select.
  if (session_.NoteUnreadable()) return;

  if (commands_.IsChecked(CommandId::ToggleTableView)) {
    // The grid covers the editor, so the match is shown in its cell; a cell
    // of the header row cannot be current, and the column is shown instead.
    const GridCell cell = CellOfLine(bytes, found.line);
    grid_.SetCurrentCell(cell.col, std::max(1, cell.row));
    grid_.Focus();
    tableMatch_ = TableMatch{category, tab, found.line, grid_.CurrentCell()};
    return;
  }

  EditorView& editor = editor_;
  // Text typed since the last save moves what the file has: the match is
  // selected where its characters stand now.
  const NoteMatch match = shown && st.NoteModified ? MatchInEditedText(bytes, editor.Text(), found) : found;
  int lineInText = 0;
  if (commands_.IsChecked(CommandId::ToggleWrapLines)) {
    const std::vector<int> starts = editor.WrapStarts(match.line);
    lineInText = static_cast<int>(std::upper_bound(starts.begin(), starts.end(), match.fromChar) - starts.begin());
  }
  // As a jump to a line does: to the top, focus on the editor, and the note
  // counts as modified.
  editor.ShowDisplayLine(match.line, lineInText);
  editor.SetFocus();
  session_.MarkModified();
  editor.SelectInTextLine(match.line, match.fromChar, match.toChar);
}

}  // namespace kelp
