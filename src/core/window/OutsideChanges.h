#pragma once
// Changes another program makes while the notebook is open (a sync client
// bringing another computer's edits, an editor): the shown note is read
// again in place when it holds no unsaved typing, the lists when they
// changed. Our own writes are told apart by the stamps the session keeps.
#include <set>
#include <string>

namespace kelp {

class Commands;
class EditorView;
class FolderWatch;
class Session;

class OutsideChanges {
 public:
  OutsideChanges(Session& session, Commands& commands, EditorView& editor, FolderWatch& watch);
  // The watch saw a change: what changed outside is picked up, unless a
  // command is running; then it waits for AfterCommand.
  void OnChanged();
  // After every command.
  void AfterCommand();

 private:
  struct Place {
    std::string note;
    int line = 0, character = 0, top = 0;
  };
  Place Keep() const;
  // Back where it was when the same note is shown.
  void Restore(const Place& place);
  void ReloadLists();
  void ReloadNote();
  // The folder, the two lists and the shown note.
  void WatchShown();
  // A sync client's conflict files that were not there at the last look
  // are told of (the first look, in a folder just opened, tells nothing).
  void LookForNewConflicts();

  Session& session_;
  Commands& commands_;
  EditorView& editor_;
  FolderWatch& watch_;
  bool waiting_ = false;
  // The user has heard that the note changed under unsaved typing.
  bool toldKept_ = false;
  std::string copiesFolder_;
  std::set<std::string> knownCopies_;
};

}  // namespace kelp
