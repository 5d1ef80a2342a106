#include "views/EditCommands.h"

#include "base/Commands.h"
#include "base/Session.h"
#include "ports/Clipboard.h"
#include "ports/Ports.h"
#include "text/Lines.h"
#include "views/TableNotes.h"

namespace kelp {

EditCommands::EditCommands(Session& session, Commands& commands, TableNotes& table, Clipboard& clipboard)
    : session_(session), commands_(commands), table_(table), clipboard_(clipboard) {
  commands_.Register(CommandId::Undo, this, &EditCommands::Undo);
  commands_.Register(CommandId::Cut, this, &EditCommands::Cut);
  commands_.Register(CommandId::Copy, this, &EditCommands::Copy);
  commands_.Register(CommandId::Paste, this, &EditCommands::Paste);
}

bool EditCommands::TableShown() const { return table_.IsShown(); }

void EditCommands::Undo() {
  // The grid has no undo: in both views it is the editor's.
  if (session_.NoteUnreadable()) return;
  session_.Editor().Undo();
}

void EditCommands::Cut() {
  if (TableShown()) {
    const std::string cell = table_.CurrentCellText();
    // An empty cell leaves the clipboard as it was.
    if (!cell.empty()) clipboard_.SetText(cell);
    table_.SetCurrentCellText(std::string());
  } else {
    const std::string selected = session_.Editor().SelectedText();
    if (!selected.empty()) {
      clipboard_.SetText(selected);
      // Lock Text: the selection is copied, not removed.
      if (!session_.TextLocked() && !session_.NoteUnreadable()) session_.Editor().ReplaceSelection(std::string());
    }
  }
  session_.MarkModified();
}

void EditCommands::Copy() {
  const std::string text = TableShown() ? table_.CurrentCellText() : session_.Editor().SelectedText();
  if (!text.empty()) clipboard_.SetText(text);
}

void EditCommands::Paste() {
  if (TableShown()) {
    // A cell is one line: the clipboard's text up to its first break.
    table_.SetCurrentCellText(SingleLine(clipboard_.Text()));
  } else if (!session_.TextLocked() && !session_.NoteUnreadable()) {
    session_.Editor().ReplaceSelection(NormalizeNoteText(clipboard_.Text()));
  }
  session_.MarkModified();
}

}  // namespace kelp
