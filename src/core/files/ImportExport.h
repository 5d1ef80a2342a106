#pragma once
// Files outside the notebook: a text file opened or dropped becomes a new
// tab, a picture a new image subtab of the shown note, and the shown note
// (or a list of lines) is saved to a file anywhere.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store/NotebookTransactions.h"

namespace kelp {

class Dialogs;

class Commands;
class FileDialogs;
class FrameView;
class Session;
class Subtabs;

enum class FileKind { Text, Picture };
// By the extension (from the last "." of the name, folders ignored), A-Z
// folded: ".bmp", ".wmf" and ".jpg" are pictures; anything else is text.
FileKind KindOf(const std::string& path);
// The file name of a path, with its extension.
std::string FileNameOf(const std::string& path);
// What Save As proposes for a tab's name: its last part after any "/",
// without leading or trailing dots and blanks ("note" when nothing is
// left), with ".txt" unless it has an extension of its own.
std::string ProposedFileName(const std::string& tabName);
// The three lines an imported picture adds to a note.
std::vector<std::string> PictureLines(const std::string& path);

class ImportExport {
 public:
  ImportExport(Session& session, Dialogs& boxes, NotebookTransactions& notebook, Commands& commands, FileDialogs& dialogs,
               FrameView& frame, Subtabs& subtabs);

  // File/Open.
  void Open();
  // Files dropped on the window: the first is imported.
  void OnFilesDropped(const std::vector<std::string>& paths);
  void OnRemoteFileDropped(const std::string& address);
  void ImportFile(const std::string& path);
  // File/Save As: the shown note's text as it stands.
  void SaveAs();
  // Asks for a file and writes `bytes` there; false when nothing was
  // written (Cancel, or the overwrite question answered Cancel).
  bool SaveToFile(const std::string& bytes);
  // Each line followed by CR LF (an enciphered copy, say).
  bool SaveLinesToFile(const std::vector<std::string>& lines);

  // A text file just became the shown note: a hook for the cipher, which
  // may give the note a new text (the deciphered one).
  void SetImportedTextFilter(std::function<std::optional<std::string>(const std::string&)> filter) {
    importedText_ = std::move(filter);
  }

 private:
  const std::string& DialogFolder();
  // Dialogs may move the current directory; the notebook's stays current.
  void BackToWorkingFolder();
  void ImportPathOnly(const std::string& path);
  void ImportText(const std::string& path);
  void ImportPicture(const std::string& path);

  Session& session_;
  Dialogs& boxes_;
  FileDialogs& dialogs_;
  FrameView& frame_;
  Subtabs& subtabs_;
  NotebookTransactions& notebook_;
  std::string dialogFolder_;
  std::function<std::optional<std::string>(const std::string&)> importedText_;
};

}  // namespace kelp
