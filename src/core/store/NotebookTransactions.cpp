#include "store/NotebookTransactions.h"

#include "base/FileSteps.h"

namespace kelp {

namespace {

// Removes the note of tab t, moves the notes above it down one index and
// removes the entry.
void DeleteTabFiles(FileSteps& steps, int c, int t, NameList& tabs) {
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

NameList NotebookTransactions::TabsOf(int category) {
  auto list = nb_.ReadList(Notebook::TabListName(category));
  return (list && !list->empty()) ? *list : Notebook::DefaultTabList();
}

std::string StrayKeptMessage(const StrayKept& stray) {
  return "A file named " + stray.name + " was in the way of the new tab's note." + "\r" + "It has been kept as " +
         stray.keptAs + ".";
}

AddTabResult NotebookTransactions::AddTab(int c, NameList tabs, const std::string& name,
                                          const std::optional<std::string>& text) {
  const std::string note = Notebook::NoteName(c, static_cast<int>(tabs.size()));
  FileSteps steps(nb_, trash_);
  AddTabResult out;
  out.stray = MoveStrayAside(steps, note);
  if (text) steps.WriteNote(note, *text);
  tabs.push_back(name);
  steps.WriteList(Notebook::TabListName(c), tabs);
  Tell(steps.Run());
  out.tabs = std::move(tabs);
  return out;
}

NameList NotebookTransactions::RenameTab(int c, NameList tabs, int t, const std::string& name) {
  tabs.at(static_cast<size_t>(t)) = name;
  nb_.WriteList(Notebook::TabListName(c), tabs);
  return tabs;
}

NameList NotebookTransactions::DeleteTab(int c, NameList tabs, int t) {
  FileSteps steps(nb_, trash_);
  DeleteTabFiles(steps, c, t, tabs);
  steps.WriteList(Notebook::TabListName(c), tabs);
  Tell(steps.Run());
  return tabs;
}

NameList NotebookTransactions::EmptyOnlyTab(int c, NameList tabs, const std::optional<std::string>& name) {
  FileSteps steps(nb_, trash_);
  const std::string note = Notebook::NoteName(c, 0);
  if (name) {
    tabs.at(0) = *name;
    steps.WriteList(Notebook::TabListName(c), tabs);
  }
  // The old text goes to the trash rather than being overwritten.
  steps.DiscardIfExists(note);
  steps.WriteNote(note, "");
  Tell(steps.Run());
  return tabs;
}

NameList NotebookTransactions::SwapTabs(int c, NameList tabs, int a, int b) {
  std::swap(tabs.at(static_cast<size_t>(a)), tabs.at(static_cast<size_t>(b)));
  FileSteps steps(nb_, trash_);
  steps.DiscardIfExists(kSwapTemp);
  steps.MoveIfExists(Notebook::NoteName(c, b), kSwapTemp);
  steps.MoveIfExists(Notebook::NoteName(c, a), Notebook::NoteName(c, b));
  steps.MoveIfExists(kSwapTemp, Notebook::NoteName(c, a));
  steps.WriteList(Notebook::TabListName(c), tabs);
  Tell(steps.Run());
  return tabs;
}

DuplicateResult NotebookTransactions::DuplicateTab(int c, NameList tabs, int t, const std::string& name) {
  const std::string source = Notebook::NoteName(c, t);
  const std::string copy = Notebook::NoteName(c, static_cast<int>(tabs.size()));
  FileSteps steps(nb_, trash_);
  DuplicateResult out;
  out.stray = MoveStrayAside(steps, copy);
  if (steps.Exists(source)) steps.Copy(source, copy);
  tabs.push_back(name);
  steps.WriteList(Notebook::TabListName(c), tabs);
  Tell(steps.Run());
  out.tabs = std::move(tabs);
  return out;
}

MoveResult NotebookTransactions::MoveTab(int c, NameList tabs, int t, int target,
                                         const std::optional<std::string>& onlyTabName) {
  const std::string name = tabs.at(static_cast<size_t>(t));
  const bool onlyTab = tabs.size() == 1;
  FileSteps steps(nb_, trash_);
  MoveResult out;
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
  out.target = target == c ? tabs : TabsOf(target);
  out.target.push_back(name);
  const std::string dest = Notebook::NoteName(target, static_cast<int>(out.target.size()) - 1);
  out.stray = MoveStrayAside(steps, dest);
  steps.WriteList(Notebook::TabListName(target), out.target);
  steps.MoveIfExists(kMoveTemp, dest);
  Tell(steps.Run());
  out.source = std::move(tabs);
  return out;
}

void NotebookTransactions::DeleteCategoryFiles(int d, int count, const NameList& after) {
  FileSteps steps(nb_, trash_);
  const std::string own = Notebook::TabListName(d);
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
    auto list = nb_.ReadList(Notebook::TabListName(i));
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
  Tell(steps.Run());
}

void NotebookTransactions::AddCategory(const NameList& categories, const NameList& tabs) {
  FileSteps steps(nb_, trash_);
  // The tab list first, so the list never names a category without its tabs.
  steps.WriteList(Notebook::TabListName(static_cast<int>(categories.size()) - 1), tabs);
  steps.WriteList(Notebook::CategoryListName(), categories);
  Tell(steps.Run());
}

void NotebookTransactions::WriteCategoryList(const NameList& categories) {
  nb_.WriteList(Notebook::CategoryListName(), categories);
}

}  // namespace kelp
