/*
 * Runs the main window around one position, a category and a tab within it, and shows the note
 * that belongs there. FormCreate sets the folders and calls OpenWorkingFolder, which loads the
 * categories, then the tabs, then the note, each step relying on the position settled by the one
 * before. Switching goes through ShowPosition, which saves the old note first and puts the
 * position back if a file fails. The subtab, table and tab-operation helpers are built with a
 * reference to this object and can reach the shared state and lists through it. Both ways of
 * closing pass through RunEnding.
 */
#include "window/TForm1.h"

#include "ports/Ports.h"
#include "text/Integer.h"
#include "views/Subtabs.h"
#include "store/TabOperations.h"
#include "views/TableNotes.h"

namespace kelp {

// The helpers receive *this while construction is still going on. They are declared last in the
// class, so the notebook, views, state, commands and lists already exist by then; keep that order.
// Their commands are registered in the body, once all three helpers are there.
TForm1::TForm1(FileSystem& fs, WindowViews views)
    : notebook_(fs), views_(views),
      subtabs_(std::make_unique<Subtabs>(*this)), table_(std::make_unique<TableNotes>(*this)),
      tabOps_(std::make_unique<TabOperations>(*this)) {
  // Serves commands such as NextTab1Click, which let a FileError pass. The tab strip and category
  // box events catch and report their own.
  commands_.SetFailureHandler([this](const FileError& err) { ReportFailure(err); });
  RegisterCommands();
  subtabs_->RegisterCommands();
  table_->RegisterCommands();
  tabOps_->RegisterCommands();
  // The vertical tool bar starts hidden (its show option defaults to off).
  commands_.SetVisible("VerticalBar", false);
  commands_.SetView(&views_.commands);
}

// Defined here because destroying the unique_ptr members needs the complete helper types, which
// the header only declares.
TForm1::~TForm1() = default;

void TForm1::RegisterCommands() {
  // Registration uses handler names, while marks and enabling use entry names: LockText1Click is
  // bound here, but LockText1 is what gets checked.
  auto bind = [this](const char* handler, void (TForm1::*fn)()) { commands_.Register(handler, this, fn); };
  bind("SaveClick", &TForm1::SaveClick);
  bind("Exit1Click", &TForm1::Exit1Click);
  bind("NextTab1Click", &TForm1::NextTab1Click);
  bind("PrevTab1Click", &TForm1::PrevTab1Click);
  bind("NextCategory1Click", &TForm1::NextCategory1Click);
  bind("DownCategory1Click", &TForm1::DownCategory1Click);
  bind("LockTabsPosition1Click", &TForm1::LockTabsPosition1Click);
  bind("LockText1Click", &TForm1::LockText1Click);
  bind("TabsSizeInThisCategory1Click", &TForm1::TabsSizeInThisCategory1Click);
  bind("Help1Click", &TForm1::Help1Click);
  bind("About1Click", &TForm1::About1Click);
}

void TForm1::ReportFailure(const FileError& err) { views_.dialogs.Error(err.what()); }

// ---------------------------------------------------------------- start-up

void TForm1::FormCreate(const std::string& currentDir) {
  state_.StartFolder = WithTrailingSlash(currentDir);
  state_.WorkingDir = state_.StartFolder;
  // The settings store supplies the stored position, folder and locks; until
  // it exists the defaults stand: position 0/0, the start folder, no locks.
  UpdateTabLock();
  views_.editor.SetReadOnly(commands_.IsChecked("LockText1"));
  subtabs_->ApplyOptions();
  try {
    OpenWorkingFolder();
  } catch (const FileError& err) {
    ReportFailure(err);
  }
}

void TForm1::OpenWorkingFolder() {
  FileSystem& fs = notebook_.Files();
  // If the folder cannot be entered, the one the process is in takes its place, so the state, the
  // notebook and the caption all name the same folder.
  if (!fs.ChangeDir(state_.WorkingDir)) state_.WorkingDir = fs.CurrentDir();
  notebook_.SetFolder(state_.WorkingDir);
  notebook_.RemoveLeftoverTemps();
  views_.frame.SetCaption("Kelpmark " + state_.WorkingDir);
  LoadCategories();
  LoadTabs();
  LoadNote();
}

// ---------------------------------------------------------------- lists

void TForm1::LoadCategories() {
  const std::string name = Notebook::CategoryListName();
  auto list = notebook_.ReadList(name);
  if (list && list->empty()) {
    notebook_.Remove(name);
    LoadCategories();
    categories_.push_back("Category1");
  } else if (list) {
    categories_ = std::move(*list);
    const int n = static_cast<int>(categories_.size());
    // A remembered index outside the list falls back to the first category: 5 with three
    // categories gives 0.
    state_.CurrentCategory =
        (state_.LastUsedCategory >= 0 && state_.LastUsedCategory < n) ? state_.LastUsedCategory : 0;
  } else {
    // With no list file, one category is held in memory and nothing is written, unlike LoadTabs,
    // which stores its defaults.
    state_.CurrentCategory = 0;
    categories_ = {"category1"};
  }
  views_.categories.SetItems(categories_);
}

void TForm1::LoadTabs() {
  // CurrentCategory picks the list file, so it must be settled first. LastUsedTab picks the tab,
  // so a caller that wants the first one sets it to 0 beforehand.
  const std::string name = Notebook::TabListName(state_.CurrentCategory);
  auto list = notebook_.ReadList(name);
  // An empty list counts as none: the file is removed, and the second pass takes the branch that
  // writes the defaults.
  if (list && list->empty()) {
    notebook_.Remove(name);
    LoadTabs();
    return;
  }
  if (list) {
    tabs_ = std::move(*list);
    const int n = static_cast<int>(tabs_.size());
    state_.CurrentTab = (state_.LastUsedTab >= 0 && state_.LastUsedTab < n) ? state_.LastUsedTab : 0;
  } else {
    std::vector<std::string> defaults = {"note1", "note2", "..."};
    // Written before tabs_ is replaced, so a failed write leaves the old tabs in memory.
    notebook_.WriteList(name, defaults);
    tabs_ = std::move(defaults);
    state_.CurrentTab = 0;
  }
  views_.tabs.SetTabs(tabs_);
  views_.categories.Select(state_.CurrentCategory);
  views_.tabs.SetTabWidth(CategoryTabWidth());
}

// The width is kept in the category name after the first '%': "Work%80" gives 80. Without a '%',
// with nothing after it, or with a value outside 0 to 200, the result is 0.
int TForm1::CategoryTabWidth() const {
  const int c = state_.CurrentCategory;
  const std::string name = (c >= 0 && c < static_cast<int>(categories_.size())) ? categories_[c] : std::string();
  const auto p = name.find('%');
  int w = 0;
  if (p != std::string::npos && p + 1 < name.size()) w = TextToInt(std::string_view(name).substr(p + 1), 0);
  if (w < 0 || w > 200) w = 0;
  return w;
}

// Replaces everything from the first '%' on: "Work%80" with 120 becomes "Work%120", and with 0
// just "Work". The caller keeps to the limit of 200, since CategoryTabWidth reads a larger number
// as 0.
void TForm1::SetCategoryTabWidth(int n) {
  const int c = state_.CurrentCategory;
  if (c < 0 || c >= static_cast<int>(categories_.size())) return;
  std::string name = categories_[c];
  const auto p = name.find('%');
  if (p != std::string::npos) name.resize(p);
  if (n > 0) name += "%" + std::to_string(n);
  std::vector<std::string> updated = categories_;
  updated[c] = name;
  // Written first: a failed write leaves the name as it was.
  notebook_.WriteList(Notebook::CategoryListName(), updated);
  categories_ = std::move(updated);
  views_.categories.SetItems(categories_);
  // The box has just been given a new list, so the category is selected in it again.
  views_.categories.Select(c);
  views_.tabs.SetTabWidth(n > 0 ? n : 0);
}

// tabs_ must belong to CurrentCategory at this moment, since the file name is made from it.
void TForm1::WriteTabList() { notebook_.WriteList(Notebook::TabListName(state_.CurrentCategory), tabs_); }

void TForm1::WriteCategoryList() { notebook_.WriteList(Notebook::CategoryListName(), categories_); }

// ---------------------------------------------------------------- the note

std::string TForm1::CurrentNoteName() const { return Notebook::NoteName(state_.CurrentCategory, state_.CurrentTab); }

const std::string& TForm1::CurrentTabName() const {
  // Static, so the returned reference stays valid when the position has no tab.
  static const std::string kNone;
  const int t = state_.CurrentTab;
  return (t >= 0 && t < static_cast<int>(tabs_.size())) ? tabs_[t] : kNone;
}

bool TForm1::IsTableTab(int tab) const {
  if (tab < 0 || tab >= static_cast<int>(tabs_.size())) return false;
  const std::string& name = tabs_[tab];
  // "Prices#" is a table. The test for an empty name comes first because back() needs at least one
  // character.
  return !name.empty() && name.back() == '#';
}

void TForm1::LoadNote() {
  // Read before anything changes, so a failed read leaves the shown note.
  auto text = notebook_.ReadNote(CurrentNoteName());
  views_.editor.SetText(text ? *text : std::string());
  views_.tabs.SelectTab(state_.CurrentTab);
  const bool table = IsTableTab(state_.CurrentTab);
  table_->SetTableMode(table);
  subtabs_->BuildSubtabLabels();
  subtabs_->RefreshTabStrips();
  if (table) table_->NoteToGrid();
  else table_->HideGrid();
  // Cleared at the end, so a memo1Change raised while the editor is being filled does not count as
  // an edit.
  state_.NoteModified = false;
}

void TForm1::SaveNote() {
  // Decided by the view that is shown, so a rename that adds or drops a
  // trailing "#" cannot replace what the user sees.
  if (table_->IsShown()) table_->GridToNote();
  // Skipped while NoteModified is false, so leaving an unchanged note does not rewrite its file.
  if (state_.NoteModified) notebook_.WriteNote(CurrentNoteName(), views_.editor.Text());
}

void TForm1::memo1Change() { state_.NoteModified = true; }

// ---------------------------------------------------------------- switching

void TForm1::ShowPosition(int category, int tab, bool otherCategory) {
  // The strip or the box may already show the new choice: put them back if
  // the save fails, so the editor, the strips and the files stay in step.
  const WindowState before = state_;
  // Copied as well, because LoadTabs may have replaced tabs_ by the time LoadNote fails.
  const std::vector<std::string> tabsBefore = tabs_;
  auto restore = [&] {
    // This brings back NoteModified too, so edits that could not be saved still count as unsaved.
    state_ = before;
    tabs_ = tabsBefore;
    views_.tabs.SetTabs(tabs_);
    views_.tabs.SetTabWidth(CategoryTabWidth());
    views_.tabs.SelectTab(state_.CurrentTab);
    views_.categories.Select(state_.CurrentCategory);
  };
  try {
    // Has to come before the position changes: the note's file name is made from state_, and a
    // later save would put the old text into the new note's file.
    SaveNote();
    state_.CurrentCategory = category;
    if (otherCategory) {
      // Makes LoadTabs choose the first tab of the new category; the tab argument is not used on
      // this path.
      state_.LastUsedTab = 0;
      LoadTabs();
    } else {
      state_.CurrentTab = tab;
    }
    LoadNote();
  } catch (const FileError&) {
    // LoadNote reads before it changes the editor, so the shown text is
    // still the old note's and goes on belonging to the old position.
    restore();
    throw;
  }
}

void TForm1::TabControl1Change(int index) {
  try {
    ShowPosition(state_.CurrentCategory, index, false);
  } catch (const FileError& err) {
    ReportFailure(err);
  }
}

void TForm1::CategoriesChange(int index) {
  try {
    ShowPosition(index, 0, true);
  } catch (const FileError& err) {
    ReportFailure(err);
  }
}

void TForm1::NextTab1Click() {
  // Stops at the last tab instead of wrapping round: with three tabs, index 2 stays where it is.
  if (state_.CurrentTab + 1 >= static_cast<int>(tabs_.size())) return;
  ShowPosition(state_.CurrentCategory, state_.CurrentTab + 1, false);
}

void TForm1::PrevTab1Click() {
  if (state_.CurrentTab - 1 < 0) return;
  ShowPosition(state_.CurrentCategory, state_.CurrentTab - 1, false);
}

void TForm1::NextCategory1Click() {
  if (state_.CurrentCategory + 1 >= static_cast<int>(categories_.size())) return;
  ShowPosition(state_.CurrentCategory + 1, 0, true);
}

void TForm1::DownCategory1Click() {
  // Down means towards index 0, so category 2 goes to 1 and category 0 stays.
  if (state_.CurrentCategory - 1 < 0) return;
  ShowPosition(state_.CurrentCategory - 1, 0, true);
}

void TForm1::SaveClick() { SaveNote(); }

void TForm1::TabControl1MouseDown(MouseButton button, int x, int y, int windowLeft, int windowTop) {
  // The popup opens at the pointer plus the window's corner, 10 further right: x 30 in a window at
  // 100 gives 140.
  if (button != MouseButton::Right) return;
  views_.frame.ShowPopup("PopupMenu1", x + windowLeft + 10, y + windowTop);
}

void TForm1::FormResize() { subtabs_->LayoutSubtabStrip(); }

// ---------------------------------------------------------------- ending

bool TForm1::RunEnding() {
  try {
    SaveNote();
  } catch (const FileError& err) {
    // Rather stay open than lose the text.
    ReportFailure(err);
    return false;
  }
  // LoadCategories and LoadTabs start from these two fields, so they take the current position
  // only once the note is saved.
  state_.LastUsedTab = state_.CurrentTab;
  state_.LastUsedCategory = state_.CurrentCategory;
  // The settings store writes the settings here once it exists.
  return true;
}

bool TForm1::FormCloseQuery() { return RunEnding(); }

void TForm1::Exit1Click() {
  if (RunEnding()) views_.frame.Quit();
}

// ---------------------------------------------------------------- locks, help

void TForm1::UpdateTabLock() {
  const bool locked = commands_.IsChecked("LockTabsPosition1");
  const int n = static_cast<int>(tabs_.size());
  // A move needs a neighbour on that side: with three tabs and the first one shown, left is off
  // and right is on. With a single tab, or none, both are off.
  const bool left = !locked && state_.CurrentTab > 0;
  const bool right = !locked && state_.CurrentTab < n - 1;
  for (const char* e : {"left3", "MoveLeft2", "Moveleft1"}) commands_.SetEnabled(e, left);
  for (const char* e : {"right3", "MoveRight2", "Moveright1"}) commands_.SetEnabled(e, right);
  for (const char* e : {"AddNewTab", "RenameTheCurrentTab", "DeleteTheCurrentTab", "AddNewTab2", "RenameTab2", "DeleteTab2"})
    commands_.SetEnabled(e, !locked);
}

void TForm1::LockTabsPosition1Click() {
  commands_.SetChecked("LockTabsPosition1", !commands_.IsChecked("LockTabsPosition1"));
  UpdateTabLock();
}

void TForm1::LockText1Click() {
  // Worked out once and used for both the mark and the editor, so the two agree.
  const bool locked = !commands_.IsChecked("LockText1");
  commands_.SetChecked("LockText1", locked);
  views_.editor.SetReadOnly(locked);
}

void TForm1::TabsSizeInThisCategory1Click() {
  auto text = views_.dialogs.Prompt(language_.Text("Dialogs/SizeOfTabs"), language_.Text("Dialogs/SizeMes"),
                                    std::to_string(CategoryTabWidth()));
  if (!text) return;
  const int n = TextToInt(*text, 0);
  // 0 takes the width out of the category name; -5 or 250 is ignored and the old width stays.
  if (n >= 0 && n <= 200) SetCategoryTabWidth(n);
}

void TForm1::Help1Click() { views_.frame.ShowHelp(1); }

void TForm1::About1Click() { views_.frame.ShowAbout(); }

}  // namespace kelp
