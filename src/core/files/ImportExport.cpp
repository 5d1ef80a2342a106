#include "files/ImportExport.h"

#include "base/Commands.h"
#include "base/Session.h"
#include "ports/FileDialogs.h"
#include "ports/Ports.h"
#include "text/ByteEscape.h"
#include "text/Lines.h"

namespace kelp {

namespace {

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  return path.substr(0, slash + 1);
}

// The name part after the last "." counts as the file's own extension when
// it looks like one: 1 to 4 letters and digits, a letter among them
// ("md", "mp3"; not "2 notes" of "v1.2 notes", nor the "2024" of "log.2024").
bool HasOwnExtension(const std::string& name) {
  const auto dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return false;
  const std::string ext = name.substr(dot + 1);
  if (ext.empty() || ext.size() > 4) return false;
  bool letter = false;
  for (const char ch : ext) {
    const bool isLetter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
    if (!isLetter && !(ch >= '0' && ch <= '9')) return false;
    letter = letter || isLetter;
  }
  return letter;
}

}  // namespace

std::string ProposedFileName(const std::string& tabName) {
  // A tab name is not a path: a dialog would take "../x" or "a/b" as
  // folders to walk to. Only its last part, never hidden nor empty.
  std::string name = FileNameOf(tabName);
  const auto first = name.find_first_not_of(". ");
  const auto last = name.find_last_not_of(". ");
  name = first == std::string::npos ? std::string("note") : name.substr(first, last - first + 1);
  if (!HasOwnExtension(name)) name += ".txt";
  return name;
}

FileKind KindOf(const std::string& path) {
  const std::string name = FileNameOf(path);
  const auto dot = name.rfind('.');
  const std::string ext = dot == std::string::npos ? std::string() : AsciiLower(name.substr(dot));
  return (ext == ".bmp" || ext == ".wmf" || ext == ".jpg") ? FileKind::Picture : FileKind::Text;
}

std::vector<std::string> PictureLines(const std::string& path) {
  return {"__________", FileNameOf(path), "#IMAGE=" + path};
}

ImportExport::ImportExport(Session& session, Dialogs& boxes, NotebookTransactions& notebook, Commands& commands, FileDialogs& dialogs,
                           FrameView& frame)
    : session_(session), boxes_(boxes), dialogs_(dialogs), frame_(frame), notebook_(notebook) {
  commands.Register(CommandId::OpenFile, this, &ImportExport::Open);
  commands.Register(CommandId::SaveAs, this, &ImportExport::SaveAs);
}

const std::string& ImportExport::DialogFolder() {
  if (dialogFolder_.empty()) dialogFolder_ = session_.State().WorkingDir;
  return dialogFolder_;
}

void ImportExport::BackToWorkingFolder() { session_.Files().Files().ChangeDir(session_.State().WorkingDir); }

void ImportExport::Open() {
  const auto path = dialogs_.OpenFile(DialogFolder(), {{"*.txt;*.bmp;*.jpg", "*.txt;*.bmp;*.jpg"}, {"*.*", "*.*"}});
  BackToWorkingFolder();
  if (!path) return;
  dialogFolder_ = FolderOf(*path);
  ImportFile(*path);
}

void ImportExport::OnFilesDropped(const std::vector<std::string>& paths) {
  // The first file only, as one import at a time.
  if (!paths.empty()) ImportFile(paths.front());
}

void ImportExport::OnRemoteFileDropped(const std::string& address) {
  boxes_.Info("Only files on this computer can be opened here:\r" + address);
}

void ImportExport::ImportFile(const std::string& path) {
  if (frame_.ShiftHeld()) ImportPathOnly(path);
  else if (KindOf(path) == FileKind::Text) ImportText(path);
  else ImportPicture(path);
}

void ImportExport::ImportPathOnly(const std::string& path) {
  if (!session_.HasShownTab() || session_.NoteUnreadable()) return;
  session_.Surface().AppendLines({path});
  session_.MarkModified();
}

void ImportExport::ImportText(const std::string& path) {
  // Read first: a file that cannot be read adds no tab.
  const std::string text = NormalizeNoteText(session_.Files().Files().Read(path));
  session_.SaveNote();
  const int c = session_.State().CurrentCategory;
  // The tab and its note in one run: a crash or a failure leaves neither
  // without the other.
  // Shown from its file, so a name ending in "#" builds its table from the
  // imported text.
  session_.Apply(notebook_.AddTab(c, session_.TabList(), FileNameOf(path), text));
  if (session_.NoteUnreadable()) return;
  if (importedText_) {
    if (auto deciphered = importedText_(text)) {
      session_.SetNoteText(*deciphered);
      session_.Surface().NoteTextReplaced();
    }
  }
  session_.MarkModified();
}

void ImportExport::ImportPicture(const std::string& path) {
  if (!session_.HasShownTab() || session_.NoteUnreadable()) return;
  const std::vector<std::string> lines = PictureLines(path);
  session_.Surface().AppendLines(lines);
  session_.MarkModified();
  session_.pictureImported.Emit(path);
}

void ImportExport::SaveAs() { SaveToFile(session_.NoteText()); }

bool ImportExport::SaveToFile(const std::string& bytes) {
  const auto choice = dialogs_.SaveFile(DialogFolder(), ProposedFileName(session_.CurrentTabName()),
                                        {{"*.txt", "*.txt"}, {"*.*", "*.*"}});
  BackToWorkingFolder();
  if (!choice || choice->path.empty()) return false;
  std::string path = choice->path;
  dialogFolder_ = FolderOf(path);
  // A name typed without an extension of its own under the "*.txt" filter
  // gets one; the folders typed are the user's choice.
  if (choice->filter == 0 && !HasOwnExtension(FileNameOf(path))) path += ".txt";
  FileSystem& fs = session_.Files().Files();
  // Fixed, not from the language file.
  if (fs.Exists(path) && !boxes_.Confirm("File exist! Overwrite?")) return false;
  fs.Write(path, bytes);
  return true;
}

bool ImportExport::SaveLinesToFile(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  return SaveToFile(bytes);
}

}  // namespace kelp
