#pragma once
// Undo, Cut, Copy and Paste: on the editor's selection in the text view, on
// the whole current cell in the table view, with the clipboard as the other
// end.
namespace kelp {

class EditorView;

class Clipboard;
class Commands;
class Session;

class EditCommands {
 public:
  EditCommands(Session& session, EditorView& editor, Commands& commands, Clipboard& clipboard);

  void Undo();
  void Cut();
  void Copy();
  void Paste();

 private:
  bool TableShown() const;

  Session& session_;
  EditorView& editor_;
  Commands& commands_;
  Clipboard& clipboard_;
};

}  // namespace kelp
