#include "window/OutsideChanges.h"

#include "base/Commands.h"
#include "base/Session.h"
#include "ports/FolderWatch.h"
#include "ports/Ports.h"
#include "tools/ConflictCopies.h"

namespace kelp {

OutsideChanges::OutsideChanges(Session& session, Commands& commands, EditorView& editor, FolderWatch& watch)
    : session_(session), commands_(commands), editor_(editor), watch_(watch) {
  watch_.SetHandler([this] { OnChanged(); });
  session_.noteShown.Connect(ShowPhase::Decorate, [this] {
    toldKept_ = false;
    WatchShown();
  });
  session_.tabsChanged.Connect([this] { WatchShown(); });
}

void OutsideChanges::AfterCommand() {
  if (waiting_) OnChanged();
}

void OutsideChanges::OnChanged() {
  // A command's own writes are not done yet, and its lists must not change
  // under it.
  if (commands_.Running()) {
    waiting_ = true;
    return;
  }
  waiting_ = false;
  const Session::OutsideChange change = session_.ChangedOutside();
  if (change.lists) ReloadLists();
  else if (change.note) ReloadNote();
  LookForNewConflicts();
  WatchShown();
}

void OutsideChanges::LookForNewConflicts() {
  Notebook& files = session_.Files();
  std::set<std::string> now;
  std::string told;
  for (const auto& copy : FindConflictCopies(files.Files().List(files.Folder()))) {
    if (copy.ours) continue;  // ours are told as they are made
    if (copiesFolder_ == files.Folder() && !knownCopies_.count(copy.file))
      told += (told.empty() ? "" : ", ") + ShownName(copy.file);
    now.insert(copy.file);
  }
  copiesFolder_ = files.Folder();
  knownCopies_ = std::move(now);
  if (!told.empty())
    watch_.ShowNotice("A sync client kept a conflicting version: " + told +
                      ". Help > Conflict Copies... shows it beside its note.");
}

OutsideChanges::Place OutsideChanges::Keep() const {
  const EditorView::TextPlace caret = editor_.CaretPlace();
  return {session_.CurrentNoteName(), caret.line, caret.character, editor_.TopLine()};
}

void OutsideChanges::Restore(const Place& place) {
  if (session_.CurrentNoteName() != place.note) return;
  editor_.SelectInTextLine(place.line, place.character, place.character);
  editor_.SetTopLine(place.top);
}

void OutsideChanges::ReloadLists() {
  const Place place = Keep();
  // The shown note is saved first (a change to it from outside is kept
  // beside it, as at every save), then lists and note are read again.
  session_.MarkListsStale();
  session_.ReloadStaleLists();
  Restore(place);
  watch_.ShowNotice("Another program changed the category or tab list; it is shown as it is now.");
}

void OutsideChanges::ReloadNote() {
  const std::string name = session_.CurrentNoteName();
  if (session_.EditedSinceWrite()) {
    // Ours is kept; the save keeps theirs beside it.
    if (!toldKept_)
      watch_.ShowNotice("Another program changed " + name +
                        "; your unsaved text is kept, and the other version is kept beside it when you save.");
    toldKept_ = true;
    return;
  }
  const Place place = Keep();
  session_.ReloadNote();
  Restore(place);
  watch_.ShowNotice("Another program changed " + name + "; it is shown as it is now.");
}

void OutsideChanges::WatchShown() {
  Notebook& files = session_.Files();
  if (files.Folder().empty()) {
    watch_.Watch({}, {});
    return;
  }
  std::vector<std::string> watched{files.PathOf(Notebook::CategoryListName()),
                                   files.PathOf(Notebook::TabListName(session_.State().CurrentCategory))};
  if (session_.HasShownTab()) watched.push_back(files.PathOf(session_.CurrentNoteName()));
  watch_.Watch(files.Folder(), watched);
  // A folder just opened: what is there is known, not news.
  if (copiesFolder_ != files.Folder()) LookForNewConflicts();
}

}  // namespace kelp
