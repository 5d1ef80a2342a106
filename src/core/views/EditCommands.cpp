#include "views/EditCommands.h"

#include "base/Commands.h"
#include "base/Session.h"
#include "ports/Clipboard.h"
#include "ports/Ports.h"
#include "text/Lines.h"

namespace kelp {

EditCommands::EditCommands(Session& session, EditorView& editor, Commands& commands, Clipboard& clipboard)
    : session_(session), editor_(editor), commands_(commands), clipboard_(clipboard) {
  commands_.Register(CommandId::Undo, this, &EditCommands::Undo);
  commands_.Register(CommandId::Cut, this, &EditCommands::Cut);
  commands_.Register(CommandId::Copy, this, &EditCommands::Copy);
  commands_.Register(CommandId::Paste, this, &EditCommands::Paste);
}

void EditCommands::Undo() {
  // The grid has no undo: in both views it is the editor's.
  if (session_.NoteUnreadable()) return;
  editor_.Undo();
}

void EditCommands::Cut() {
  TextSurface& surface = session_.Surface();
  const std::string selected = surface.SelectedText();
  // An empty selection leaves the clipboard as it was; under Lock Text the
  // selection is copied, not removed.
  if (!selected.empty()) clipboard_.SetText(selected);
  if (surface.TakesEdits()) surface.RemoveSelection();
  session_.MarkModified();
}

void EditCommands::Copy() {
  const std::string text = session_.Surface().SelectedText();
  if (!text.empty()) clipboard_.SetText(text);
}

void EditCommands::Paste() {
  // A cell takes the clipboard's first line.
  if (session_.Surface().TakesEdits()) session_.Surface().Insert(clipboard_.Text());
  session_.MarkModified();
}

}  // namespace kelp
