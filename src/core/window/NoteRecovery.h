#pragma once
// The ending when the shown note cannot be saved (a folder that cannot be
// written, a full disk): the user chooses where its text goes, or, with
// nobody to ask (a termination signal), the text is kept in the user's state
// folder and offered again at the next start. Either way it is not lost.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelp {

class Dialogs;

class Clock;
class FileError;
class NoteExport;
class Session;
class Shell;

// A note's text kept aside, and where it came from.
struct KeptNote {
  std::string folder;    // the notebook folder, ending in "/"
  std::string note;      // the note's file there ("0-1.txt")
  std::string category;  // the names shown when it was kept
  std::string tab;
  std::string when;      // "2024-12-21 09:05:07"
  std::string text;      // the note's bytes, as they would have been saved
};

// A kept note's file: a few "Key=value" lines saying where it came from,
// a blank line, then the text, so that it reads well in any text editor.
std::string KeptNoteBytes(const KeptNote& kept);
// nullopt when the bytes are not such a file.
std::optional<KeptNote> ParseKeptNote(std::string_view bytes);

class NoteRecovery {
 public:
  NoteRecovery(Session& session, Dialogs& boxes, NoteExport& files, Shell& shell, const Clock& clock);

  // Where kept notes go and are found: <state home>/kelpmark. Empty (as in
  // tests that do not set it): nowhere, and nothing is kept.
  void SetFolder(std::string folder) { folder_ = std::move(folder); }
  const std::string& Folder() const { return folder_; }

  // The ending's save failed with `err`. With someone to ask: Save As,
  // Discard or Cancel; without: the text is kept in the folder. True when
  // the window may close.
  bool OnEndingSaveFailed(const FileError& err, bool canAsk);

  // At start-up: every kept note is shown with where it came from, to be
  // restored into its note, shown, or kept for later.
  void OfferKeptNotes();

  // The kept notes' files, oldest first.
  std::vector<std::string> KeptNotePaths();

 private:
  bool AskWhereTheTextGoes(const FileError& err);
  bool KeepText(const FileError& err);
  void Offer(const std::string& path, const KeptNote& kept);
  // Puts the text back into its note; false (and said why) when it could not.
  bool Restore(const KeptNote& kept);
  bool CanRestoreHere(const KeptNote& kept) const;
  std::string Now(bool forFileName) const;

  Session& session_;
  Dialogs& boxes_;
  NoteExport& files_;
  Shell& shell_;
  const Clock& clock_;
  std::string folder_;
};

}  // namespace kelp
