/*
 * Turns each change of tabs or categories into one file transaction, so that note i of a category
 * keeps belonging to entry i of its tab list. A method queues discards, moves and list writes on a
 * FileSteps plan, which the private Run carries out between the watch's two calls; RenameTab and
 * WriteCategoryList write a single list and call the watch themselves. The tab methods take the
 * caller's list by value, edit that copy and return it in a TabsChange with the index to show. A
 * FileError leaves before that return, so the caller still holds its old list.
 */
#include "store/NotebookTransactions.h"

#include "base/FileSteps.h"

#include <algorithm>

namespace kelp {

namespace {

// Removes the note of tab t, moves the notes above it down one index and
// removes the entry.
void DeleteTabFiles(FileSteps& steps, int c, int t, NameList& tabs) {
  // The count before the erase, so the loop reaches the last note. With four tabs and t = 1, note
  // 1 is discarded, 2 becomes 1 and 3 becomes 2. A tab without a note file stays without one at
  // its new index. The list changes in memory only: the caller queues its write.
  const int n = static_cast<int>(tabs.size());
  steps.DiscardIfExists(Notebook::NoteName(c, t));
  // Upward, so each target has been vacated before it is used.
  for (int i = t + 1; i < n; ++i) steps.MoveIfExists(Notebook::NoteName(c, i), Notebook::NoteName(c, i - 1));
  steps.DiscardIfExists(Notebook::NoteName(c, n - 1));
  tabs.erase(tabs.begin() + t);
}

// A stray file at a new tab's note would be replaced, or shown as its text:
// it moves aside.
std::optional<StrayKept> MoveStrayAside(FileSteps& steps, const std::string& name) {
  if (!steps.Exists(name)) return std::nullopt;
  StrayKept stray{name, FreeStrayName(steps, name)};
  steps.Move(stray.name, stray.keptAs);
  return stray;
}

}  // namespace

// A missing list and an empty one both give the default list, so a tab moved into such a category
// is appended behind the default entries.
NameList NotebookTransactions::TabsOf(int category) {
  auto list = nb_.ReadList(Notebook::TabListName(category));
  return (list && !list->empty()) ? *list : Notebook::DefaultTabList();
}

std::string StrayKeptMessage(const StrayKept& stray) {
  return "A file named " + stray.name + " was in the way of the new tab's note." + "\r" + "It has been kept as " +
         stray.keptAs + ".";
}

namespace {

TabsChange Shown(int c, NameList tabs, int t, bool noteReplaced, std::vector<std::string> notices = {}) {
  return TabsChange{c, std::move(tabs), t, noteReplaced, std::move(notices)};
}

void Tell(std::vector<std::string>& notices, const std::optional<StrayKept>& stray) {
  if (stray) notices.push_back(StrayKeptMessage(*stray));
}

int LastOf(const NameList& tabs) { return static_cast<int>(tabs.size()) - 1; }

}  // namespace

TabsChange NotebookTransactions::AddTab(int c, NameList tabs, const std::string& name,
                                        const std::optional<std::string>& text) {
  // One past the last index: with three tabs, 0 to 2, the new note is number 3. Taken before the
  // push_back below, which changes the size.
  const std::string note = Notebook::NoteName(c, static_cast<int>(tabs.size()));
  FileSteps steps(nb_, trash_);
  const auto stray = MoveStrayAside(steps, note);
  if (text) steps.WriteNote(note, *text);
  tabs.push_back(name);
  steps.WriteList(Notebook::TabListName(c), tabs);
  auto notices = Run(steps, {Notebook::TabListName(c)});
  // Told after the run: when it throws, the stray file has been put back and there is nothing to
  // tell.
  Tell(notices, stray);
  // Read before the call below, not inside it: the order of evaluating arguments is unspecified,
  // so LastOf could otherwise see a list already moved from.
  const int last = LastOf(tabs);
  return Shown(c, std::move(tabs), last, true, std::move(notices));
}

TabsChange NotebookTransactions::RenameTab(int c, NameList tabs, int t, const std::string& name) {
  // An index outside the list throws here, before the watch or the file is touched.
  tabs.at(static_cast<size_t>(t)) = name;
  const std::string list = Notebook::TabListName(c);
  watch_.BeforeWrite(list);
  nb_.WriteList(list, tabs);
  watch_.Written(list);
  return Shown(c, std::move(tabs), t, false);
}

TabsChange NotebookTransactions::DeleteTab(int c, NameList tabs, int t) {
  FileSteps steps(nb_, trash_);
  DeleteTabFiles(steps, c, t, tabs);
  steps.WriteList(Notebook::TabListName(c), tabs);
  auto notices = Run(steps, {Notebook::TabListName(c)});
  // The tab that moved into the gap is shown, or the new last one: of three tabs, deleting 0 shows
  // 0 and deleting 2 shows 1. A single tab would give -1 here, which is why that case goes to
  // EmptyOnlyTab.
  const int shown = std::min(t, LastOf(tabs));
  return Shown(c, std::move(tabs), shown, true, std::move(notices));
}

TabsChange NotebookTransactions::EmptyOnlyTab(int c, NameList tabs, const std::optional<std::string>& name) {
  FileSteps steps(nb_, trash_);
  const std::string note = Notebook::NoteName(c, 0);
  if (name) {
    tabs.at(0) = *name;
    steps.WriteList(Notebook::TabListName(c), tabs);
  }
  // The old text goes to the trash rather than being overwritten.
  steps.DiscardIfExists(note);
  steps.WriteNote(note, "");
  // The tab list passes the watch even when no name was given and no list write is queued.
  auto notices = Run(steps, {Notebook::TabListName(c)});
  return Shown(c, std::move(tabs), 0, true, std::move(notices));
}

TabsChange NotebookTransactions::SwapTabs(int c, NameList tabs, int a, int b) {
  std::swap(tabs.at(static_cast<size_t>(a)), tabs.at(static_cast<size_t>(b)));
  FileSteps steps(nb_, trash_);
  // Clears the temporary name, then rotates through it. With a = 1 and b = 2, note 2 goes to the
  // temporary name, 1 becomes 2 and the temporary file becomes 1. When only one of the two notes
  // exists, it still changes sides and the other index is left without a file.
  steps.DiscardIfExists(kSwapTemp);
  steps.MoveIfExists(Notebook::NoteName(c, b), kSwapTemp);
  steps.MoveIfExists(Notebook::NoteName(c, a), Notebook::NoteName(c, b));
  steps.MoveIfExists(kSwapTemp, Notebook::NoteName(c, a));
  steps.WriteList(Notebook::TabListName(c), tabs);
  auto notices = Run(steps, {Notebook::TabListName(c)});
  return Shown(c, std::move(tabs), b, false, std::move(notices));
}

TabsChange NotebookTransactions::DuplicateTab(int c, NameList tabs, int t, const std::string& name) {
  const std::string source = Notebook::NoteName(c, t);
  const std::string copy = Notebook::NoteName(c, static_cast<int>(tabs.size()));
  FileSteps steps(nb_, trash_);
  const auto stray = MoveStrayAside(steps, copy);
  if (steps.Exists(source)) steps.Copy(source, copy);
  tabs.push_back(name);
  steps.WriteList(Notebook::TabListName(c), tabs);
  auto notices = Run(steps, {Notebook::TabListName(c)});
  Tell(notices, stray);
  const int last = LastOf(tabs);
  return Shown(c, std::move(tabs), last, true, std::move(notices));
}

TabsChange NotebookTransactions::MoveTab(int c, NameList tabs, int t, int target,
                                         const std::optional<std::string>& onlyTabName) {
  // Copied before the list changes: the entry is erased below, or overwritten with onlyTabName.
  const std::string name = tabs.at(static_cast<size_t>(t));
  const bool onlyTab = tabs.size() == 1;
  FileSteps steps(nb_, trash_);
  // The note is parked under a temporary name first, so that DeleteTabFiles, which discards note t
  // and closes the gap, no longer finds it and cannot send it to the trash.
  steps.DiscardIfExists(kMoveTemp);
  steps.MoveIfExists(Notebook::NoteName(c, t), kMoveTemp);
  if (!onlyTab) {
    DeleteTabFiles(steps, c, t, tabs);
    steps.WriteList(Notebook::TabListName(c), tabs);
  } else {
    // The tab stays in the source, with an empty note.
    if (onlyTabName) {
      tabs[0] = *onlyTabName;
      steps.WriteList(Notebook::TabListName(c), tabs);
    }
    steps.WriteNote(Notebook::NoteName(c, 0), "");
  }
  // Within the same category the list just shortened is the one to extend, as the file on disk
  // still has the old entries. Moving tab 0 of three leaves two entries, the name becomes the
  // third and its note goes to index 2. The list is then queued twice, and the later, complete one
  // stands.
  NameList moved = target == c ? tabs : TabsOf(target);
  moved.push_back(name);
  const std::string dest = Notebook::NoteName(target, LastOf(moved));
  const auto stray = MoveStrayAside(steps, dest);
  steps.WriteList(Notebook::TabListName(target), moved);
  // Last, once the destination name is free. A tab that had no note file arrives without one.
  steps.MoveIfExists(kMoveTemp, dest);
  auto notices = Run(steps, {Notebook::TabListName(c), Notebook::TabListName(target)});
  Tell(notices, stray);
  const int last = LastOf(moved);
  return Shown(target, std::move(moved), last, true, std::move(notices));
}

std::vector<std::string> NotebookTransactions::DeleteCategoryFiles(int d, int count, const NameList& after) {
  FileSteps steps(nb_, trash_);
  const std::string own = Notebook::TabListName(d);
  // Without a tab list there are no note names to go by, as for a category added in the editor but
  // not yet written, and nothing of d is discarded.
  if (auto list = nb_.ReadList(own)) {
    const int m = static_cast<int>(list->size());
    // Notes first: a failure part way leaves the tab list to name them.
    for (int j = 0; j < m; ++j) steps.DiscardIfExists(Notebook::NoteName(d, j));
    steps.Discard(own);
  }
  // Upward, so each target has been vacated before it is used; what still
  // stands in a target's way is a stray file and goes to the trash.
  for (int i = d + 1; i < count; ++i) {
    steps.DiscardIfExists(Notebook::TabListName(i - 1));
    // List i still has its own name: the rounds before it touched only the lists up to i - 1. With
    // d = 1 and a count of 4, category 2 becomes 1, then 3 becomes 2.
    auto list = nb_.ReadList(Notebook::TabListName(i));
    // The count may include categories that exist only in the editor's working copy; they have no
    // files to move.
    if (!list) continue;
    const int m = static_cast<int>(list->size());
    steps.Move(Notebook::TabListName(i), Notebook::TabListName(i - 1));
    for (int j = 0; j < m; ++j) {
      steps.DiscardIfExists(Notebook::NoteName(i - 1, j));
      steps.MoveIfExists(Notebook::NoteName(i, j), Notebook::NoteName(i - 1, j));
    }
  }
  // In the same run: names and files never disagree on disk.
  steps.WriteList(Notebook::CategoryListName(), after);
  return Run(steps, {Notebook::CategoryListName()});
}

// The categories must not be empty: the new category's index is the last one, so three names write
// tab list 2.
std::vector<std::string> NotebookTransactions::AddCategory(const NameList& categories, const NameList& tabs) {
  FileSteps steps(nb_, trash_);
  // The tab list first, so the list never names a category without its tabs.
  steps.WriteList(Notebook::TabListName(static_cast<int>(categories.size()) - 1), tabs);
  steps.WriteList(Notebook::CategoryListName(), categories);
  return Run(steps, {Notebook::CategoryListName()});
}

// When the write throws, the watch is not told of a new list.
void NotebookTransactions::WriteCategoryList(const NameList& categories) {
  watch_.BeforeWrite(Notebook::CategoryListName());
  nb_.WriteList(Notebook::CategoryListName(), categories);
  watch_.Written(Notebook::CategoryListName());
}

std::vector<std::string> NotebookTransactions::Run(FileSteps& steps, std::initializer_list<std::string> lists) {
  // Every list is checked before the first step runs, so a stale one refuses the command with no
  // file changed. When the run throws, Written is not reached.
  for (const auto& list : lists) watch_.BeforeWrite(list);
  auto notices = steps.Run();
  for (const auto& list : lists) watch_.Written(list);
  return notices;
}

}  // namespace kelp
