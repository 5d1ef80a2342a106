#pragma once
// Versions of a notebook file kept beside it: ours ("<C>-<T> (changed
// outside ...).txt", kept when another program changed a shown note) and a
// sync client's conflict files ("*.sync-conflict-*", "*(conflicted copy)*").
// Help > "Conflict Copies..." lists them with the note each belongs to and
// shows one, read-only, beside that note.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelp {

class Commands;
class CopiesView;
class Dialogs;
class Session;

struct ConflictCopy {
  std::string file;  // its name in the folder
  // The notebook file it is a version of: "<C>-<T>.txt", "tab<C>.tbs" or
  // "categori"; category and tab of a note, -1 where there is none.
  std::string original;
  int category = -1, tab = -1;
  bool ours = false;  // kept by this program, not by a sync client
  // A note no list names (its category or tab gone, as when a sync client
  // brings back a note another computer deleted the category of).
  bool unlisted = false;
};

// The copy `name` is of, when it is one of a notebook file (a copy of a
// copy counts for the file the first was of); nullopt for any other name.
std::optional<ConflictCopy> ConflictCopyOf(std::string_view name);
// The copies among a folder's names, by name.
std::vector<ConflictCopy> FindConflictCopies(const std::vector<std::string>& names);
// A name from another computer as a line of a list: control characters and
// direction overrides, which could make it read as another, become "?".
std::string ShownName(std::string_view name);

class ConflictCopies {
 public:
  ConflictCopies(Session& session, Commands& commands, Dialogs& boxes, CopiesView& view);
  // The copies in the notebook now, and the notes with text that no list
  // names (regular files only).
  std::vector<ConflictCopy> List();
  // The command: lists them; the one chosen is opened.
  void ShowList();
  // Shows the note the copy belongs to, and the copy beside it.
  void Open(const ConflictCopy& copy);
  // The list's line for a copy.
  std::string RowOf(const ConflictCopy& copy);

 private:
  Session& session_;
  Dialogs& boxes_;
  CopiesView& view_;
};

}  // namespace kelp
