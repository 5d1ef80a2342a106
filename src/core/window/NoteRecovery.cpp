/*
 * Gives a note's text somewhere to go when the save at the end of a session fails, and brings it
 * back at a later start. OnEndingSaveFailed asks the user or, with nobody to ask, writes the text
 * and its origin to a file under folder_. OfferKeptNotes later reads such files back and offers
 * them one by one; a restore writes the text into its note and only then removes the file.
 * SetFolder has to come before either half, since with an empty folder_ nothing is kept and
 * nothing is found.
 */
#include "window/NoteRecovery.h"

#include <algorithm>
#include <cstdio>

#include "base/Session.h"
#include "files/NoteExport.h"
#include "ports/Clock.h"
#include "ports/Ports.h"
#include "ports/Shell.h"
#include "settings/SettingsFile.h"

namespace kelp {

namespace {

// Also the mark by which ParseKeptNote knows its files. It compares these bytes exactly, so with
// another wording here the files already kept are no longer offered.
constexpr std::string_view kFirstLine = "Kelpmark kept this note when it could not be saved; its text follows the blank line.";
constexpr std::string_view kNamePrefix = "kept-";
// Far beyond any note the editor takes (kMaxEditableNote).
constexpr uint64_t kMaxKeptBytes = (64u << 20) + (64u << 10);

struct Field {
  std::string_view key;
  std::string KeptNote::*member;
};
// Writer and reader share this table, so a key cannot differ between them. Fields are written in
// this order but read in any order.
constexpr Field kFields[] = {
    {"Notebook", &KeptNote::folder}, {"Note", &KeptNote::note}, {"Category", &KeptNote::category},
    {"Tab", &KeptNote::tab},         {"Kept", &KeptNote::when},
};

// "3-12.txt" -> (3, 12); nullopt for any other name.
std::optional<std::pair<int, int>> PositionOf(const std::string& note) {
  int c = -1, t = -1;
  char rest[8] = {};
  if (std::sscanf(note.c_str(), "%d-%d%7s", &c, &t, rest) != 3 || c < 0 || t < 0) return std::nullopt;
  // Building the name again from the numbers refuses what sscanf lets through: "03-12.txt" also
  // reads as 3 and 12, but gives back "3-12.txt".
  if (Notebook::NoteName(c, t) != note) return std::nullopt;
  return std::make_pair(c, t);
}

// Makes `dir` and every folder above it that is missing.
bool MakeDirs(FileSystem& fs, const std::string& dir) {
  // Starts at 1 to step over a leading slash: "/a/b/c" tries "/a", then "/a/b", and the whole path
  // last. Only that last result decides.
  for (size_t slash = dir.find('/', 1); slash != std::string::npos; slash = dir.find('/', slash + 1))
    fs.MakeDir(dir.substr(0, slash));
  return fs.MakeDir(dir);
}

}  // namespace

std::string KeptNoteBytes(const KeptNote& kept) {
  std::string out(kFirstLine);
  out += '\n';
  // Only the header values are escaped. The text goes in byte for byte, because the reader takes
  // everything after the blank line as it is.
  for (const auto& f : kFields) out += std::string(f.key) + "=" + EscapeSettingText(kept.*f.member) + "\n";
  out += '\n';
  return out + kept.text;
}

std::optional<KeptNote> ParseKeptNote(std::string_view bytes) {
  if (bytes.substr(0, kFirstLine.size()) != kFirstLine || bytes.size() == kFirstLine.size() ||
      bytes[kFirstLine.size()] != '\n')
    return std::nullopt;
  // The first blank line ends the header; later ones belong to the text.
  const size_t end = bytes.find("\n\n", kFirstLine.size());
  if (end == std::string_view::npos) return std::nullopt;
  KeptNote kept;
  // The length takes in the newline at `end`, so the last field's line ends like the others.
  std::string_view header = bytes.substr(kFirstLine.size() + 1, end - kFirstLine.size());
  while (!header.empty()) {
    const size_t lf = header.find('\n');
    const std::string_view line = header.substr(0, lf);
    header.remove_prefix(lf == std::string_view::npos ? header.size() : lf + 1);
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    // An unknown key is passed over, and of a repeated key the last value stays. A line without
    // "=" or a value that cannot be unescaped refuses the whole file.
    for (const auto& f : kFields) {
      if (line.substr(0, eq) != f.key) continue;
      auto value = UnescapeSettingText(line.substr(eq + 1));
      if (!value) return std::nullopt;
      kept.*f.member = std::move(*value);
    }
  }
  // Without these two there is no place to restore to. Category, tab and time only serve the
  // wording of the question and may be missing.
  if (kept.folder.empty() || kept.note.empty()) return std::nullopt;
  kept.text = std::string(bytes.substr(end + 2));
  return kept;
}

NoteRecovery::NoteRecovery(Session& session, Dialogs& boxes, NoteExport& files, Shell& shell, const Clock& clock)
    : session_(session), boxes_(boxes), files_(files), shell_(shell), clock_(clock) {}

// The file name form, "20241221-090507", runs from year to second in fixed widths, so names sorted
// as text are sorted by time; KeptNotePaths depends on that.
std::string NoteRecovery::Now(bool forFileName) const {
  const DateTime t = clock_.Now();
  char buf[40];
  std::snprintf(buf, sizeof buf, forFileName ? "%04d%02d%02d-%02d%02d%02d" : "%04d-%02d-%02d %02d:%02d:%02d", t.year,
                t.month, t.day, t.hour, t.minute, t.second);
  return buf;
}

// ---------------------------------------------------------------- the ending

bool NoteRecovery::OnEndingSaveFailed(const FileError& err, bool canAsk) {
  return canAsk ? AskWhereTheTextGoes(err) : KeepText(err);
}

bool NoteRecovery::AskWhereTheTextGoes(const FileError& err) {
  std::string message = err.what();
  if (const FileError* undo = err.undoFailure()) message += std::string("\r") + undo->what();
  message += "\r\rThe note could not be saved. Save its text to another file, or end without it?";
  const std::vector<std::string> buttons = {"Save As...", "Discard changes", "Cancel"};
  for (;;) {
    const int pressed = boxes_.Choose(message, buttons, static_cast<int>(buttons.size()) - 1);
    if (pressed == 1) return true;
    // An answer that is neither of the first two buttons counts as Cancel, so an unexpected one
    // does not discard the text.
    if (pressed != 0) return false;
    try {
      // A Cancel of the file dialog comes back to the question.
      if (files_.SaveToFile(session_.NoteText())) return true;
    } catch (const FileError& saveErr) {
      session_.ReportFailure(saveErr);
    }
  }
}

bool NoteRecovery::KeepText(const FileError& err) {
  FileSystem& fs = session_.Files().Files();
  const auto& st = session_.State();
  KeptNote kept;
  kept.folder = session_.Files().Folder();
  kept.note = session_.CurrentNoteName();
  const auto& categories = session_.CategoryList();
  // With no valid category shown the name stays empty, which ParseKeptNote accepts.
  if (st.CurrentCategory >= 0 && st.CurrentCategory < static_cast<int>(categories.size()))
    kept.category = categories[static_cast<size_t>(st.CurrentCategory)];
  kept.tab = session_.CurrentTabName();
  kept.when = Now(false);
  kept.text = session_.NoteText();
  if (!folder_.empty() && MakeDirs(fs, folder_)) {
    // Note "0-1.txt" kept on 2024-12-21 at 09:05:07 becomes "kept-20241221-090507-0-1.txt". If
    // that name is taken, "-2" goes before the ending, then "-3", so an earlier kept text is not
    // overwritten.
    const std::string stem = folder_ + "/" + std::string(kNamePrefix) + Now(true) + "-" +
                             kept.note.substr(0, kept.note.rfind('.'));
    std::string path = stem + ".txt";
    for (int i = 2; fs.Exists(path); ++i) path = stem + "-" + std::to_string(i) + ".txt";
    try {
      fs.Write(path, KeptNoteBytes(kept));
      return true;
    } catch (const FileError&) {
      // Told below, with the save's own failure.
    }
  }
  // Nowhere to keep it: the window stays, with the text and the reason.
  boxes_.Error(std::string(err.what()) + "\r" + "Nor could the text be kept in " +
                         (folder_.empty() ? std::string("a folder of your own") : folder_) +
                         "; the window stays open so that it is not lost.");
  return false;
}

// ---------------------------------------------------------------- at the next start

std::vector<std::string> NoteRecovery::KeptNotePaths() {
  std::vector<std::string> out;
  if (folder_.empty()) return out;
  auto names = session_.Files().Files().List(folder_);
  std::sort(names.begin(), names.end());
  for (const auto& name : names) {
    // Prefix and ending only pick candidates; ParseKeptNote settles whether a file really is a
    // kept note.
    if (name.rfind(kNamePrefix, 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0)
      out.push_back(folder_ + "/" + name);
  }
  return out;
}

void NoteRecovery::OfferKeptNotes() {
  FileSystem& fs = session_.Files().Files();
  for (const auto& path : KeptNotePaths()) {
    const auto stamp = fs.Stamp(path);
    // The size is checked before the read, so an oversized file is not loaded into memory. A file
    // without a stamp is passed over silently.
    if (!stamp || stamp->size > kMaxKeptBytes) continue;
    std::optional<KeptNote> kept;
    try {
      kept = ParseKeptNote(fs.Read(path));
    } catch (const FileError& err) {
      session_.ReportFailure(err);
      continue;
    }
    // Not one of ours: left alone.
    if (kept) Offer(path, *kept);
  }
}

// Has to hold before Restore is called, which uses PositionOf's result without checking that there
// is one.
bool NoteRecovery::CanRestoreHere(const KeptNote& kept) const {
  return WithTrailingSlash(kept.folder) == session_.Files().Folder() && !session_.Files().IsReadOnly() &&
         PositionOf(kept.note).has_value();
}

void NoteRecovery::Offer(const std::string& path, const KeptNote& kept) {
  const bool here = CanRestoreHere(kept);
  std::string message = "When Kelpmark was ended on " + kept.when + ", the note \"" + kept.tab + "\" of the category \"" +
                        kept.category + "\" (" + kept.note + " in " + kept.folder +
                        ") could not be saved. Its text was kept in\r" + path + "\r\r";
  message += here ? "Restore puts it back into that note; the note's present text is kept beside it."
                  : std::string("Open that notebook to restore it there, or show the file to copy what you need.");
  message += "\rThe kept file stays until it is restored, and is offered again at every start.";
  // Index 0 is Restore in one case and "Show the file" in the other, so the answer is turned into
  // its label before it is compared.
  std::vector<std::string> buttons;
  if (here) buttons.push_back("Restore");
  buttons.push_back("Show the file");
  buttons.push_back("Keep it for later");
  const int pressed = boxes_.Choose(message, buttons, static_cast<int>(buttons.size()) - 1);
  // Anything but a button's index keeps it.
  const std::string& chosen =
      pressed >= 0 && pressed < static_cast<int>(buttons.size()) ? buttons[static_cast<size_t>(pressed)] : buttons.back();
  if (chosen == "Show the file") {
    shell_.OpenUrl("file://" + path);
  } else if (chosen == "Restore" && Restore(kept)) {
    try {
      session_.Files().Files().Remove(path);
    } catch (const FileError& err) {
      // The text is in its note; the kept copy is only offered once more.
      session_.ReportFailure(err);
    }
  }
}

bool NoteRecovery::Restore(const KeptNote& kept) {
  const auto [category, tab] = *PositionOf(kept.note);
  Notebook& notebook = session_.Files();
  try {
    if (category >= static_cast<int>(session_.CategoryList().size()))
      throw FileError(FileError::Kind::Open, notebook.PathOf(kept.note),
                      "The notebook " + notebook.Folder() + " no longer has the category of " + kept.note +
                          "; the kept text stays where it is.");
    const bool otherCategory = category != session_.State().CurrentCategory;
    // TabList covers the shown category only, so the tab can be checked beforehand just when the
    // category stays: with 12 tabs, tab 12 of "3-12.txt" is out of range. After a switch to
    // another category, the comparison of note names below does that work.
    const bool tabThere = otherCategory || tab < static_cast<int>(session_.TabList().size());
    if (tabThere) session_.ShowPosition(category, tab, otherCategory);
    if (!tabThere || session_.CurrentNoteName() != kept.note)
      throw FileError(FileError::Kind::Open, notebook.PathOf(kept.note),
                      "The notebook " + notebook.Folder() + " no longer has the tab of " + kept.note +
                          "; the kept text stays where it is.");
    FileSystem& fs = notebook.Files();
    // A differing present text is copied aside before it is overwritten. If the copy throws,
    // WriteNote is not reached and the note keeps its text.
    if (notebook.Exists(kept.note) && fs.Read(notebook.PathOf(kept.note)) != kept.text) {
      const std::string stem = kept.note.substr(0, kept.note.rfind('.')) + " (before restore " + Now(true) + ")";
      std::string aside = stem + ".txt";
      for (int i = 2; notebook.Exists(aside); ++i) aside = stem + " " + std::to_string(i) + ".txt";
      notebook.Copy(kept.note, aside);
    }
    notebook.WriteNote(kept.note, kept.text);
  } catch (const FileError& err) {
    session_.ReportFailure(err);
    return false;
  }
  // ShowPosition ran before the write, so the note is read again to show the restored text.
  session_.ReloadNote();
  return true;
}

}  // namespace kelp
