#include "views/TableNotes.h"

#include "window/TForm1.h"

namespace kelp {

void TableNotes::RegisterCommands() {}

// Until the grid exists every note is shown as text.
void TableNotes::SetTableMode(bool) {}
void TableNotes::NoteToGrid() {}
void TableNotes::HideGrid() { shown_ = false; }
void TableNotes::GridToNote() {}
void TableNotes::SelectSubtabRow(int) {}

}  // namespace kelp
