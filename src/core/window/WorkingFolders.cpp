#include "window/WorkingFolders.h"

#include "base/Commands.h"
#include "base/Notebook.h"
#include "base/Session.h"
#include "ports/FileDialogs.h"
#include "ports/Ports.h"
#include "text/ByteEscape.h"
#include "window/StartArguments.h"

namespace kelp {

namespace {

constexpr const char* kEntries[] = {"LastWorkingDir11", "LastWorkingDir21", "LastWorkingDir31"};

// Byte offsets of each character's start (UTF-8 lead bytes; stray bytes
// count one each), so a caption never splits a character.
std::vector<size_t> CharacterStarts(std::string_view s) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < s.size(); i += DisplayCharLength(s, i)) starts.push_back(i);
  return starts;
}

}  // namespace

std::string ShortenPath(std::string_view path) {
  const std::vector<size_t> starts = CharacterStarts(path);
  if (starts.size() <= 33) return std::string(path);
  std::string out(path.substr(0, starts[10]));
  out += "...";
  out += path.substr(starts[starts.size() - 20]);
  return out;
}

void WorkingFolders::LoadSettings(const SettingsLoad& load) {
  const SettingsRecord& r = load.record;
  // The notebook opens there, or in the start folder when it cannot.
  if (load.Has(SettingId::WorkingDir)) session_.SetWorkingDir(WithTrailingSlash(r.Text(SettingId::WorkingDir)));
  // As they were written: a folder is compared by its exact path.
  SetPrevious({r.Text(SettingId::LastWorkingDir1), r.Text(SettingId::LastWorkingDir2), r.Text(SettingId::LastWorkingDir3)});
}

void WorkingFolders::SaveSettings(SettingsRecord& record) const {
  if (!session_.State().WorkingDir.empty()) record.SetText(SettingId::WorkingDir, session_.State().WorkingDir);
  record.SetText(SettingId::LastWorkingDir1, previous_[0]);
  record.SetText(SettingId::LastWorkingDir2, previous_[1]);
  record.SetText(SettingId::LastWorkingDir3, previous_[2]);
}

WorkingFolders::WorkingFolders(Session& session, Dialogs& boxes, Commands& commands, FileDialogs& dialogs)
    : session_(session), boxes_(boxes), commands_(commands), dialogs_(dialogs) {
  commands_.Register(CommandId::ChangeWorkingFolder, this, &WorkingFolders::ChangeWorkingFolder);
  commands_.Register(CommandId::OpenPreviousFolder1, [this] { OpenPrevious(1); });
  commands_.Register(CommandId::OpenPreviousFolder2, [this] { OpenPrevious(2); });
  commands_.Register(CommandId::OpenPreviousFolder3, [this] { OpenPrevious(3); });
}

void WorkingFolders::ChangeWorkingFolder() {
  // The shown note goes to the folder it came from before anything else.
  session_.SaveNote();
  const auto chosen = dialogs_.ChooseFolder(session_.State().WorkingDir);
  if (!chosen || chosen->empty()) return;
  SwitchTo(WithTrailingSlash(*chosen));
}

void WorkingFolders::UseNamedFolder(const std::string& named, const std::string& currentDir) {
  if (named.empty()) return;
  const auto& st = session_.State();
  FileSystem& fs = session_.Files().Files();
  const std::string folder = AbsoluteFolder(named, currentDir);
  if (folder.empty() || !fs.MakeDir(folder) || !fs.ChangeDir(folder)) {
    boxes_.Error("The notebook folder " + named + " cannot be found, made or entered." + "\r" + "Opening " +
                           st.WorkingDir + " instead.");
    return;
  }
  const std::string chosen = WithTrailingSlash(folder);
  // Without a stored folder the start folder stands in: nothing to go back to.
  if (chosen != st.WorkingDir && st.WorkingDir != st.StartFolder) PushPreviousFolder(st.WorkingDir);
  session_.SetWorkingDir(chosen);
}

void WorkingFolders::OpenPrevious(int k) {
  if (k < 1 || k > 3 || previous_[static_cast<size_t>(k - 1)].empty()) return;
  session_.SaveNote();
  SwitchTo(previous_[static_cast<size_t>(k - 1)]);
}

void WorkingFolders::SwitchTo(const std::string& folder) {
  const std::string previous = session_.State().WorkingDir;
  session_.SetWorkingDir(folder);
  try {
    // A folder that cannot be entered leaves the window in the one it was in.
    session_.OpenWorkingFolder();
  } catch (const FileError& err) {
    session_.ReportFailure(err);
  }
  PushPreviousFolder(previous);
}

void WorkingFolders::PushPreviousFolder(const std::string& previous) {
  if (previous_[0] == previous) return;
  if (previous_[1] != previous) previous_[2] = previous_[1];
  previous_[1] = previous_[0];
  previous_[0] = previous;
  ShowPreviousFolders();
}

void WorkingFolders::ShowPreviousFolders() {
  for (size_t k = 0; k < 3; ++k) {
    const std::string caption = ShortenPath(previous_[k]);
    commands_.SetCaption(kEntries[k], caption);
    commands_.SetVisible(kEntries[k], !caption.empty());
  }
}

}  // namespace kelp
