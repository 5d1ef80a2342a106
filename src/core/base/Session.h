#pragma once
// What every feature stands on: the window state, the category list and the
// tab list of the shown category, and moving the shown note between its file
// and the editor. Features subscribe to its notifications instead of being
// called by name when a note is shown or saved.
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/Notebook.h"
#include "base/Signal.h"
#include "ports/ColourDialog.h"
#include "base/FileSystem.h"
#include "base/NotebookLock.h"
#include "base/ListWatch.h"
#include "base/TextSurface.h"

namespace kelp {

class CategoryBoxView;
class Dialogs;
class EditorView;
class FrameView;
class TabStripView;
class Trash;

// A note the editor cannot show in reasonable time or memory (a whole
// 100 MB on one line takes the toolkit a minute): its beginning is shown
// read-only instead, and its file is never written from here.
inline constexpr size_t kMaxEditableNote = 64u << 20;
inline constexpr size_t kMaxEditableLine = 1u << 20;
bool IsTooLargeToEdit(std::string_view text);
// What is shown instead: why, then the note's first part.
std::string TooLargeNotice(const std::string& path, std::string_view text);
// A note file holding a NUL byte is read up to it: shown read-only with why,
// since a save would drop everything after it.
std::string NulNotice(const std::string& path, std::string_view text, size_t nulAt, uint64_t fileSize);

// What a tab transaction leaves to show: the shown category's new tab list
// and position, whether the note at that position is another file now, and
// what the user should hear of it.
struct TabsChange {
  int category = 0;
  std::vector<std::string> tabs;
  int tab = 0;
  bool noteReplaced = false;
  std::vector<std::string> notices;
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

// The views the session itself shows the position and the note in.
struct SessionViews {
  Dialogs& dialogs;
  EditorView& editor;          // memo1
  TabStripView& tabs;          // TabControl1, the upper strip
  CategoryBoxView& categories;
  FrameView& frame;
};

class Session : public ListWatch {
 public:
  // now: the wall clock, for the names of versions kept aside.
  using Clock = std::function<std::time_t()>;
  Session(FileSystem& fs, Trash& trash, SessionViews views, Clock now = [] { return std::time(nullptr); });
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The window state is the session's: read here, changed only through the
  // operations below (and the loads, saves and transactions).
  const WindowState& State() const { return state_; }
  // The position the next LoadCategories and LoadTabs choose.
  void SetLastUsed(int category, int tab) {
    state_.LastUsedCategory = category;
    state_.LastUsedTab = tab;
  }
  void SetLastUsedTab(int tab) { state_.LastUsedTab = tab; }
  // The shown position is the one to come back to.
  void RememberPosition() { SetLastUsed(state_.CurrentCategory, state_.CurrentTab); }
  // Where the notebook opens (OpenWorkingFolder enters it); the start
  // folder is the working folder until one is chosen.
  void SetWorkingDir(std::string folder) { state_.WorkingDir = std::move(folder); }
  void SetStartFolder(std::string folder) { state_.StartFolder = state_.WorkingDir = std::move(folder); }
  // The category whose tabs LoadTabs reads next.
  void SetCurrentCategory(int category) { state_.CurrentCategory = category; }
  // The shown note's edits are given up: no save writes them.
  void ForgetEdits() { state_.NoteModified = false; }
  Notebook& Files() { return notebook_; }
  Trash& TrashCan() { return trash_; }

  const std::vector<std::string>& CategoryList() const { return categories_; }
  const std::vector<std::string>& TabList() const { return tabs_; }
  // The tabs a walk over category c visits (a search, say): the shown list
  // for the shown category; a missing or empty list stands for the defaults.
  std::vector<std::string> TabsToVisit(int category);
  const std::string& CurrentTabName() const;
  // The shown position names a tab of the list (a start whose tab list
  // could not be written leaves none).
  bool HasShownTab() const;
  bool IsTableTab(int tab) const;
  // The note file of the shown position.
  std::string CurrentNoteName() const;
  // The tab width of the shown category ("%" and a number in its name), 0
  // for automatic sizing.
  int CategoryTabWidth() const;

