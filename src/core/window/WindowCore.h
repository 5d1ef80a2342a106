#pragma once
// The composition root: builds the session and every feature module from one
// bundle of ports. The Qt window forwards its events here and nowhere else.
#include <string>

#include "base/Session.h"
#include "settings/Texts.h"
#include "store/CategoryEditor.h"
#include "store/TabCommands.h"
#include "tools/Search.h"
#include "views/Subtabs.h"
#include "views/TableNotes.h"
#include "base/Commands.h"
#include "window/NoteSwitching.h"
#include "window/WindowOptions.h"

namespace kelp {

class CategoryBoxView;
class CategoryChooserView;
class CommandView;
class Dialogs;
class EditorView;
class FileSystem;
class FrameView;
class GridView;
class ListEditorView;
class Progress;
class TabStripView;
class Trash;
enum class MouseButton;

// Everything the core asks of the outside world.
struct Ports {
  FileSystem& files;
  Trash& trash;
  Dialogs& dialogs;
  EditorView& editor;          // memo1
  TabStripView& tabs;          // TabControl1, the upper strip
  TabStripView& subtabs;       // TabControl2, the lower strip
  CategoryBoxView& categories; // the category box on the tool bar
  CommandView& commands;       // menus, popups and tool bars
  FrameView& frame;            // TForm1, the main window itself
  GridView& grid;              // TableStringGrid1
  CategoryChooserView& chooser;   // TFormCategories
  ListEditorView& listEditor;     // TEditForm
  Progress& progress;             // feedback while a long command runs
};

class WindowCore {
 public:
  explicit WindowCore(Ports ports);
  WindowCore(const WindowCore&) = delete;
  WindowCore& operator=(const WindowCore&) = delete;

  // Start-up with the process's current directory (empty when it cannot be
  // told) and the user's own notebook folder to fall back to.
  void Start(const std::string& currentDir, const std::string& fallbackDir = {});

  // Events of the window's controls.
  void OnNoteEdited();
  void OnTabClicked(int index);
  void OnTabStripPressed(MouseButton button, int x, int y, int windowLeft, int windowTop);
  void OnSubtabStripPressed(MouseButton button);
  void OnCategoryChosen(int index);
  void OnCellEdited(int col, int row, const std::string& text);
  void OnGridPopup(int x, int y);
  void OnResize();
  // The window asks to close; false keeps it open (a note could not be saved).
  bool OnCloseRequested();
  // A key pressed anywhere in the window: true when the window takes it (a
  // menu shortcut, or F1 for help), false when the focused control keeps it.
  bool OnKey(const std::string& key);

  Session& session() { return session_; }
  Commands& commands() { return commands_; }
  Language& texts() { return language_; }
  Subtabs& subtabs() { return subtabs_; }
  TableNotes& table() { return table_; }
  TabCommands& tabCommands() { return tabCommands_; }
  CategoryEditor& categoryEditor() { return categoryEditor_; }
  NoteSwitching& switching() { return switching_; }
  Search& search() { return search_; }

 private:
  Commands commands_;
  Language language_;
  Session session_;
  // Declared in the order they hear a shown note: the view is chosen, the
  // move commands follow the position, then the lower strip is built.
  TableNotes table_;
  TabCommands tabCommands_;
  Subtabs subtabs_;
  CategoryEditor categoryEditor_;
  NoteSwitching switching_;
  WindowOptions options_;
  Search search_;
};

}  // namespace kelp
