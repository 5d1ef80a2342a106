#pragma once
// Files outside the notebook: a text file opened or dropped becomes a new
// tab, a picture a new image subtab of the shown note, and the shown note
// (or a list of lines) is saved to a file anywhere.
#include "files/NoteExport.h"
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

enum class FileKind { Text, Picture };
// By the extension (from the last "." of the name, folders ignored), A-Z
// folded: ".bmp", ".wmf" and ".jpg" are pictures; anything else is text.
FileKind KindOf(const std::string& path);
// What Save As proposes for a tab's name: its last part after any "/",
// without leading or trailing dots and blanks ("note" when nothing is
// left), with ".txt" unless it has an extension of its own.
std::string ProposedFileName(const std::string& tabName);
// The three lines an imported picture adds to a note.
std::vector<std::string> PictureLines(const std::string& path);

class ImportExport : public NoteExport {
 public:
  ImportExport(Session& session, Dialogs& boxes, NotebookTransactions& notebook, Commands& commands, FileDialogs& dialogs,
               FrameView& frame);

  // File/Open.
  void Open();
  // Files dropped on the window: the first is imported.
  void OnFilesDropped(const std::vector<std::string>& paths);
  void OnRemoteFileDropped(const std::string& address);
  void ImportFile(const std::string& path);
  // File/Save As: the shown note's text as it stands.
  void SaveAs();
  // NoteExport.
  bool SaveToFile(const std::string& bytes) override;
  bool SaveLinesToFile(const std::vector<std::string>& lines) override;
  void SetImportedTextFilter(std::function<std::optional<std::string>(const std::string&)> filter) override {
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
  NotebookTransactions& notebook_;
  std::string dialogFolder_;
  std::function<std::optional<std::string>(const std::string&)> importedText_;
};

}  // namespace kelp