  // Start-up and switching folders: enters WorkingDir (or stays in the
  // current directory when it cannot), then lists and note.
  void OpenWorkingFolder();
  void LoadCategories();
  void LoadTabs();
  // Reads the shown position's note into the editor and raises noteShown.
  // Reads before anything changes, so a failed read leaves the shown note.
  void LoadNote();
  // Writes the shown note when it was changed (after savingNote has let the
  // views give their edits back).
  void SaveNote();
  // SaveNote, then shows another tab or category (its tab `tab`, or its
  // first when it has no such tab); on a failed read or write everything is
  // as it was and the error goes to the caller.
  void ShowPosition(int category, int tab, bool otherCategory);
  // LoadNote once the files have changed under the shown position: a failed
  // read is reported here, and the editor is emptied so that no save can put
  // the old text elsewhere.
  void ReloadNote();

  // ListWatch: the category list and the shown category's tab list as they
  // were read or last written here.
  void BeforeWrite(std::string_view name) override;
  void Written(std::string_view name) override;
  // After a command was refused because a list had changed: the lists and
  // the position are read again (the shown note saved first, if it can be).
  void ReloadStaleLists();
  // What another program changed since it was read or written here: the
  // category list or the shown tab list, and the shown note's file.
  struct OutsideChange {
    bool lists = false;
    bool note = false;
  };
  OutsideChange ChangedOutside();
  // The lists are read again at the next ReloadStaleLists.
  void MarkListsStale() { listsStale_ = true; }

  // Shows what a transaction changed, files already written, with one
  // notification: noteShown when the note is another (it is loaded; a
  // failed read is reported and shown as such), else tabsChanged. Then the
  // notices.
  void Apply(TabsChange change);
  // Replace the lists, files already written: the tab list of `category`
  // with `tab` shown (selected, not loaded), or the category list.
  void ShowTabs(int category, std::vector<std::string> tabs, int tab);
  void ShowCategories(std::vector<std::string> categories);

  // A note that could not be read is never saved over: it is shown as a
  // read-only line saying why, and edits do not mark it modified.
  void MarkModified() {
    if (unreadable_ || notebook_.IsReadOnly()) return;
    state_.NoteModified = editedSinceWrite_ = true;
    edited.Emit();
  }
  // The shown note was changed since it was loaded or last written (the
  // modified flag stays set after a save; this does not).
  bool EditedSinceWrite() const { return state_.NoteModified && editedSinceWrite_; }
  // The shown note was changed (typed, or by a command): at every change.
  Signal<> edited;
  bool NoteUnreadable() const { return unreadable_; }
  bool TextLocked() const { return textLocked_; }
  // The 16 colours the colour chooser offers as its custom colours, shared
  // by every colour command; the first 8 are the per-tab colours.
  CustomColours& ColourList() { return colourList_; }
  // Where the text commands act: the editor, unless a view shown in its
  // place (the table, a picture over either) has installed itself; the
  // last installed and not yet removed is the one.
  TextSurface& Surface() { return surfaces_.empty() ? editorSurface_ : *surfaces_.back(); }
  // Installing one already installed moves it to the top.
  void InstallSurface(TextSurface* surface);
  void RemoveSurface(TextSurface* surface);
  bool EditorIsSurface() const { return surfaces_.empty(); }
  // A picture is shown over the note (stamps stay out of the note then).
  bool PictureShown() const { return pictureShown_ && pictureShown_(); }
  void SetPictureShownQuery(std::function<bool()> query) { pictureShown_ = std::move(query); }
  // Lock Text: the editor is read-only while locked or while the note
  // could not be read.
  void SetTextLocked(bool locked);
  // A picture covers the note: the editor beneath, which still has the
  // keyboard, takes no typing meanwhile.
  void SetTextCovered(bool covered);
  // Shows a failed read or write to the user.
  void ReportFailure(const FileError& err);
  // True, the user told, when `added` put into the shown note (atCaret: at
  // the editor's caret) could make it too large to edit: it would be
  // read-only from its next showing on.
  bool RefuseTooLarge(std::string_view added, bool atCaret = false);

  // A note was put in the editor by LoadNote; listeners choose its view.
  PhasedSignal noteShown;
  // The shown note's text: while noteShown runs, the bytes LoadNote just
  // read, so listeners need not read them back from the editor; else
  // NoteText(), kept in `own`.
  const std::string& CurrentText(std::string& own) const {
    if (justLoaded_) return *justLoaded_;
    own = NoteText();
    return own;
  }

