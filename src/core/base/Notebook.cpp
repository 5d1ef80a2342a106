/*
 * Builds the paths of a notebook's files and passes reads and changes on to the FileSystem. The
 * methods that write, rename, copy or remove a named file first ask RefuseWhenReadOnly, so a
 * refusal comes before the disk or the watch is touched. The watch hears of a change only after
 * the FileSystem call has returned. IsOwnFileName is the strict grammar of names that ParseJournal
 * relies on, and it must follow TabListName and NoteName.
 */
#include "base/Notebook.h"

#include "text/Lines.h"

namespace kelp {

// An empty path becomes "/", the root, so a caller without a folder has to stop earlier, as
// Session::OpenWorkingFolder does when there is no current folder either.
std::string WithTrailingSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

void Notebook::SetFolder(std::string folder) { folder_ = WithTrailingSlash(std::move(folder)); }

// Joins the two parts without looking at the name; names out of a journal have passed
// IsOwnFileName in ParseJournal before they get here.
std::string Notebook::PathOf(std::string_view name) const { return folder_ + std::string(name); }

std::string Notebook::TabListName(int category) { return "tab" + std::to_string(category) + ".tbs"; }

std::string Notebook::NoteName(int category, int tab) {
  return std::to_string(category) + "-" + std::to_string(tab) + ".txt";
}

namespace {

// Leading text `prefix`, then an index as the notebook writes one (no sign,
// no leading zero): the rest after it, or nullopt.
std::optional<std::string_view> AfterIndex(std::string_view s) {
  size_t n = 0;
  while (n < s.size() && n < 10 && s[n] >= '0' && s[n] <= '9') ++n;
  // The loop takes up to ten digits so that a tenth shows the index is too long; nine always fit
  // an int. "0" passes, "01" does not, and "12-3.txt" leaves "-3.txt".
  if (n == 0 || n > 9 || (n > 1 && s[0] == '0')) return std::nullopt;
  return s.substr(n);
}

bool Eat(std::string_view& s, std::string_view prefix) {
  if (!s.starts_with(prefix)) return false;
  s.remove_prefix(prefix.size());
  return true;
}

// "categori", "tab<C>.tbs", "<C>-<T>.txt" and the two temporary names;
// `ext` is the part a stray name keeps at its end.
bool IsPlainName(std::string_view s) {
  if (s == Notebook::CategoryListName() || s == kSwapTemp || s == kMoveTemp) return true;
  if (Eat(s, "tab")) {
    auto rest = AfterIndex(s);
    return rest && *rest == ".tbs";
  }
  auto rest = AfterIndex(s);
  if (!rest || !Eat(*rest, "-")) return false;
  rest = AfterIndex(*rest);
  return rest && *rest == ".txt";
}

// A plain name, or a plain name moved aside: stem + " stray" [+ " " + n] + ext.
bool IsPlainOrStrayName(std::string_view s) {
  if (IsPlainName(s)) return true;
  const auto stray = s.find(" stray");
  if (stray == std::string_view::npos) return false;
  // The 6 is the length of " stray". For "1-3 stray 2.txt" the stem is "1-3", the number is eaten
  // and ".txt" remains, so "1-3.txt" is tested. The rest must be empty or begin with a dot, else
  // "cat strayegori" would pass as "categori".
  std::string_view after = s.substr(stray + 6);
  if (Eat(after, " ")) {
    auto rest = AfterIndex(after);
    if (!rest) return false;
    after = *rest;
  }
  // What follows the mark is the plain name's extension, if it had one.
  return IsPlainName(std::string(s.substr(0, stray)) + std::string(after)) &&
         (after.empty() || after.starts_with("."));
}

}  // namespace

bool Notebook::IsOwnFileName(std::string_view name) {
  std::string_view s = name;
  if (Eat(s, ".kelpmark-held-")) {
    // For ".kelpmark-held-2-1-3.txt" the index 2 and its dash go, and "1-3.txt" is judged like any
    // other name.
    auto rest = AfterIndex(s);
    if (!rest || !Eat(*rest, "-")) return false;
    s = *rest;
  }
  return IsPlainOrStrayName(s);
}

bool Notebook::Exists(std::string_view name) { return fs_.Exists(PathOf(name)); }

std::optional<std::vector<std::string>> Notebook::ReadList(std::string_view name) {
  const std::string path = PathOf(name);
  // A missing file and an empty list stay apart, because Session treats them differently: it
  // removes an empty list file.
  if (!fs_.Exists(path)) return std::nullopt;
  return SplitListEntries(fs_.Read(path));
}

void Notebook::RefuseWhenReadOnly(std::string_view name) const {
  if (!readOnly_.empty())
    throw FileError(FileError::Kind::Create, PathOf(name), "Cannot create file " + PathOf(name) + "\r" + readOnly_);
}

void Notebook::WriteList(std::string_view name, const std::vector<std::string>& entries) {
  RefuseWhenReadOnly(name);
  fs_.Write(PathOf(name), JoinListEntries(entries));
}

void Notebook::WriteFile(std::string_view name, std::string_view bytes) {
  RefuseWhenReadOnly(name);
  const std::string n(name);
  if (watch_) watch_->BeforeWrite(folder_, n);
  fs_.Write(PathOf(name), bytes);
  if (watch_) watch_->Written(folder_, n, bytes);
}

void Notebook::WriteOwnFile(std::string_view name, std::string_view bytes) {
  RefuseWhenReadOnly(name);
  fs_.WriteOwn(PathOf(name), bytes);
}

SaveOutcome Notebook::WriteNoteUnlessChanged(std::string_view name, std::string_view text,
                                                            const std::optional<FileStamp>& expected,
                                                            const std::function<std::string(int)>& otherName) {
  RefuseWhenReadOnly(name);
  const std::string n(name);
  // If the write throws, Written is not called, so a watch can hear BeforeWrite with nothing after
  // it.
  if (watch_) watch_->BeforeWrite(folder_, n);
  SaveOutcome outcome = fs_.WriteUnlessChanged(PathOf(name), text, expected, otherName);
  if (watch_) watch_->Written(folder_, n, text);
  return outcome;
}

std::optional<std::string> Notebook::ReadNote(std::string_view name, size_t* nulAt) {
  const std::string path = PathOf(name);
  // Set before the early return, so the caller finds npos for a missing file too.
  if (nulAt) *nulAt = std::string::npos;
  if (!fs_.Exists(path)) return std::nullopt;
  std::string bytes = fs_.Read(path);
  // Looked up in the raw bytes, before they are moved into NormalizeNoteText: Session sets this
  // offset against the file's size.
  if (nulAt) *nulAt = bytes.find('\0');
  return NormalizeNoteText(std::move(bytes));
}

void Notebook::WriteNote(std::string_view name, std::string_view text) {
  RefuseWhenReadOnly(name);
  const std::string n(name);
  if (watch_) watch_->BeforeWrite(folder_, n);
  fs_.Write(PathOf(name), text);
  if (watch_) watch_->Written(folder_, n, text);
}

void Notebook::Remove(std::string_view name) {
  RefuseWhenReadOnly(name);
  fs_.Remove(PathOf(name));
  if (watch_) watch_->Removed(folder_, std::string(name));
}

void Notebook::Rename(std::string_view from, std::string_view to) {
  // The refusal names the target, the file that would have been made.
  RefuseWhenReadOnly(to);
  fs_.Rename(PathOf(from), PathOf(to));
  if (watch_) watch_->Renamed(folder_, std::string(from), std::string(to));
}

void Notebook::Copy(std::string_view from, std::string_view to) {
  RefuseWhenReadOnly(to);
  fs_.Copy(PathOf(from), PathOf(to));
}

// Does not ask RefuseWhenReadOnly itself. Session::OpenWorkingFolder calls it only with the lock
// held and the folder writable, since such a file may belong to a save another program is still
// making.
void Notebook::RemoveLeftoverTemps() {
  for (const auto& name : fs_.List(folder_)) {
    if (name.rfind(kSaveTempPrefix, 0) == 0) {
      // The try stands inside the loop so that one failure does not keep the remaining leftovers
      // from being removed.
      try {
        fs_.Remove(PathOf(name));
      } catch (const FileError&) {
        // A leftover that cannot be removed is harmless: it is never read.
      }
    }
  }
}

}  // namespace kelp
