#pragma once
// The composition root: builds the session and every feature module from one
// bundle of ports. The Qt window forwards its events here and nowhere else.
#include <string>

#include "base/Session.h"
#include "settings/Texts.h"
#include "store/CategoryEditor.h"
#include "store/TabCommands.h"
#include "files/ImportExport.h"
#include "files/PrintCommands.h"
#include "tools/CipherCommands.h"
#include "tools/HandOff.h"
#include "window/SampleNotebook.h"
#include "tools/FindInNotebook.h"
#include "window/WorkingFolders.h"
#include "tools/IndexCommands.h"
#include "tools/StampCommands.h"
#include "views/EditCommands.h"
#include "views/ImageNotes.h"
#include "tools/Search.h"
#include "views/Subtabs.h"
#include "views/TableNotes.h"
#include "base/Commands.h"
#include "window/NoteRecovery.h"
#include "window/NoteSwitching.h"
#include "window/SettingsFlow.h"
#include "window/TypingSave.h"
#include "window/Welcome.h"
#include "window/WindowOptions.h"
#include "history/EarlierVersions.h"
#include "history/NoteHistory.h"
#include "window/OutsideChanges.h"
#include "tools/ConflictCopies.h"

namespace kelp {

class CategoryBoxView;
class Clipboard;
class ColourDialog;
class ImageSurface;
class FontDialog;
class PrintDialogs;
class Printer;
class Shell;
class SettingsBackend;
class FileDialogs;
class PasswordPrompt;
class Clock;
class Regional;
class CategoryChooserView;
class CommandView;
class Dialogs;
class EditorView;
class FileSystem;
class FolderWatch;
class CopiesView;
class FrameView;
class GridView;
class ListEditorView;
class Progress;
class TabStripView;
class Trash;
class VersionsDialog;
class Worker;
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
  Clipboard& clipboard;
  const Clock& clock;
  const Regional& regional;
  FileDialogs& fileDialogs;
  PasswordPrompt& passwordPrompt;
  ImageSurface& imageSurface;     // Panel1
  ColourDialog& colourDialog;
  SettingsBackend& settings;      // the per-user settings store
  FontDialog& fontDialog;
  Progress& progress;             // feedback while a long command runs
  Printer& printer;
  PrintDialogs& printDialogs;
  Shell& shell;
  FindDialog& findDialog;
  VersionsDialog& versionsDialog;  // Earlier Versions
  FolderWatch& folderWatch;       // changes other programs make to the notebook
  CopiesView& copies;             // Conflict Copies: the list, a copy beside the note
  Worker& worker;                 // the saves while typing run here
};

class WindowCore {
 public:
  explicit WindowCore(Ports ports);
  WindowCore(const WindowCore&) = delete;
  WindowCore& operator=(const WindowCore&) = delete;

  // Start-up with the process's current directory (empty when it cannot be
  // told), the user's own notebook folder to fall back to, and the folder
  // the user named (empty: none), which opens in place of the stored one.
  void Start(const std::string& currentDir, const std::string& fallbackDir = {}, const std::string& namedFolder = {});
  // The same in two steps, so the window can be drawn in between: the
  // folder, settings and options first (they decide the window's place and
  // look), the notebook and its first note after.
  void PrepareStart(const std::string& currentDir, const std::string& fallbackDir = {},
                    const std::string& namedFolder = {});
  void OpenFirstNotebook();
  // After PrepareStart: the note that opens first is read in a few
  // milliseconds (64 KB or less, or none yet), so the window may wait for
  // it before its first frame rather than draw the window twice.
  bool FirstNoteIsSmall();

