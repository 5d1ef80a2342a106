#include "tools/FindInNotebook.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "base/Commands.h"
#include "base/Notebook.h"
#include "base/Session.h"
#include "text/ByteEscape.h"
#include "text/Lines.h"

namespace kelp {

namespace {

constexpr size_t kShownLineBytes = 200;
// Rows listed at most; later matches are only counted, so a query of one
// common letter neither floods the list nor grows without bound.
constexpr size_t kListedRows = 10000;

bool WordByte(unsigned char c) {
  return c == '_' || c >= 0x80 || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
}

// A line as shown in the list: cut at a character boundary.
std::string ShownLine(std::string_view line) {
  if (line.size() <= kShownLineBytes) return std::string(line);
  size_t end = 0;
  // Stops before the character that would pass the limit: a 3-byte character starting at byte 199
  // would end at 202, so the cut falls at 199.
  while (end < line.size()) {
    const size_t next = end + DisplayCharLength(line, end);
    if (next > kShownLineBytes) break;
    end = next;
  }
  return std::string(line.substr(0, end)) + "...";
}

}  // namespace

size_t ScanNote(std::string_view bytes, std::string_view text, FindOptions options, size_t keep,
                const FoundInNote& found) {
  // A line never holds a break or a NUL, so a text with one matches nowhere.
  if (text.empty() || text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) return 0;
  bytes = UpToNul(bytes);
  const FoldedText folded(text, options.matchCase);
  // The line of the last match placed, and how far its characters are
  // counted: lines are split only up to a match, and only while matches
  // are kept.
  int lineNo = 0;
  size_t lineStart = 0, lineEnd = keep > 0 ? FindLineBreak(bytes, 0) : 0;
  size_t counted = 0;  // a character start in the line, relative to lineStart
  int charsCounted = 0;
  size_t total = 0;
  for (size_t at = 0; (at = folded.FindIn(bytes, at)) != std::string_view::npos;) {
    const size_t after = at + text.size();
    // The bytes around a match stand in its line or are its breaks, which
    // are no word bytes, as the start and end of the text are not.
    if (options.wholeWord && ((at > 0 && WordByte(static_cast<unsigned char>(bytes[at - 1]))) ||
                              (after < bytes.size() && WordByte(static_cast<unsigned char>(bytes[after]))))) {
      ++at;
      continue;
    }
    if (total++ < keep) {
      while (lineEnd < at) {
        lineStart = AfterLineBreak(bytes, lineEnd);
        lineEnd = FindLineBreak(bytes, lineStart);
        ++lineNo;
        counted = 0;
        charsCounted = 0;
      }
      const std::string_view line = bytes.substr(lineStart, lineEnd - lineStart);
      const size_t inLine = at - lineStart;
      for (; counted < inLine; counted += DisplayCharLength(line, counted)) ++charsCounted;
      int chars = 0;
      const std::string_view rest = line.substr(inLine);
      for (size_t i = 0; i < text.size(); i += DisplayCharLength(rest, i)) ++chars;
      found({lineNo, charsCounted, charsCounted + chars}, line);
    }
    at = after;
  }
  return total;
}

std::vector<NoteMatch> FindAllInNote(std::string_view bytes, std::string_view text, FindOptions options) {
  std::vector<NoteMatch> out;
  ScanNote(bytes, text, options, SIZE_MAX, [&](const NoteMatch& m, std::string_view) { out.push_back(m); });
  return out;
}

FindInNotebook::FindInNotebook(Session& session, Commands& commands, MatchShower& search, FindDialog& dialog)
    : session_(session), search_(search), dialog_(dialog) {
  commands.Register(CommandId::FindInNotebook, this, &FindInNotebook::Open);
}

void FindInNotebook::Open() { dialog_.Show(); }

void FindInNotebook::Find(const std::string& text, FindOptions options) {
  rows_.clear();
  dialog_.Clear();
  try {
    session_.SaveNote();
  } catch (const FileError& err) {
    // What is typed cannot be searched without being saved; nothing else
    // is searched either, so no list leaves it out unsaid.
    dialog_.Finished(0, true);  // first: the window lets the message through again
    session_.ReportFailure(err);
    return;
  }
  Notebook& notebook = session_.Files();
  FileSystem& fs = notebook.Files();
  const std::vector<std::string> categories = session_.CategoryList();
  bool stopped = false;
  size_t total = 0;
  for (int c = 0; c < static_cast<int>(categories.size()) && !stopped; ++c) {
    const std::vector<std::string> tabs = session_.TabsToVisit(c);
    for (int t = 0; t < static_cast<int>(tabs.size()) && !stopped; ++t) {
      const std::string path = notebook.PathOf(Notebook::NoteName(c, t));
      std::string bytes;
      try {
        if (!fs.Exists(path)) continue;
        bytes = fs.Read(path);
      } catch (const FileError&) {
        continue;  // an unreadable note is said when it is shown, not here
      }
      const size_t keep = kListedRows - std::min(kListedRows, rows_.size());
      total += ScanNote(bytes, text, options, keep, [&](const NoteMatch& m, std::string_view line) {
        rows_.push_back({c, t, m.line, m.fromChar, m.toChar, categories[static_cast<size_t>(c)],
                         tabs[static_cast<size_t>(t)], ShownLine(line)});
        dialog_.Add(rows_.back());
      });
      if (!dialog_.KeepGoing()) stopped = true;
    }
  }
  dialog_.Finished(static_cast<int>(std::min<size_t>(total, INT_MAX)), stopped);
}

void FindInNotebook::ShowRow(int i) {
  if (i < 0 || i >= static_cast<int>(rows_.size())) return;
  const FoundRow& row = rows_[static_cast<size_t>(i)];
  search_.ShowMatchInNote(row.category, row.tab, {row.line, row.fromChar, row.toChar});
}

}  // namespace kelp
