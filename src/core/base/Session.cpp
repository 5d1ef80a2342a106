#include "base/Session.h"

#include "base/FileSteps.h"
#include "base/HeldFiles.h"
#include "ports/Ports.h"
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "text/ByteEscape.h"
#include "text/Integer.h"
#include "text/Lines.h"

namespace kelp {

bool IsTooLargeToEdit(std::string_view text) {
  if (text.size() > kMaxEditableNote) return true;
  constexpr size_t kMax = kMaxEditableLine;
  // A line of at most kMax bytes ends within the kMax + 1 bytes from its
  // start, so the walk steps from the last LF in each such window: a few
  // calls for a whole note, not one per line.
  size_t start = 0;
  while (text.size() - start > kMax) {
    const void* hit = ::memrchr(text.data() + start, '\n', kMax + 1);
    if (hit) {
      start = static_cast<size_t>(static_cast<const char*>(hit) - text.data()) + 1;
      continue;
    }
    // No LF in the window: only a CR that ends the line at kMax bytes
    // keeps it within.
    const size_t end = start + kMax + 1;
    if (text[end - 1] != '\r' || (end < text.size() && text[end] != '\n')) return true;
    start = end + 1;
    if (start > text.size()) return false;
  }
  return false;
}

std::string TooLargeNotice(const std::string& path, std::string_view text) {
  constexpr size_t kShown = 256u << 10;
  // Cut at a character, not inside one.
  size_t cut = 0;
  while (cut < text.size() && cut < kShown) {
    const size_t n = DisplayCharLength(text, cut);
    if (n == 0 || cut + n > kShown) break;
    cut += n;
  }
  const double mb = static_cast<double>(text.size()) / (1 << 20);
  char size[32];
  std::snprintf(size, sizeof size, "%.1f MB", mb);
  return path + " is too large to edit here (" + size + ", or a line of more than 1 MB)." + "\r\n" +
         "Its beginning is shown read-only below; the file is never written from here. "
         "Open it in a text editor made for files this size." +
         "\r\n\r\n" + std::string(text.substr(0, cut)) + (cut < text.size() ? "\r\n[...]" : "");
}

std::string NulNotice(const std::string& path, std::string_view text, size_t nulAt, uint64_t fileSize) {
  const uint64_t after = fileSize > nulAt ? fileSize - nulAt : 0;
  return path + " holds a NUL byte after its first " + std::to_string(nulAt) + " bytes; only the text before it is shown." +
         "\r\n" + "Saving it would lose the " + std::to_string(after) +
         " bytes from there on, so it is shown read-only below and the file is never written from here." +
         "\r\n\r\n" + std::string(text);
}

Session::Session(FileSystem& fs, Trash& trash, SessionViews views, Clock now)
    : notebook_(fs), trash_(trash), views_(views), now_(std::move(now)) {}

std::string Session::EditorSurface::SelectedText() const { return session_.views_.editor.SelectedText(); }

bool Session::EditorSurface::TakesEdits() const { return !session_.TextLocked() && !session_.NoteUnreadable(); }

void Session::EditorSurface::RemoveSelection() { session_.views_.editor.ReplaceSelection(std::string()); }

void Session::EditorSurface::Insert(const std::string& text) {
  if (session_.RefuseTooLarge(text, true)) return;
  session_.views_.editor.ReplaceSelection(NormalizeNoteText(text));
}

void Session::EditorSurface::AppendLines(const std::vector<std::string>& lines) {
  for (const auto& line : lines) session_.views_.editor.AppendLine(line);
}

void Session::InstallSurface(TextSurface* surface) {
  RemoveSurface(surface);
  surfaces_.push_back(surface);
}

void Session::RemoveSurface(TextSurface* surface) {
  surfaces_.erase(std::remove(surfaces_.begin(), surfaces_.end(), surface), surfaces_.end());
}

bool Session::RefuseTooLarge(std::string_view added, bool atCaret) {
  bool tooLarge = IsTooLargeToEdit(added);
  // The note is measured only when the addition could matter.
  if (!tooLarge && added.size() >= (64u << 10)) {
    const std::string text = NoteText();
    tooLarge = text.size() + added.size() > kMaxEditableNote;
    if (!tooLarge && atCaret) {
      // The caret's line joins the added text's first and last lines: it and
      // the longest added line must fit in one line together.
      size_t longest = 0;
      ForEachLine(added, [&](std::string_view line) { longest = std::max(longest, line.size()); });
      const int caretLine = views_.editor.CaretPlace().line;
      size_t caretLength = 0;
      int n = 0;
      ForEachLine(text, [&](std::string_view line) {
        if (n++ == caretLine) caretLength = line.size();
      });
      tooLarge = longest + caretLength > kMaxEditableLine;
    }
  }
  if (tooLarge)
    views_.dialogs.Error("Nothing is added: with it the note would be too large to edit here (more than 64 MB, or a "
                         "line of more than 1 MB).");
  return tooLarge;
}

void Session::ReportFailure(const FileError& err) {
  views_.dialogs.Error(err.what());
  if (const FileError* undo = err.undoFailure()) views_.dialogs.Error(undo->what());
}

// ---------------------------------------------------------------- position

const std::string& Session::CurrentTabName() const {
  static const std::string kNone;
  return HasShownTab() ? tabs_[static_cast<size_t>(state_.CurrentTab)] : kNone;
}

std::vector<std::string> Session::TabsToVisit(int category) {
  if (category == state_.CurrentCategory) return tabs_;
  auto list = notebook_.ReadList(Notebook::TabListName(category));
  return list && !list->empty() ? *list : Notebook::DefaultTabList();
}

bool Session::HasShownTab() const {
  return state_.CurrentTab >= 0 && state_.CurrentTab < static_cast<int>(tabs_.size());
}

bool Session::IsTableTab(int tab) const {
  if (tab < 0 || tab >= static_cast<int>(tabs_.size())) return false;
  const std::string& name = tabs_[static_cast<size_t>(tab)];
  return !name.empty() && name.back() == '#';
}

std::string Session::CurrentNoteName() const {
  return Notebook::NoteName(state_.CurrentCategory, state_.CurrentTab);
}

int Session::CategoryTabWidth() const {
  const int c = state_.CurrentCategory;
  const std::string name = (c >= 0 && c < static_cast<int>(categories_.size())) ? categories_[c] : std::string();
  const auto p = name.find('%');
  int w = 0;
  if (p != std::string::npos && p + 1 < name.size()) w = TextToInt(std::string_view(name).substr(p + 1), 0);
  if (w < 0 || w > 200) w = 0;
  return w;
}

// ---------------------------------------------------------------- folder and lists

void Session::OpenWorkingFolder() {
  WaitForWrites();
  FileSystem& fs = notebook_.Files();
  if (!fs.ChangeDir(state_.WorkingDir)) {
    const std::string current = fs.CurrentDir();
    // Without a folder to stand in there is no notebook: never the root.
    if (current.empty()) throw FileError(FileError::Kind::Open, state_.WorkingDir);
    state_.WorkingDir = current;
  }
  notebook_.SetFolder(state_.WorkingDir);
  const NotebookLock::Outcome lock = lock_.Take(notebook_.Folder());
  // Asked before anything is typed: else the first save, and the ending,
  // would be where the user learns of it.
  const bool writable = fs.CanWriteIn(notebook_.Folder());
  std::string readOnly;
  if (lock.state != NotebookLock::State::Ours) {
    const bool held = lock.state == NotebookLock::State::Held;
    const std::string why =
        held ? "This notebook is open in another Kelpmark window" + (lock.detail.empty() ? "" : " (" + lock.detail + ")") + "."
             : "Kelpmark cannot tell whether another window has this notebook open: " + lock.detail + ".";
    const int choice = views_.dialogs.Choose(
        why + "\r" +
            "Kept read-only, nothing you do in this window is written. Opened anyway, both windows write the "
            "same files: each picks up what the other saves, and a note typed in both at once keeps the other "
            "window's text as a copy beside it.",
        {"Keep read-only", "Open anyway"}, 0);
    if (choice != 1)
      readOnly = std::string(held ? "The notebook is open in another Kelpmark window" : "The notebook could not be locked") +
                 "; here it is shown read-only.";
  }
  if (readOnly.empty() && !writable) {
    readOnly = "The folder " + notebook_.Folder() + " cannot be written; it is shown read-only.";
    views_.dialogs.Info("The notebook folder " + notebook_.Folder() +
                        " cannot be written (no permission, or a read-only disk)." + "\r" +
                        "It is shown read-only: nothing you do in this window is written.");
  }
  notebook_.SetReadOnly(readOnly);
  ApplyReadOnly();
  // The journal and temporary files of a program still running are its own.
  if (lock.state == NotebookLock::State::Ours && writable) {
    TrashAttempts tried(trash_);
    if (auto finished = FinishInterruptedCommand(notebook_, tried)) views_.dialogs.Info(*finished);
    // Held files of a command still to be finished are its own; the ones
    // the finish has just tried are not tried again. Nor while a journal
    // that was not run is kept aside: they may be what it speaks of.
    if (notebook_.KindOf(kJournalName) == NameKind::Missing &&
        notebook_.KindOf(kRefusedJournalName) == NameKind::Missing)
      if (auto kept = TrashHeldFiles(notebook_, trash_, tried.Paths())) views_.dialogs.Info(*kept);
    notebook_.RemoveLeftoverTemps();
  }
  views_.frame.SetCaption("Kelpmark " + state_.WorkingDir + (notebook_.IsReadOnly() ? " [read-only]" : ""));
  LoadCategories();
  LoadTabs();
  try {
    LoadNote();
  } catch (const FileError& err) {
    ShowUnreadable(err);
    throw;
  }
}

std::optional<FileStamp>* Session::StampOfList(std::string_view name) {
  if (name == Notebook::CategoryListName()) return &categoriesStamp_;
  if (name == Notebook::TabListName(state_.CurrentCategory)) return &tabsStamp_;
  return nullptr;
}

void Session::BeforeWrite(std::string_view name) {
  WaitForWrites();
  const auto* known = StampOfList(name);
  if (!known) return;
  if (notebook_.Files().Stamp(notebook_.PathOf(name)) == *known) return;
  listsStale_ = true;
  throw FileError::Because(FileError::Kind::Create, notebook_.PathOf(name),
                           "another program changed it since it was read here; it is read again now, so the "
                           "command can be given once more");
}

void Session::Written(std::string_view name) {
  if (auto* known = StampOfList(name)) *known = notebook_.Files().Stamp(notebook_.PathOf(name));
}

void Session::ReloadStaleLists() {
  if (!listsStale_) return;
  listsStale_ = false;
  try {
    SaveNote();
  } catch (const FileError& err) {
    // The text stays in the editor, the lists as they are: nothing is lost.
    ReportFailure(err);
    return;
  }
  RememberPosition();
  LoadCategories();
  LoadTabs();
  ReloadNote();
}

Session::OutsideChange Session::ChangedOutside() {
  if (notebook_.Folder().empty()) return {};
  FileSystem& fs = notebook_.Files();
  OutsideChange out;
  const std::string tabs = Notebook::TabListName(state_.CurrentCategory);
  out.lists = fs.Stamp(notebook_.PathOf(Notebook::CategoryListName())) != categoriesStamp_ ||
              fs.Stamp(notebook_.PathOf(tabs)) != tabsStamp_;
  out.note = HasShownTab() && fs.Stamp(notebook_.PathOf(CurrentNoteName())) != shownStamp_;
  return out;
}

void Session::LoadCategories() {
  const std::string name = Notebook::CategoryListName();
  // Before the read: a change in between is taken for a change later (a
  // command refused once too often, never a list written from a stale copy).
  categoriesStamp_ = notebook_.Files().Stamp(notebook_.PathOf(name));
  auto list = notebook_.ReadList(name);
  if (list && list->empty()) {
    // An empty list goes, and the defaults stand in for it (with a second
    // entry, as they always have).
    if (!notebook_.IsReadOnly()) notebook_.Remove(name);
    categoriesStamp_.reset();
    state_.CurrentCategory = 0;
    categories_ = {"category1", "Category1"};
  } else if (list) {
    categories_ = std::move(*list);
    const int n = static_cast<int>(categories_.size());
    state_.CurrentCategory =
        (state_.LastUsedCategory >= 0 && state_.LastUsedCategory < n) ? state_.LastUsedCategory : 0;
  } else {
    state_.CurrentCategory = 0;
    categories_ = {"category1"};
  }
  views_.categories.SetItems(categories_);
}

void Session::LoadTabs() {
  const std::string name = Notebook::TabListName(state_.CurrentCategory);
  tabsStamp_ = notebook_.Files().Stamp(notebook_.PathOf(name));
  auto list = notebook_.ReadList(name);
  if (list && list->empty()) {
    if (notebook_.IsReadOnly()) list.reset();
    else notebook_.Remove(name);
    if (list) {
      LoadTabs();
      return;
    }
  }
  if (list) {
    tabs_ = std::move(*list);
    const int n = static_cast<int>(tabs_.size());
    state_.CurrentTab = (state_.LastUsedTab >= 0 && state_.LastUsedTab < n) ? state_.LastUsedTab : 0;
  } else {
    std::vector<std::string> defaults = Notebook::DefaultTabList();
    // Shown, not written, while another program holds the notebook.
    if (!notebook_.IsReadOnly()) {
      notebook_.WriteList(name, defaults);
      Written(name);
    }
    tabs_ = std::move(defaults);
    state_.CurrentTab = 0;
  }
  views_.tabs.SetTabs(tabs_);
  views_.categories.Select(state_.CurrentCategory);
  views_.tabs.SetTabWidth(CategoryTabWidth());
}

void Session::ShowTabs(int category, std::vector<std::string> tabs, int tab) {
  state_.CurrentCategory = category;
  state_.CurrentTab = tab;
  tabs_ = std::move(tabs);
  views_.tabs.SetTabs(tabs_);
  views_.categories.Select(category);
  views_.tabs.SetTabWidth(CategoryTabWidth());
  views_.tabs.SelectTab(tab);
}

void Session::Apply(TabsChange change) {
  ShowTabs(change.category, std::move(change.tabs), change.tab);
  // Everyone who hears of changed tabs hears of a shown note too.
  if (change.noteReplaced) ReloadNote();
  else tabsChanged.Emit();
  for (const auto& notice : change.notices) views_.dialogs.Info(notice);
}

void Session::ShowCategories(std::vector<std::string> categories) {
  categories_ = std::move(categories);
  views_.categories.SetItems(categories_);
  views_.categories.Select(state_.CurrentCategory);
  views_.tabs.SetTabWidth(CategoryTabWidth());
}

// ---------------------------------------------------------------- the note

void Session::LoadNote() {
  WaitForWrites();
  // The stamp before the read: a change landing in between then counts as
  // another program's at the next save (a copy too many, never one lost).
  const auto stamp = notebook_.Files().Stamp(notebook_.PathOf(CurrentNoteName()));
  size_t nulAt = std::string::npos;
  auto text = notebook_.ReadNote(CurrentNoteName(), &nulAt);
  shownStamp_ = stamp;
  if (text && IsTooLargeToEdit(*text)) {
    ShowInstead(TooLargeNotice(notebook_.PathOf(CurrentNoteName()), *text));
    return;
  }
  if (text && nulAt != std::string::npos) {
    ShowInstead(NulNotice(notebook_.PathOf(CurrentNoteName()), *text, nulAt, shownStamp_ ? shownStamp_->size : 0));
    return;
  }
  const bool wasUnreadable = unreadable_;
  unreadable_ = false;
  if (!text) text.emplace();
  if (holderWants_ && holderWants_()) {
    held_ = std::move(*text);
    // The editor lets go of the last note rather than keep it in memory.
    views_.editor.SetText(std::string());
  } else {
    held_.reset();
    views_.editor.SetText(*text);
  }
  views_.tabs.SelectTab(state_.CurrentTab);
  if (wasUnreadable) ApplyReadOnly();
  justLoaded_ = held_ ? &*held_ : &*text;
  try {
    noteShown.Emit();
  } catch (...) {
    justLoaded_ = nullptr;
    throw;
  }
  justLoaded_ = nullptr;
  state_.NoteModified = false;
}

std::string Session::NoteText() const { return held_ ? *held_ : views_.editor.Text(); }

void Session::SetNoteText(const std::string& text) {
  if (held_) *held_ = text;
  else views_.editor.SetText(text);
}

void Session::ReleaseHeldText() {
  if (!held_) return;
  const bool modified = state_.NoteModified;
  views_.editor.SetText(*held_);
  held_.reset();
  state_.NoteModified = modified;
}

void Session::ShowInstead(const std::string& text) {
  held_.reset();
  unreadable_ = true;
  views_.editor.SetText(text);
  views_.tabs.SelectTab(state_.CurrentTab);
  ApplyReadOnly();
  noteShown.Emit();
  state_.NoteModified = false;
}

void Session::ShowUnreadable(const FileError& err) {
  ShowInstead(std::string(err.what()) + "\r\n" +
              "This note could not be read. Nothing is written over its file; "
              "switch to it again once it can be read.");
}

void Session::SetTextLocked(bool locked) {
  textLocked_ = locked;
  ApplyReadOnly();
}

void Session::SetTextCovered(bool covered) {
  textCovered_ = covered;
  ApplyReadOnly();
}

void Session::ApplyReadOnly() {
  views_.editor.SetReadOnly(textLocked_ || textCovered_ || unreadable_ || notebook_.IsReadOnly());
}

void Session::SaveNote() {
  WaitForWrites();
  // Without a tab there is no note file the text could belong to.
  if (!HasShownTab()) return;
  if (unreadable_) {
    if (state_.NoteModified) throw FileError(FileError::Kind::Create, notebook_.PathOf(CurrentNoteName()));
    return;
  }
  savingNote.Emit();
  if (!state_.NoteModified) return;
  const std::string name = CurrentNoteName();
  const std::string text = NoteText();
  // Another program's change to the file since it was loaded is kept beside
  // it, whenever it landed; a failure to keep it stops the save with both
  // versions where they were.
  const auto [written, kept] = notebook_.WriteNoteUnlessChanged(name, text, shownStamp_, ChangedOutsideNames(name));
  shownStamp_ = written;
  editedSinceWrite_ = false;
  noteWritten.Emit(text);
  if (kept) views_.dialogs.Info(KeptMessage(name, *kept));
}

std::function<std::string(int)> Session::ChangedOutsideNames(const std::string& name) const {
  std::tm local {};
  const std::time_t t = now_();
  ::localtime_r(&t, &local);
  char when[32];
  std::strftime(when, sizeof when, "%Y-%m-%d %H-%M", &local);
  const std::string stem = name.substr(0, name.rfind('.')) + " (changed outside " + when + ")";
  return [stem](int n) { return n == 1 ? stem + ".txt" : stem + " " + std::to_string(n) + ".txt"; };
}

std::string Session::KeptMessage(const std::string& name, const std::string& kept) const {
  return notebook_.PathOf(name) + " was changed by another program while it was shown here." + "\r" +
         "Your text is saved in it; the other version is kept as " + FileNameOf(kept) + "." + "\r" +
         "Help > Conflict Copies... shows it beside the note.";
}

std::function<std::string()> Session::NoteSnapshot() {
  savingNote.Emit();
  if (held_) return [text = *held_] { return text; };
  return views_.editor.TextSnapshot();
}

void Session::ReloadNote() {
  try {
    LoadNote();
  } catch (const FileError& err) {
    // The old text belongs to a position that no longer exists.
    ShowUnreadable(err);
    ReportFailure(err);
  }
}

void Session::ShowPosition(int category, int tab, bool otherCategory) {
  // The strip or the box may already show the new choice: put them back if
  // the save fails, so the editor, the strips and the files stay in step.
  const WindowState before = state_;
  const std::vector<std::string> tabsBefore = tabs_;
  const auto tabsStampBefore = tabsStamp_;
  try {
    SaveNote();
    state_.CurrentCategory = category;
    if (otherCategory) {
      state_.LastUsedTab = tab;
      LoadTabs();
      // Also where the list was missing and the defaults stand in for it.
      if (tab >= 0 && tab < static_cast<int>(tabs_.size())) state_.CurrentTab = tab;
    } else {
      state_.CurrentTab = tab;
    }
    LoadNote();
  } catch (const FileError&) {
    // LoadNote reads before it changes the editor, so the shown text is
    // still the old note's and goes on belonging to the old position.
    state_ = before;
    tabs_ = tabsBefore;
    tabsStamp_ = tabsStampBefore;
    views_.tabs.SetTabs(tabs_);
    views_.tabs.SetTabWidth(CategoryTabWidth());
    views_.tabs.SelectTab(state_.CurrentTab);
    views_.categories.Select(state_.CurrentCategory);
    throw;
  }
}

}  // namespace kelp
