#pragma once
// Where the text commands act: the note editor, or a view shown in its place
// (the table) while it is shown. Cut, copy, paste, stamps, the hand-off and
// the path imports ask the surface, not which view is up.
#include <string>
#include <vector>

namespace kelp {

class TextSurface {
 public:
  virtual ~TextSurface() = default;
  // The selection, or the current cell's text.
  virtual std::string SelectedText() const = 0;
  // Whether the user's cuts and pastes may change the text (not under Lock
  // Text, not in place of a note that could not be read).
  virtual bool TakesEdits() const = 0;
  virtual void RemoveSelection() = 0;
  // At the caret in place of the selection, or as the current cell (its
  // first line).
  virtual void Insert(const std::string& text) = 0;
  // Whole lines after the note's last (a table shows them as one new row,
  // a leading subtab separator starting it).
  virtual void AppendLines(const std::vector<std::string>& lines) = 0;
  // The note's text was replaced from outside the surface: show it again.
  virtual void NoteTextReplaced() {}
};

}  // namespace kelp
