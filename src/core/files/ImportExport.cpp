#include "files/ImportExport.h"

#include "base/Commands.h"
#include "base/Session.h"
#include "ports/FileDialogs.h"
#include "ports/Ports.h"
#include "text/ByteEscape.h"
#include "text/Lines.h"
#include "text/Utf16.h"

#include <cstdio>

namespace kelp {

namespace {

// Keeps the trailing slash: "/a/b.txt" gives "/a/", and a bare "b.txt" gives an empty string.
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

// A tab name is one line of the tab list: a line break in a file's name
// would split it into two tabs.
std::string TabNameOf(const std::string& path) {
  std::string name = FileNameOf(path);
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '\r' || name[i] == '\n') {
      if (name[i] == '\r' && i + 1 < name.size() && name[i + 1] == '\n') ++i;
      out += ' ';
    } else {
      out += name[i];
    }
  }
  return out;
}

// Why a file's text cannot become a note the editor can edit (the rule a
// note's showing keeps to); empty when it can.
// (hasNul: the file's text held one, which the note's text is cut at.)
std::string WhyNotEditable(const std::string& path, const std::string& text, bool hasNul) {
  if (IsTooLargeToEdit(text)) {
    char size[32];
    std::snprintf(size, sizeof size, "%.1f MB", static_cast<double>(text.size()) / (1 << 20));
    return path + " is too large to edit here (" + size + ", or a line of more than 1 MB); it is not imported.";
  }
  if (hasNul)
    return path + " holds a NUL byte: it is no text this program can edit, and it is not imported.";
  return std::string();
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

// The dot is sought in the file name alone, so "/my.jpg/notes" has no extension and counts as
// text, while "A.JPG" is a picture.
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

// Starts at the working folder and then follows the last chosen file. A choice without a folder
// part empties the field, which brings the working folder back.
const std::string& ImportExport::DialogFolder() {
  if (dialogFolder_.empty()) dialogFolder_ = session_.State().WorkingDir;
  return dialogFolder_;
}

void ImportExport::BackToWorkingFolder() { session_.Files().Files().ChangeDir(session_.State().WorkingDir); }

void ImportExport::Open() {
  const auto path = dialogs_.OpenFile(DialogFolder(), {{"*.txt;*.bmp;*.jpg", "*.txt;*.bmp;*.jpg"}, {"*.*", "*.*"}});
  // Done before the Cancel check, because a cancelled dialog may have moved the current directory
  // too.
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
  std::string bytes = session_.Files().Files().Read(path);
  // Windows' "Unicode" files: UTF-16, known by their byte order mark.
  if (auto utf8 = Utf16ToUtf8(bytes)) bytes = std::move(*utf8);
  const bool hasNul = bytes.find('\0') != std::string::npos;
  const std::string text = NormalizeNoteText(std::move(bytes));
  // Imported only as a note that shows as one: else it would be read-only
  // from its first showing on.
  if (const std::string why = WhyNotEditable(path, text, hasNul); !why.empty()) {
    boxes_.Error(why);
    return;
  }
  session_.SaveNote();
  const int c = session_.State().CurrentCategory;
  // The tab and its note in one run: a crash or a failure leaves neither
  // without the other.
  // Shown from its file, so a name ending in "#" builds its table from the
  // imported text.
  session_.Apply(notebook_.AddTab(c, session_.TabList(), TabNameOf(path), text));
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

void ImportExport::SaveAs() {
  // A note shown as a notice in its place (too large, a NUL byte) is written
  // as its file holds it; one that cannot be read is said so, and nothing
  // is written.
  if (session_.NoteUnreadable()) {
    Notebook& notebook = session_.Files();
    SaveToFile(notebook.Files().Read(notebook.PathOf(session_.CurrentNoteName())));
    return;
  }
  SaveToFile(session_.NoteText());
}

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
