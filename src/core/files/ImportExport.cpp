/*
 * Brings a text file or picture into the notebook and writes text out to any file. Open and a drop
 * both end in ImportFile, which chooses by the Shift key and then by extension: append the path,
 * fill a new tab, or add picture lines to the shown note. Imports change the session's text and
 * mark it modified, so the note's file is written only by a later save. While a table is shown,
 * the note's text and the grid are two copies, and each import brings both up to date.
 */
#include "files/ImportExport.h"

#include "base/Commands.h"
#include "base/Session.h"
#include "ports/FileDialogs.h"
#include "ports/Ports.h"
#include "text/ByteEscape.h"
#include "text/Lines.h"
#include "views/Subtabs.h"
#include "views/TableNotes.h"

namespace kelp {

namespace {

// Keeps the trailing slash: "/a/b.txt" gives "/a/", and a bare "b.txt" gives an empty string.
std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  return path.substr(0, slash + 1);
}

// Adds a break only where the text does not already end in one: "a" and "b" give "a", CR LF, "b",
// while an empty text gives just the line. The result has no break at its end.
std::string WithLine(const std::string& text, const std::string& line) {
  if (text.empty()) return line;
  const bool endsWithBreak = text.back() == '\n' || text.back() == '\r';
  return text + (endsWithBreak ? "" : "\r\n") + line;
}

}  // namespace

std::string FileNameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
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

// The message callback keeps a reference to the session, so the session must outlive this object.
ImportExport::ImportExport(Session& session, Commands& commands, FileDialogs& dialogs, FrameView& frame,
                           Subtabs& subtabs, TableNotes& table)
    : session_(session), dialogs_(dialogs), frame_(frame), subtabs_(subtabs), table_(table),
      notebook_(session.Files(), session.TrashCan(), [&session](const std::string& m) { session.Boxes().Info(m); }) {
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

void ImportExport::ImportFile(const std::string& path) {
  if (frame_.ShiftHeld()) ImportPathOnly(path);
  else if (KindOf(path) == FileKind::Text) ImportText(path);
  else ImportPicture(path);
}

// Does nothing without a shown tab or while the note is unreadable, since the editor then holds a
// notice and not the note.
void ImportExport::ImportPathOnly(const std::string& path) {
  if (!session_.HasShownTab() || session_.NoteUnreadable()) return;
  if (table_.IsShown()) {
    session_.SetNoteText(WithLine(session_.NoteText(), path));
    table_.AppendRow({path});
  } else {
    session_.Editor().AppendLine(path);
  }
  session_.MarkModified();
}

void ImportExport::ImportText(const std::string& path) {
  // Read first: a file that cannot be read adds no tab.
  const std::string text = NormalizeNoteText(session_.Files().Files().Read(path));
  // The edits of the old note must reach its file before the new tab takes over the editor.
  session_.SaveNote();
  const int c = session_.State().CurrentCategory;
  NameList tabs = notebook_.AddTab(c, session_.TabList(), FileNameOf(path));
  const int last = static_cast<int>(tabs.size()) - 1;
  session_.ShowTabs(c, std::move(tabs), last);
  // ShowTabs only selects the new tab. This load makes its note the shown one and lets the
  // noteShown listeners choose text or table view, which the IsShown test below relies on.
  session_.ReloadNote();
  if (session_.NoteUnreadable()) return;
  std::string note = text;
  // The filter may return nothing, and the text then stays as it was read.
  if (importedText_)
    if (auto deciphered = importedText_(note)) note = std::move(*deciphered);
  session_.SetNoteText(note);
  // A name ending in "#" made it a table: the imported text builds the grid.
  if (table_.IsShown()) table_.NoteToGrid();
  session_.MarkModified();
}

void ImportExport::ImportPicture(const std::string& path) {
  if (!session_.HasShownTab() || session_.NoteUnreadable()) return;
  const std::vector<std::string> lines = PictureLines(path);
  if (table_.IsShown()) {
    std::string text = session_.NoteText();
    for (const auto& line : lines) text = WithLine(text, line);
    session_.SetNoteText(text);
    // The row takes the file name and the "#IMAGE=" line; the separator goes into the text only.
    table_.AppendRow({lines[1], lines[2]});
  } else {
    for (const auto& line : lines) session_.Editor().AppendLine(line);
  }
  session_.MarkModified();
  // The section's name is the file name cut to six display characters: "holiday.jpg" gives
  // "holida".
  subtabs_.AppendSection(std::string(FirstDisplayChars(FileNameOf(path), 6)));
  // Raised last, so listeners find the lines and the subtab already in place.
  session_.pictureImported.Emit(path);
}

void ImportExport::SaveAs() { SaveToFile(session_.NoteText()); }

bool ImportExport::SaveToFile(const std::string& bytes) {
  const auto choice = dialogs_.SaveFile(DialogFolder(), session_.CurrentTabName(), {{"*.txt", "*.txt"}, {"*.*", "*.*"}});
  BackToWorkingFolder();
  if (!choice || choice->path.empty()) return false;
  std::string path = choice->path;
  dialogFolder_ = FolderOf(path);
  // A name typed without an extension under the "*.txt" filter gets one.
  if (choice->filter == 0 && FileNameOf(path).find('.') == std::string::npos) path += ".txt";
  // The check comes after ".txt" was added, so the question is about the file that would really be
  // overwritten: "list" asks about "list.txt".
  FileSystem& fs = session_.Files().Files();
  // Fixed, not from the language file.
  if (fs.Exists(path) && !session_.Boxes().Confirm("File exist! Overwrite?")) return false;
  fs.Write(path, bytes);
  return true;
}

bool ImportExport::SaveLinesToFile(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  return SaveToFile(bytes);
}

}  // namespace kelp