  // Events of the window's controls.
  void OnNoteEdited();
  void OnTabClicked(int index);
  void OnTabStripPressed(MouseButton button, int x, int y, int windowLeft, int windowTop);
  void OnSubtabStripPressed(MouseButton button);
  void OnCategoryChosen(int index);
  void OnCellEdited(int col, int row, const std::string& text);
  void OnGridPopup(int x, int y);
  void OnResize();
  // The picture surface's mouse, in its coordinates.
  void OnPicturePressed(MouseButton button, int x, int y);
  void OnPictureMoved(int x, int y);
  void OnPictureReleased(MouseButton button);
  void OnPicturePopup(int x, int y);
  // The window asks to close; false keeps it open (a note could not be
  // saved). canAsk: false for a termination signal, when nobody answers.
  bool OnCloseRequested(bool canAsk = true);
  // A key pressed anywhere in the window: true when the window takes it (a
  // menu shortcut, or F1 for help), false when the focused control keeps it.
  bool OnKey(const std::string& key);
  // Files dropped on the window (local paths, in order).
  void OnFilesDropped(const std::vector<std::string>& paths);
  // A drop of something that is not a file on this computer (its address).
  void OnRemoteFileDropped(const std::string& address);
  // The first start's bar: its buttons.
  void OnWelcomeSampleChosen();
  void OnWelcomeHelpChosen();
  void OnWelcomeClosed();
  // Find in Notebook's dialog: a search asked for, a found row chosen.
  void OnFindInNotebook(const std::string& text, FindOptions options);
  void OnFoundRowChosen(int row);
  // The picture's room changed size (it follows the view it covers).
  void OnPictureRoomResized();

  // Where things are outside the notebook, as the desktop says: the shipped
  // sample and the user's copy of it, the folder of notes kept at a forced
  // ending, the installed language files.
  void SetSampleFolders(std::string shipped, std::string copy);
  void SetKeptNotesFolder(std::string folder);
  // Where earlier versions of notes are kept: <data home>/kelpmark/history.
  // Empty (as in tests that do not set it): none are.
  void SetHistoryFolder(std::string folder) { history_.SetRoot(std::move(folder)); }
  void SetLanguagePlaces(LanguagePlaces places);

  // A mouse press in the editor, after the editor has handled it.
  void OnEditorPressed();

  Session& session() { return session_; }
  Commands& commands() { return commands_; }
  Language& texts() { return language_; }
  Subtabs& subtabs() { return subtabs_; }
  TableNotes& table() { return table_; }
  TabCommands& tabCommands() { return tabCommands_; }
  CategoryEditor& categoryEditor() { return categoryEditor_; }
  WindowOptions& options() { return options_; }
  NoteSwitching& switching() { return switching_; }
  ImportExport& files() { return files_; }
  ImageNotes& images() { return images_; }
  Search& search() { return search_; }
  HandOff& handOff() { return handOff_; }
  SampleNotebook& sample() { return sample_; }
  FindInNotebook& finder() { return finder_; }
  WorkingFolders& folders() { return folders_; }
  NoteRecovery& recovery() { return recovery_; }
  SettingsFlow& settingsFlow() { return settings_; }
  Welcome& welcome() { return welcome_; }
  NoteHistory& history() { return history_; }
  EarlierVersions& versions() { return versions_; }
  OutsideChanges& outsideChanges() { return outside_; }
  ConflictCopies& conflictCopies() { return conflicts_; }
  TypingSave& typingSave() { return typingSave_; }

 private:
  // Asks for the settings to be written a moment from now.
  void SettingsSoon();

  Commands commands_;
  Language language_;
  FrameView& frame_;
  bool started_ = false;
  // Before the session: it is told of the session's writes until the end.
  NoteHistory history_;
  Session session_;
  // Every change to the lists and note files, for every feature.
  NotebookTransactions transactions_;
  TableNotes table_;
  TabCommands tabCommands_;
  Subtabs subtabs_;
  ImageNotes images_;
  CategoryEditor categoryEditor_;
  NoteSwitching switching_;
  WindowOptions options_;
  EditCommands editCommands_;
  StampCommands stamps_;
  IndexCommands indexes_;
  ImportExport files_;
  CipherCommands cipher_;
  WorkingFolders folders_;
  SettingsFlow settings_;
  Search search_;
  PrintCommands print_;
  HandOff handOff_;
  SampleNotebook sample_;
  FindInNotebook finder_;
  NoteRecovery recovery_;
  Welcome welcome_;
  EarlierVersions versions_;
  OutsideChanges outside_;
  ConflictCopies conflicts_;
  TypingSave typingSave_;
};

}  // namespace kelp
