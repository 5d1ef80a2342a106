#pragma once
// A note shown and edited as a grid.
namespace kelp {

class TForm1;

class TableNotes {
 public:
  explicit TableNotes(TForm1& form) : form_(form) {}
  // Binds the commands of this view to the command map.
  void RegisterCommands();

  void SetTableMode(bool on);
  void NoteToGrid();
  void HideGrid();
  void GridToNote();
  // The grid, not the text view, shows the note.
  bool IsShown() const { return shown_; }
  // A click on lower tab k: row k becomes current (row 1 when k is 0 or
  // beyond the grid).
  void SelectSubtabRow(int k);

 private:
  TForm1& form_;
  bool shown_ = false;
};

}  // namespace kelp