  // A view that shows a note in the editor's place (the table) may hold the
  // note's text itself, so a large note does not pass through the hidden
  // editor: `wants` says at LoadNote whether it does.
  void SetTextHolder(std::function<bool()> wants) { holderWants_ = std::move(wants); }
  // The shown note's text as of its last load or save: the held text, or
  // the editor's.
  std::string NoteText() const;
  bool HoldsText() const { return held_.has_value(); }
  // A new text for the shown note (what a view gives back at a save).
  void SetNoteText(const std::string& text);
  // The editor takes the held text back (the view that held it goes); the
  // modified flag stays as it was.
  void ReleaseHeldText();
  // SaveNote is about to read the editor.
  Signal<> savingNote;
  // SaveNote wrote the shown note's file with this text.
  Signal<const std::string&> noteWritten;

  // The saves while typing write the shown note on another thread: the
  // views give their edits back (as for SaveNote), and the text is taken
  // as it stands, to be made into bytes there.
  std::function<std::string()> NoteSnapshot();
  // The shown note's file as it was loaded or last written, and the one a
  // write made elsewhere has left; the next save expects it.
  const std::optional<FileStamp>& ShownStamp() const { return shownStamp_; }
  // A write made for the session elsewhere (typing's save); `whole`: no
  // change came after the text it wrote.
  void TakeWrittenStamp(const FileStamp& stamp, bool whole) {
    shownStamp_ = stamp;
    if (whole) editedSinceWrite_ = false;
  }
  // The names another program's version of note `name` is kept under, and
  // what the user is told once it was.
  std::function<std::string(int)> ChangedOutsideNames(const std::string& name) const;
  std::string KeptMessage(const std::string& name, const std::string& kept) const;
  // Runs before every save, load, list write and folder switch: a write
  // still going on elsewhere ends first, so no two writes race.
  void SetWriteWait(std::function<void()> wait) { writeWait_ = std::move(wait); }
  // The tab list or the shown tab changed without a new note being shown.
  Signal<> tabsChanged;
  // The shown note switched between text and table view.
  Signal<> viewSwitched;
  // A view option changed the strips' layout (multi-row tabs).
  Signal<> layoutChanged;
  // Lower tab k was clicked; line is its separator line, or -1 when the
  // strip no longer matches the text.
  Signal<int, int> subtabChosen;
  // A picture was added to the shown note: the lower strip gains its
  // section, then the image view shows it.
  Signal<std::string> pictureImported;

 private:
  Notebook notebook_;
  Trash& trash_;
  SessionViews views_;
  WindowState state_;
  std::vector<std::string> categories_;
  std::vector<std::string> tabs_;
  const std::string* justLoaded_ = nullptr;
  std::function<bool()> holderWants_;
  std::function<bool()> pictureShown_;
  // As the window starts: pale tints first, then stronger ones.
  CustomColours colourList_{0xf0ffff, 0xffffc8, 0xc8ffff, 0xffc8ff, 0xc8ff64, 0x64c8ff, 0xffc864, 0xc8c8ff,
                            0xc8ffc8, 0xffc8c8, 0x00c8c8, 0xc8c800, 0x8aabb8, 0x03c503, 0x8aafd0, 0xbbbbbb};
  std::optional<std::string> held_;
  bool unreadable_ = false;
  bool textLocked_ = false;
  bool textCovered_ = false;
  Clock now_;
  std::function<void()> writeWait_;
  void WaitForWrites() {
    if (writeWait_) writeWait_();
  }
  NotebookLock lock_;
  class EditorSurface : public TextSurface {
   public:
    explicit EditorSurface(Session& session) : session_(session) {}
    std::string SelectedText() const override;
    bool TakesEdits() const override;
    void RemoveSelection() override;
    void Insert(const std::string& text) override;
    void AppendLines(const std::vector<std::string>& lines) override;

   private:
    Session& session_;
  };
  EditorSurface editorSurface_{*this};
  std::vector<TextSurface*> surfaces_;
  // The shown note's file as it was loaded or last saved; nullopt when it
  // did not exist.
  std::optional<FileStamp> shownStamp_;
  // The lists as read or written here; nullopt when there was no file.
  std::optional<FileStamp> categoriesStamp_, tabsStamp_;
  bool listsStale_ = false;
  bool editedSinceWrite_ = false;
  std::optional<FileStamp>* StampOfList(std::string_view name);

  void ApplyReadOnly();
  // Shows `text` read-only in place of the note, and keeps every save away
  // from the note's file.
  void ShowInstead(const std::string& text);
  // The shown position's note could not be read (err).
  void ShowUnreadable(const FileError& err);
};

}  // namespace kelp
