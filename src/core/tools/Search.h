#pragma once
// The notebook search: a text looked for forward from the caret through the
// rest of the shown note, the rest of its category and the later categories,
// each note read from its file; the first match is shown and selected.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ports/GridView.h"

namespace kelp {

class Commands;
class Language;
class Progress;
class Session;

// A text to look for, compared with ASCII-only case folding: the letters a
// to z match A to Z, every other byte matches only itself.
class FoldedText {
 public:
  explicit FoldedText(std::string_view text);
  size_t size() const { return lower_.size(); }
  // The first place at or after `from` where the text stands in `hay`;
  // npos when there is none, and always for an empty text.
  size_t FindIn(std::string_view hay, size_t from = 0) const;

 private:
  bool MatchesAt(const char* p) const;
  std::string lower_;  // the text, A to Z as a to z
  std::string mask_;   // 0x20 where the text has a letter, 0 elsewhere
};

// A match in a note: its text line, and the characters (as the editor shows
// them) [fromChar, toChar) it covers in that line.
struct NoteMatch {
  int line = 0;
  int fromChar = 0;
  int toChar = 0;
  bool operator==(const NoteMatch&) const = default;
};

// The first match in a note file's bytes at or after character `startChar`
// of text line `startLine`. Lines are those the editor gets from the file:
// CR LF, CR and LF each end one, and nothing after a NUL counts. `text`
// holds no line break, so a match never spans two lines.
std::optional<NoteMatch> FindInNote(std::string_view bytes, const FoldedText& text, int startLine, int startChar);

// A table note's text lines and the grid's cells (one cell per line, a row
// break at every line holding ten underscores): the cell a line fills, the
// first cell of the row it starts for a row break; and the line of a cell,
// or where its row ends when the row has no line for it.
GridCell CellOfLine(std::string_view bytes, int line);
int LineOfCell(std::string_view bytes, GridCell cell);

// The tabs a walk over category c visits: the shown list for the shown
// category; a missing or empty list stands for the default tabs.
std::vector<std::string> TabsOf(Session& session, int category);

class Search {
 public:
  Search(Session& session, Commands& commands, const Language& texts, GridView& grid, Progress& progress);

  // "&Search...": asks for the text, then searches from the caret's own line.
  void AskAndSearch();
  // "Search &Next": the same text again from the line after the caret's;
  // with no text yet it asks, as "&Search..." does.
  void SearchNext();

  // Shows note (category, tab) as its file is now and selects `match` in it.
  void ShowMatchInNote(int category, int tab, const NoteMatch& match);

  // The text last searched for; empty until a prompt gives one.
  const std::string& SearchText() const { return searchText_; }

 private:
  // Where a walk starts: a note, a text line of it and a character of that
  // line (the start of a display line when lines wrap).
  struct Place {
    int category = 0;
    int tab = 0;
    int line = 0;
    int character = 0;
  };
  Place StartPlace(bool afterCaretLine) const;
  // The shown table's line the search starts from: its current cell's.
  int TableStartLine() const;
  void SearchFrom(const Place& from);
  // Shows note (category, tab) and selects the match, read from `bytes`.
  void ShowMatch(int category, int tab, const NoteMatch& match, std::string_view bytes);

  Session& session_;
  Commands& commands_;
  const Language& texts_;
  GridView& grid_;
  Progress& progress_;
  std::string searchText_;
  // A match shown in a table's cell. The header row cannot be the current
  // cell and a row break is no cell, so the cell alone does not say where
  // the next search starts; this does, while that cell stays current.
  struct TableMatch {
    int category;
    int tab;
    int line;
    GridCell cell;
  };
  std::optional<TableMatch> tableMatch_;
};

}  // namespace kelp
