#include "store/TabOperations.h"

#include <algorithm>

#include "ports/Ports.h"
#include "store/CategoryEditor.h"
#include "base/FileSteps.h"
#include "views/Subtabs.h"
#include "views/TableNotes.h"
#include "window/TForm1.h"

namespace kelp {

namespace {

// The first failure is the one the user is told about; a step that could
// not be put back afterwards is told too, as it left a file out of place.
[[noreturn]] void Rethrow(TForm1& form, const FileError& err, const std::optional<FileError>& undoErr) {
  if (!undoErr) throw err;
  form.ReportFailure(err);
  throw *undoErr;
}

const std::vector<std::string> kDefaultTabs = {"note1", "note2", "..."};

}  // namespace

TabOperations::TabOperations(TForm1& form)
    : form_(form), categories_(std::make_unique<CategoryEditor>(form)) {}

TabOperations::~TabOperations() = default;

void TabOperations::RegisterCommands() {
  auto bind = [this](const char* handler, void (TabOperations::*fn)()) { form_.Cmds().Register(handler, this, fn); };
  bind("AddNewTabClick", &TabOperations::AddNewTabClick);
  bind("RenameTheCurrentTabClick", &TabOperations::RenameTheCurrentTabClick);
  bind("DeleteTheCurrentTabClick", &TabOperations::DeleteTheCurrentTabClick);
  bind("Moveleft1Click", &TabOperations::Moveleft1Click);
  bind("Moveright1Click", &TabOperations::Moveright1Click);
  bind("DuplicateNote1Click", &TabOperations::DuplicateNote1Click);
  bind("MoveToCategorie1Click", &TabOperations::MoveToCategorie1Click);
  categories_->RegisterCommands();
}

// ---------------------------------------------------------------- helpers

void TabOperations::ShowTabList(int category, std::vector<std::string> tabs) {
  form_.State().CurrentCategory = category;
  form_.TabList() = std::move(tabs);
  auto& v = form_.Views();
  v.tabs.SetTabs(form_.TabList());
  v.categories.Select(category);
  v.tabs.SetTabWidth(form_.CategoryTabWidth());
}

void TabOperations::ShowNote() {
  try {
    form_.LoadNote();
  } catch (const FileError& err) {
    // The old text belongs to a position that no longer exists.
    form_.Views().editor.SetText("");
    form_.Views().tabs.SelectTab(form_.State().CurrentTab);
    form_.SubtabView().RefreshTabStrips();
    form_.State().NoteModified = false;
    form_.ReportFailure(err);
  }
}

void TabOperations::EmptyShownNote() {
  form_.Views().editor.SetText("");
  // A shown grid would give its cells back to the text at the next save.
  if (form_.TableView().IsShown()) form_.TableView().NoteToGrid();
  form_.State().NoteModified = true;
}

void TabOperations::TellStrayKept(const std::string& name, const std::string& keptAs) {
  form_.Views().dialogs.Info("A file named " + name + " was in the way of the new tab's note." + "\r" +
                             "It has been kept as " + keptAs + ".");
}

bool TabOperations::HasShownTab() const {
  // A start whose tab list could not be written leaves no tab to act on.
  const int t = form_.State().CurrentTab;
  return t >= 0 && t < static_cast<int>(form_.TabList().size());
}

// ---------------------------------------------------------------- add, rename

bool TabOperations::AddTab(const std::string& defaultName) {
  auto& texts = form_.Texts();
  auto name = form_.Views().dialogs.Prompt(texts.Text("Dialogs/AddNewTab"), texts.Text("Dialogs/NameOfTab"), defaultName);
  if (!name) return false;
  form_.SaveNote();
  std::vector<std::string> tabs = form_.TabList();
  tabs.push_back(*name);
  form_.Files().WriteList(Notebook::TabListName(form_.State().CurrentCategory), tabs);
  form_.TabList() = std::move(tabs);
  form_.Views().tabs.SetTabs(form_.TabList());
  form_.State().CurrentTab = static_cast<int>(form_.TabList().size()) - 1;
  ShowNote();
  return true;
}

void TabOperations::AddNewTabClick() { AddTab("tab" + std::to_string(form_.TabList().size() + 1)); }

void TabOperations::RenameTheCurrentTabClick() {
  if (!HasShownTab()) return;
  auto& texts = form_.Texts();
  auto name = form_.Views().dialogs.Prompt(texts.Text("Dialogs/RenTab"), texts.Text("Dialogs/NewName"),
                                           form_.CurrentTabName());
  if (!name) return;
  std::vector<std::string> tabs = form_.TabList();
  tabs[form_.State().CurrentTab] = *name;
  form_.Files().WriteList(Notebook::TabListName(form_.State().CurrentCategory), tabs);
  form_.TabList() = std::move(tabs);
  form_.Views().tabs.SetTabs(form_.TabList());
  form_.Views().tabs.SelectTab(form_.State().CurrentTab);
}

// ---------------------------------------------------------------- delete

void TabOperations::DeleteTheCurrentTabClick() {
  if (!HasShownTab()) return;
  auto& texts = form_.Texts();
  const std::string message = texts.Text("Dialogs/DelTab") + " <" + form_.CurrentTabName() + ">" + "\r" + " " +
                              texts.Text("Dialogs/DelMes");
  if (form_.Views().dialogs.Confirm(message)) DeleteCurrentTab();
}

void TabOperations::DeleteTabFiles(FileSteps& steps, int tab, std::vector<std::string>& tabs) {
  const int c = form_.State().CurrentCategory;
  const int n = static_cast<int>(tabs.size());
  steps.DiscardIfExists(Notebook::NoteName(c, tab));
  // Upward, so each target has been vacated before it is used.
  for (int i = tab + 1; i < n; ++i) steps.MoveIfExists(Notebook::NoteName(c, i), Notebook::NoteName(c, i - 1));
  steps.DiscardIfExists(Notebook::NoteName(c, n - 1));
  tabs.erase(tabs.begin() + tab);
}

void TabOperations::DeleteCurrentTab() {
  if (!HasShownTab()) return;
  auto& st = form_.State();
  auto& views = form_.Views();
  const std::string tabList = Notebook::TabListName(st.CurrentCategory);
  FileSteps steps(form_.Files(), views.trash);
  std::vector<std::string> tabs = form_.TabList();

  if (tabs.size() == 1) {
    // The tab stays, with an empty note.
    EmptyShownNote();
    auto name = views.dialogs.Prompt("Enter the name of the first Tab ",
                                     "(You must have at least one Tab in every category)", tabs[0]);
    if (name) {
      tabs[0] = *name;
      try {
        form_.Files().WriteList(tabList, tabs);
      } catch (const FileError&) {
        // Nothing has changed on disk: show the note again.
        ShowNote();
        throw;
      }
      form_.TabList() = std::move(tabs);
      views.tabs.SetTabs(form_.TabList());
      views.tabs.SelectTab(0);
    }
    // The old text goes to the trash now rather than being overwritten by
    // the empty note at the next save.
    steps.DiscardIfExists(form_.CurrentNoteName());
    return;
  }

  try {
    DeleteTabFiles(steps, st.CurrentTab, tabs);
    steps.WriteList(tabList, tabs);
  } catch (const FileError& err) {
    auto undoErr = steps.Rollback();
    // The tab is still there; when its note file has gone to the trash
    // already, the editor's copy of the text is written back at the next save.
    if (!form_.Files().Exists(form_.CurrentNoteName())) st.NoteModified = true;
    Rethrow(form_, err, undoErr);
  }
  steps.Commit();
  const int last = static_cast<int>(tabs.size()) - 1;
  ShowTabList(st.CurrentCategory, std::move(tabs));
  if (st.CurrentTab > last) st.CurrentTab = last;
  form_.SubtabView().RefreshTabStrips();
  ShowNote();
}

// ---------------------------------------------------------------- moves

void TabOperations::SwapTabs(int a, int b) {
  auto& st = form_.State();
  const int n = static_cast<int>(form_.TabList().size());
  if (a < 0 || b < 0 || a >= n || b >= n || a == b) return;
  const int c = st.CurrentCategory;
  std::vector<std::string> tabs = form_.TabList();
  std::swap(tabs[a], tabs[b]);
  FileSteps steps(form_.Files(), form_.Views().trash);
  try {
    steps.DiscardIfExists(kSwapTemp);
    steps.MoveIfExists(Notebook::NoteName(c, b), kSwapTemp);
    steps.MoveIfExists(Notebook::NoteName(c, a), Notebook::NoteName(c, b));
    steps.MoveIfExists(kSwapTemp, Notebook::NoteName(c, a));
    steps.WriteList(Notebook::TabListName(c), tabs);
  } catch (const FileError& err) {
    Rethrow(form_, err, steps.Rollback());
  }
  steps.Commit();
  // The editor keeps the moved note's text and its modified flag: it is
  // saved under the new index.
  form_.TabList() = std::move(tabs);
  form_.Views().tabs.SetTabs(form_.TabList());
  form_.Views().tabs.SelectTab(b);
  st.CurrentTab = b;
  form_.SubtabView().RefreshTabStrips();
}

void TabOperations::Moveleft1Click() { SwapTabs(form_.State().CurrentTab, form_.State().CurrentTab - 1); }

void TabOperations::Moveright1Click() { SwapTabs(form_.State().CurrentTab, form_.State().CurrentTab + 1); }

// ---------------------------------------------------------------- duplicate

void TabOperations::DuplicateNote1Click() {
  if (!HasShownTab()) return;
  form_.SaveNote();
  const auto& st = form_.State();
  const std::string source = form_.CurrentNoteName();
  const std::string copy = Notebook::NoteName(st.CurrentCategory, static_cast<int>(form_.TabList().size()));
  FileSteps steps(form_.Files(), form_.Views().trash);
  std::string strayKept;
  bool added = false;
  try {
    // A stray file at the copy's name would otherwise be replaced, or shown
    // as the duplicate's text.
    if (steps.Exists(copy)) {
      strayKept = FreeStrayName(form_.Files(), copy);
      steps.Move(copy, strayKept);
    }
    if (steps.Exists(source)) {
      steps.WillCreate(copy);
      form_.Files().Copy(source, copy);
    }
    const std::string name = form_.CurrentTabName();
    added = AddTab(name);
  } catch (const FileError& err) {
    Rethrow(form_, err, steps.Rollback());
  }
  if (!added) {
    // Cancel: the copy goes, a stray file comes back.
    if (auto undoErr = steps.Rollback()) throw *undoErr;
    return;
  }
  steps.Commit();
  if (!strayKept.empty()) TellStrayKept(copy, strayKept);
}

// ---------------------------------------------------------------- move to category

void TabOperations::MoveToCategorie1Click() {
  if (!HasShownTab()) return;
  auto& st = form_.State();
  form_.SaveNote();
  st.LastUsedTab = st.CurrentTab;
  st.LastUsedCategory = st.CurrentCategory;
  form_.Views().chooser.ShowModal(form_.Texts().Text("Dialogs/MoveToCategory"), form_.CategoryList(), *this);
}

bool TabOperations::OKClick() {
  auto selected = form_.Views().chooser.SelectedIndex();
  if (!selected || *selected < 0 || *selected >= static_cast<int>(form_.CategoryList().size())) {
    form_.Views().dialogs.Info("Select a Category first");
    return false;
  }
  // The chooser runs its own loop: a failure is reported here, not thrown
  // through the dialog.
  try {
    MoveTabToCategory(*selected);
  } catch (const FileError& err) {
    form_.ReportFailure(err);
  }
  return true;
}

void TabOperations::MoveTabToCategory(int target) {
  if (!HasShownTab()) return;
  auto& st = form_.State();
  auto& views = form_.Views();
  Notebook& nb = form_.Files();
  form_.SaveNote();
  const int c = st.CurrentCategory;
  const int t = st.CurrentTab;
  std::vector<std::string> source = form_.TabList();
  const std::string name = source[t];
  const bool onlyTab = source.size() == 1;
  FileSteps steps(nb, views.trash);
  std::vector<std::string> targetTabs;
  std::string dest, strayKept;
  try {
    steps.DiscardIfExists(kMoveTemp);
    steps.MoveIfExists(Notebook::NoteName(c, t), kMoveTemp);
    if (!onlyTab) {
      DeleteTabFiles(steps, t, source);
      steps.WriteList(Notebook::TabListName(c), source);
    } else {
      // The tab stays in the source, with an empty note; that empty text is
      // saved before the category changes.
      EmptyShownNote();
      auto renamed = views.dialogs.Prompt("Enter the name of the first Tab ",
                                          "(You must have at least one Tab in every category)", source[0]);
      if (renamed) {
        source[0] = *renamed;
        steps.WriteList(Notebook::TabListName(c), source);
      }
      steps.WillCreate(Notebook::NoteName(c, 0));
      form_.SaveNote();
    }

    // The target's tab list as showing it would find it.
    if (target == c) {
      targetTabs = source;
    } else {
      auto list = nb.ReadList(Notebook::TabListName(target));
      targetTabs = (list && !list->empty()) ? *list : kDefaultTabs;
    }
    targetTabs.push_back(name);
    dest = Notebook::NoteName(target, static_cast<int>(targetTabs.size()) - 1);
    // A stray file at the new tab's name would be replaced by the moved
    // note, or shown as its text: it moves aside and the user is told.
    if (steps.Exists(dest)) {
      strayKept = FreeStrayName(nb, dest);
      steps.Move(dest, strayKept);
    }
    steps.WriteList(Notebook::TabListName(target), targetTabs);
    steps.MoveIfExists(kMoveTemp, dest);
  } catch (const FileError& err) {
    auto undoErr = steps.Rollback();
    // Every file is back: show the note as it is on disk again.
    if (onlyTab) ShowNote();
    Rethrow(form_, err, undoErr);
  }
  steps.Commit();
  st.LastUsedTab = 0;
  const int last = static_cast<int>(targetTabs.size()) - 1;
  ShowTabList(target, std::move(targetTabs));
  st.CurrentTab = last;
  ShowNote();
  if (!strayKept.empty()) TellStrayKept(dest, strayKept);
}

}  // namespace kelp
