#pragma once
// The notebook search: a text looked for forward from the caret through the
// rest of the shown note, the rest of its category and the later categories,
// each note read from its file; the first match is shown and selected.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ports/GridView.h"
#include "tools/TextMatch.h"

namespace kelp {

class Dialogs;
class EditorView;

class Commands;
class Language;
class Progress;
class Session;


class Search : public MatchShower {
 public:
  Search(Session& session, Dialogs& boxes, EditorView& editor, Commands& commands, const Language& texts, GridView& grid, Progress& progress);

  // "&Search...": asks for the text, then searches from the caret's own line.
  void AskAndSearch();
  // "Search &Next": the same text again from the line after the caret's;
  // with no text yet it asks, as "&Search..." does.
  void SearchNext();

  // Shows note (category, tab) as its file is now and selects `match` in it.
  void ShowMatchInNote(int category, int tab, const NoteMatch& match) override;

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
  Dialogs& boxes_;
  EditorView& editor_;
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
