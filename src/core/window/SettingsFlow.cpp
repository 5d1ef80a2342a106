#include "window/SettingsFlow.h"

#include "base/Commands.h"
#include "base/FileSystem.h"
#include "base/Session.h"
#include "ports/FileDialogs.h"
#include "ports/Ports.h"
#include "ports/SettingsBackend.h"
#include "settings/Texts.h"

namespace kelp {

namespace {

constexpr const char* kChosenLanguageMissing =
    "The texts are in English until a language is chosen again (Options > Language).";
constexpr const char* kSettingsUnsaved = "The settings are not saved; your notes are, in the notebook folder.";
constexpr const char* kSettingsUnread =
    "The settings could not be read: the window starts with the usual ones, and the settings file is left as it is "
    "(nothing is written to it until it can be read).\rYour notes are safe: they are in the notebook folder, not in "
    "the settings.";

}  // namespace

SettingsFlow::SettingsFlow(Session& session, FrameView& frame, Dialogs& boxes, EditorView& editor, Commands& commands, Language& texts,
                           SettingsBackend& store, FileDialogs& files)
    : session_(session), frame_(frame), boxes_(boxes), editor_(editor), commands_(commands), texts_(texts), store_(store),
      files_(files) {
  commands_.Register(CommandId::LoadLanguageFile, this, &SettingsFlow::LoadLanguageFromFile);
  commands_.Register(CommandId::UseBuiltInEnglish, this, &SettingsFlow::UseBuiltInEnglish);
}

void SettingsFlow::Own(SettingsOwner& owner) { owners_.push_back(&owner); }

void SettingsFlow::ApplyDefaults() {
  SettingsLoad defaults{SettingsRecord(session_.State().StartFolder), {}};
  defaults.defaultsOnly = true;
  for (SettingsOwner* owner : owners_) owner->LoadSettings(defaults);
}

void SettingsFlow::LoadSettings() {
  const SettingsLoad load = ReadSettingsRecord(store_, session_.State().StartFolder);
  // Defaults written over a store that was there would lose it for good.
  storeUnread_ = load.unreadable.has_value();
  if (storeUnread_) boxes_.Error(*load.unreadable + "\r" + kSettingsUnread);
  if (!load.messages.empty()) {
    std::string message;
    for (const auto& m : load.messages) message += (message.empty() ? "" : "\r") + m;
    boxes_.Error(message);
  }
  for (SettingsOwner* owner : owners_) owner->LoadSettings(load);
  // Values no feature holds (the language) are written back as read.
  record_ = load.record;
}

void SettingsFlow::SaveSettings() {
  if (storeUnread_) return;
  for (const SettingsOwner* owner : owners_) owner->SaveSettings(record_);
  // A failed write is told, once until a write succeeds again: the settings
  // are written after every command. The notes are saved already, so the
  // program still ends rather than keep the user from closing it.
  const auto failed = WriteSettingsRecord(record_, store_);
  if (failed && !writeFailureTold_) boxes_.Error(*failed + "\r" + kSettingsUnsaved);
  writeFailureTold_ = failed.has_value();
}

void SettingsFlow::LoadLanguage() {
  const std::string name = record_.Text(SettingId::Language);
  FileSystem& fs = session_.Files().Files();
  if (FollowsDesktop(name)) {
    const auto file = DesktopLanguageFile(fs, places_);
    ApplyLanguage(file ? std::string_view(file->bytes) : std::string_view(), file ? file->code : std::string());
    return;
  }
  // A chosen file: "none" (Build in English) names none.
  if (name == kBuiltInEnglishName) {
    ApplyLanguage({}, {});
    return;
  }
  const std::string path = StoredLanguagePath(fs, session_.State().StartFolder, places_, name);
  try {
    if (path.empty()) throw FileError::Because(FileError::Kind::Open, name, "No such file in " + PlacesLooked());
    const LanguageFile file = ReadLanguageFile(fs, path);
    ApplyLanguage(file.bytes, file.code);
  } catch (const FileError& err) {
    // The texts stay English, and the user knows why.
    boxes_.Error(std::string(err.what()) + "\r" + kChosenLanguageMissing);
    ApplyLanguage({}, {});
  }
}

std::string SettingsFlow::PlacesLooked() const {
  std::string out = session_.State().StartFolder;
  for (const auto& f : places_.folders) out += (out.empty() ? "" : ", ") + f;
  return out;
}

void SettingsFlow::ApplyLanguage(std::string_view bytes, const std::string& code) {
  kelp::LoadLanguage(texts_, bytes);
  for (const auto& t : EntryTexts(texts_)) {
    if (t.use == TextUse::Caption) commands_.SetCaption(t.entry, std::string(t.text));
    else commands_.SetHint(t.entry, std::string(t.text));
  }
  frame_.SetToolkitLanguage(code);
}

void SettingsFlow::LoadLanguageFromFile() {
  // The installed files first; a file from anywhere else may be picked.
  FileSystem& fs = session_.Files().Files();
  std::string folder = session_.State().StartFolder;
  for (const auto& f : places_.folders)
    if (!fs.List(f).empty()) {
      folder = f;
      break;
    }
  const auto path = files_.OpenFile(folder, {{std::string(kLanguageFilePattern), std::string(kLanguageFilePattern)}});
  fs.ChangeDir(session_.State().WorkingDir);
  if (!path) return;
  try {
    // Read before anything changes: a file that cannot be used is told and
    // leaves the language as it was.
    const LanguageFile file = ReadLanguageFile(fs, *path);
    record_.SetText(SettingId::Language, LanguageNameToStore(fs, session_.State().StartFolder, places_, *path));
    ApplyLanguage(file.bytes, file.code);
  } catch (const FileError& err) {
    session_.ReportFailure(err);
  }
}

void SettingsFlow::UseBuiltInEnglish() {
  record_.SetText(SettingId::Language, std::string(kBuiltInEnglishName));
  boxes_.Info(std::string(kRestartForEnglishMessage));
}

}  // namespace kelp
