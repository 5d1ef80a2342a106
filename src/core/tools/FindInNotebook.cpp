#include "tools/FindInNotebook.h"

#include <cstring>

#include "base/Commands.h"
#include "base/Notebook.h"
#include "base/Session.h"
#include "text/ByteEscape.h"

namespace kelp {

namespace {

constexpr size_t kShownLineBytes = 200;

bool WordByte(unsigned char c) {
  return c == '_' || c >= 0x80 || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
}

int CharsBefore(std::string_view line, size_t byte) {
  int chars = 0;
  for (size_t i = 0; i < byte; i += DisplayCharLength(line, i)) ++chars;
  return chars;
}

// A line as shown in the list: cut at a character boundary.
std::string ShownLine(std::string_view line) {
  if (line.size() <= kShownLineBytes) return std::string(line);
  size_t end = 0;
  while (end < line.size()) {
    const size_t next = end + DisplayCharLength(line, end);
    if (next > kShownLineBytes) break;
    end = next;
  }
  return std::string(line.substr(0, end)) + "...";
}

// The lines of a note's bytes, as the editor gets them.
std::vector<std::string_view> NoteLines(std::string_view bytes) {
  std::vector<std::string_view> out;
  for (size_t start = 0;;) {
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    out.push_back(bytes.substr(start, end - start));
    if (end == bytes.size()) return out;
    start = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
}

}  // namespace

std::vector<NoteMatch> FindAllInNote(std::string_view bytes, std::string_view text, FindOptions options) {
  std::vector<NoteMatch> out;
  if (text.empty()) return out;
  if (const void* nul = std::memchr(bytes.data(), '\0', bytes.size()))
    bytes = bytes.substr(0, static_cast<size_t>(static_cast<const char*>(nul) - bytes.data()));
  const FoldedText folded(text);
  const std::vector<std::string_view> lines = NoteLines(bytes);
  for (size_t lineNo = 0; lineNo < lines.size(); ++lineNo) {
    const std::string_view line = lines[lineNo];
    for (size_t at = 0;;) {
      at = options.matchCase ? line.find(text, at) : folded.FindIn(line, at);
      if (at == std::string_view::npos) break;
      const size_t after = at + text.size();
      const bool whole = (at == 0 || !WordByte(static_cast<unsigned char>(line[at - 1]))) &&
                         (after >= line.size() || !WordByte(static_cast<unsigned char>(line[after])));
      if (!options.wholeWord || whole) {
        const int from = CharsBefore(line, at);
        out.push_back({static_cast<int>(lineNo), from, from + CharsBefore(line.substr(at), text.size())});
        at = after;
      } else {
        ++at;
      }
    }
  }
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
      const std::vector<NoteMatch> matches = FindAllInNote(bytes, text, options);
      if (!matches.empty()) {
        const std::vector<std::string_view> lines = NoteLines(bytes);
        for (const NoteMatch& m : matches) {
          rows_.push_back({c, t, m.line, m.fromChar, m.toChar, categories[static_cast<size_t>(c)],
                           tabs[static_cast<size_t>(t)], ShownLine(lines[static_cast<size_t>(m.line)])});
          dialog_.Add(rows_.back());
        }
      }
      if (!dialog_.KeepGoing()) stopped = true;
    }
  }
  dialog_.Finished(static_cast<int>(rows_.size()), stopped);
}

void FindInNotebook::ShowRow(int i) {
  if (i < 0 || i >= static_cast<int>(rows_.size())) return;
  const FoundRow& row = rows_[static_cast<size_t>(i)];
  search_.ShowMatchInNote(row.category, row.tab, {row.line, row.fromChar, row.toChar});
}

}  // namespace kelp
