#pragma once
// Finding a text in a note's bytes as the editor would show them, and the
// mapping between a table note's lines and its cells. No commands, no
// views: the search and Find in Notebook stand on these.
#include <optional>
#include <string>
#include <string_view>

#include "ports/GridView.h"

namespace kelp {

// A text to look for, compared with ASCII-only case folding: the letters a
// to z match A to Z, every other byte matches only itself. With `matchCase`
// every byte matches only itself.
class FoldedText {
 public:
  explicit FoldedText(std::string_view text, bool matchCase = false);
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

// Where a match found in a note file's bytes stands in `edited`, the text
// the editor now holds (CR LF breaks) after typing that is not saved yet:
// its characters where they are now, found by lining up the lines the two
// share, then the bytes of the lines that differ. A match whose characters
// were changed covers what stands in their place.
NoteMatch MatchInEditedText(std::string_view fileBytes, std::string_view edited, const NoteMatch& match);

// A table note's text lines and the grid's cells (one cell per line, a row
// break at every line holding ten underscores): the cell a line fills, the
// first cell of the row it starts for a row break; and the line of a cell,
// or where its row ends when the row has no line for it.
GridCell CellOfLine(std::string_view bytes, int line);
int LineOfCell(std::string_view bytes, GridCell cell);

// What Find in Notebook asks of the search: show a match of another note,
// as the search shows its own.
class MatchShower {
 public:
  virtual ~MatchShower() = default;
  virtual void ShowMatchInNote(int category, int tab, const NoteMatch& match) = 0;
};

}  // namespace kelp
