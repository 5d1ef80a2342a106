#pragma once
// The main window's behaviour: window state, moving the shown note between
// its file and the editor, switching, start-up and ending. The Qt window
// forwards its events here and implements the view ports.
#include <memory>
#include <string>
#include <vector>

#include "settings/Texts.h"
#include "base/Notebook.h"
#include "window/Commands.h"

namespace kelp {

class Dialogs;
class EditorView;
class TabStripView;
class CategoryBoxView;
class CommandView;
class FrameView;
class GridView;
class CategoryChooserView;
class ListEditorView;
class Trash;
class Subtabs;
class TableNotes;
class TabOperations;

// The views the window logic talks to.
struct WindowViews {
  Dialogs& dialogs;
  EditorView& editor;         // memo1
  TabStripView& tabs;         // TabControl1, the upper strip
  TabStripView& subtabs;      // TabControl2, the lower strip
  CategoryBoxView& categories;
  CommandView& commands;
  FrameView& frame;
  GridView& grid;                  // TableStringGrid1
  CategoryChooserView& chooser;    // TFormCategories
  ListEditorView& listEditor;      // TEditForm
  Trash& trash;
};

struct WindowState {
  std::string WorkingDir;
  std::string StartFolder;
  int CurrentCategory = 0;
  int CurrentTab = 0;
  int LastUsedCategory = 0;
  int LastUsedTab = 0;
  bool NoteModified = false;
};

enum class MouseButton { Left, Right, Middle };

class TForm1 {
 public:
  TForm1(FileSystem& fs, WindowViews views);
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Start-up with the process's current directory.
  void FormCreate(const std::string& currentDir);
  void OpenWorkingFolder();

  void LoadCategories();
  void LoadTabs();
  void LoadNote();
  void SaveNote();
  int CategoryTabWidth() const;
  void SetCategoryTabWidth(int n);
  void UpdateTabLock();

  // Event handlers.
  void TabControl1Change(int index);
  void TabControl1MouseDown(MouseButton button, int x, int y, int windowLeft, int windowTop);
  void CategoriesChange(int index);
  void memo1Change();
  void FormResize();
  // The window asks to close; false keeps it open (a note could not be saved).
  bool FormCloseQuery();
  void Exit1Click();
  void SaveClick();
  void NextTab1Click();
  void PrevTab1Click();
  void NextCategory1Click();
  void DownCategory1Click();
  void LockTabsPosition1Click();
  void LockText1Click();
  void TabsSizeInThisCategory1Click();
  void Help1Click();
  void About1Click();

  // State the other parts of the window work on.
  WindowState& State() { return state_; }
  const WindowState& State() const { return state_; }
  std::vector<std::string>& CategoryList() { return categories_; }
  std::vector<std::string>& TabList() { return tabs_; }
  const std::string& CurrentTabName() const;
  bool IsTableTab(int tab) const;
  Notebook& Files() { return notebook_; }
  Commands& Cmds() { return commands_; }
  const Commands& Cmds() const { return commands_; }
  Language& Texts() { return language_; }
  WindowViews& Views() { return views_; }
  Subtabs& SubtabView() { return *subtabs_; }
  TableNotes& TableView() { return *table_; }
  TabOperations& TabOps() { return *tabOps_; }

  // The note file of the shown position.
  std::string CurrentNoteName() const;
  // Writes the tab list of the shown category.
  void WriteTabList();
  // Writes the category list.
  void WriteCategoryList();
  // Shows a failed read or write to the user.
  void ReportFailure(const FileError& err);

 private:
  void RegisterCommands();
  // SaveNote, then show another tab or category; on a failed read or write
  // everything is as it was and the error goes to the caller.
  void ShowPosition(int category, int tab, bool otherCategory);
  bool RunEnding();

  Notebook notebook_;
  WindowViews views_;
  WindowState state_;
  Commands commands_;
  Language language_;
  std::vector<std::string> categories_;
  std::vector<std::string> tabs_;
  std::unique_ptr<Subtabs> subtabs_;
  std::unique_ptr<TableNotes> table_;
  std::unique_ptr<TabOperations> tabOps_;
};

}  // namespace kelp
