#include "window/SettingsFlow.h"
#include "window/WorkingFolders.h"

#include "base/Commands.h"
#include "base/FileSystem.h"
#include "base/Session.h"
#include "ports/FileDialogs.h"
#include "ports/Ports.h"
#include "ports/SettingsBackend.h"
#include "settings/Texts.h"
#include "views/ImageNotes.h"
#include "views/Subtabs.h"
#include "views/TableNotes.h"
#include "window/WindowOptions.h"

namespace kelp {

namespace {

// The yes/no settings that are a command's check mark.
struct CheckSetting {
  SettingId setting;
  CommandId command;
};
constexpr CheckSetting kChecks[] = {
    {SettingId::WrapLines, CommandId::ToggleWrapLines},
    {SettingId::Multilinetabs, CommandId::ToggleMultiRowTabs},
    {SettingId::ShowGoodies, CommandId::ToggleVerticalBar},
    {SettingId::TableVLines, CommandId::ToggleVerticalLines},
    {SettingId::TableHLines, CommandId::ToggleHorizontalLines},
    {SettingId::ShowSubtabsOnNote, CommandId::ToggleSubtabsOnNotes},
    {SettingId::ShowSubtabsOnTable, CommandId::ToggleSubtabsOnTables},
    {SettingId::LockTabs, CommandId::ToggleTabLock},
    {SettingId::LockText, CommandId::ToggleTextLock},
    {SettingId::ShowMenu, CommandId::ToggleMenu},
    {SettingId::ShowToolbar, CommandId::ToggleToolbar},
    {SettingId::StayonTop, CommandId::ToggleStayOnTop},
    {SettingId::TBarHandPoint, CommandId::ToggleToolbarHandCursor},
    {SettingId::UpTabsHandPoint, CommandId::ToggleUpperTabsHandCursor},
    {SettingId::BotTabsHandPoint, CommandId::ToggleLowerTabsHandCursor},
    {SettingId::DblClkMail, CommandId::ToggleDoubleClickOpens},
    {SettingId::CoolTexture, CommandId::ToggleBarTexture},
    {SettingId::MinTray, CommandId::ToggleMinimizeToTray},
};

// The yes/no settings of a radio pair: yes checks the first, no the second.
struct RadioSetting {
  SettingId setting;
  CommandId yes, no;
};
constexpr RadioSetting kRadios[] = {
    {SettingId::SameColor, CommandId::UseOneColour, CommandId::UseRandomColours},
    {SettingId::LeftGoodies, CommandId::PutVerticalBarLeft, CommandId::PutVerticalBarRight},
};

constexpr const char* kChosenLanguageMissing =
    "The texts are in English until a language is chosen again (Options > Language).";

}  // namespace

SettingsFlow::SettingsFlow(Session& session, FrameView& frame, Dialogs& boxes, EditorView& editor, Commands& commands, Language& texts, SettingsBackend& store,
                           FileDialogs& files, Subtabs& subtabs, TableNotes& table, ImageNotes& images,
                           WindowOptions& options, WorkingFolders& folders)
    : session_(session), frame_(frame), boxes_(boxes), editor_(editor), commands_(commands), texts_(texts), store_(store), files_(files), subtabs_(subtabs),
      table_(table), images_(images), options_(options), folders_(folders) {
  commands_.Register(CommandId::LoadLanguageFile, this, &SettingsFlow::LoadLanguageFromFile);
  commands_.Register(CommandId::UseBuiltInEnglish, this, &SettingsFlow::UseBuiltInEnglish);
}

void SettingsFlow::LoadSettings() {
  SettingsLoad load = ReadSettingsRecord(store_, session_.State().StartFolder);
  record_ = std::move(load.record);
  if (!load.messages.empty()) {
    std::string message;
    for (const auto& m : load.messages) message += (message.empty() ? "" : "\r") + m;
    boxes_.Error(message);
  }
  // What the store does not hold keeps the state the modules started in,
  // which is the settings' defaults.
  auto has = [&load](SettingId id) { return load.Has(id); };
  for (const auto& c : kChecks)
    if (has(c.setting)) commands_.SetChecked(c.command, record_.YesNo(c.setting));
  if (has(SettingId::ShowGoodies)) commands_.SetVisible(MenuId::VerticalBar, record_.YesNo(SettingId::ShowGoodies));
  // The window where it was. A first start keeps the size the window was
  // made with: the old default of 530 by 350 is small on today's screens.
  if (has(SettingId::FormWidth) || has(SettingId::FormHeight) || has(SettingId::FormLeft) || has(SettingId::FormTop))
    frame_.SetPlace({record_.Integer(SettingId::FormLeft), record_.Integer(SettingId::FormTop),
                             record_.Integer(SettingId::FormWidth), record_.Integer(SettingId::FormHeight),
                             record_.YesNo(SettingId::WindowMin), record_.YesNo(SettingId::WindowMax)});
  for (const auto& r : kRadios) {
    if (!has(r.setting)) continue;
    commands_.SetChecked(r.yes, record_.YesNo(r.setting));
    commands_.SetChecked(r.no, !record_.YesNo(r.setting));
  }
  // The font as stored; without one the desktop's stays.
  if (has(SettingId::FontName) || has(SettingId::FontSize) || has(SettingId::FontColor)) {
    FontSpec font = options_.Font();
    if (has(SettingId::FontName)) font.name = record_.Text(SettingId::FontName);
    if (has(SettingId::FontSize)) font.points = record_.Integer(SettingId::FontSize);
    if (has(SettingId::FontColor)) font.colour = static_cast<std::uint32_t>(record_.Colour(SettingId::FontColor));
    options_.SetFont(font);
  }
  if (has(SettingId::Color)) options_.SetCommonColour(static_cast<std::uint32_t>(record_.Colour(SettingId::Color)));
  table_.ApplyGridLines();
  const auto& st = session_.State();
  session_.SetLastUsed(has(SettingId::LastUsedCategory) ? record_.Integer(SettingId::LastUsedCategory) : st.LastUsedCategory,
                       has(SettingId::LastUsedTab) ? record_.Integer(SettingId::LastUsedTab) : st.LastUsedTab);
  if (has(SettingId::ImageBackColor))
    images_.SetBackColour(static_cast<std::uint32_t>(record_.Colour(SettingId::ImageBackColor)));
  // The notebook opens there, or in the start folder when it cannot.
  if (has(SettingId::WorkingDir)) session_.SetWorkingDir(WithTrailingSlash(record_.Text(SettingId::WorkingDir)));
  // As they were written: a folder is compared by its exact path.
  folders_.SetPrevious({record_.Text(SettingId::LastWorkingDir1), record_.Text(SettingId::LastWorkingDir2),
                        record_.Text(SettingId::LastWorkingDir3)});
  if (has(SettingId::CharactersOnSubtabs))
    subtabs_.SetCharactersOnSubtabs(record_.Integer(SettingId::CharactersOnSubtabs));
}

void SettingsFlow::SaveSettings() {
  const auto& st = session_.State();
  for (const auto& c : kChecks) record_.SetYesNo(c.setting, commands_.IsChecked(c.command));
  record_.SetYesNo(SettingId::ShowGoodies, commands_.IsVisible(MenuId::VerticalBar));
  const WindowPlace place = frame_.Place();
  record_.SetInteger(SettingId::FormLeft, place.left);
  record_.SetInteger(SettingId::FormTop, place.top);
  record_.SetInteger(SettingId::FormWidth, place.width);
  record_.SetInteger(SettingId::FormHeight, place.height);
  record_.SetYesNo(SettingId::WindowMin, place.minimized);
  record_.SetYesNo(SettingId::WindowMax, place.maximized);
  for (const auto& r : kRadios) record_.SetYesNo(r.setting, commands_.IsChecked(r.yes));
  const FontSpec font = options_.Font();
  record_.SetText(SettingId::FontName, font.name);
  record_.SetInteger(SettingId::FontSize, font.points);
  record_.SetColour(SettingId::FontColor, static_cast<int32_t>(font.colour));
  record_.SetColour(SettingId::Color, static_cast<int32_t>(options_.CommonColour()));
  record_.SetInteger(SettingId::LastUsedCategory, st.LastUsedCategory);
  record_.SetInteger(SettingId::LastUsedTab, st.LastUsedTab);
  record_.SetColour(SettingId::ImageBackColor, static_cast<int32_t>(images_.BackColour()));
  if (!st.WorkingDir.empty()) record_.SetText(SettingId::WorkingDir, st.WorkingDir);
  record_.SetText(SettingId::LastWorkingDir1, folders_.Previous()[0]);
  record_.SetText(SettingId::LastWorkingDir2, folders_.Previous()[1]);
  record_.SetText(SettingId::LastWorkingDir3, folders_.Previous()[2]);
  record_.SetInteger(SettingId::CharactersOnSubtabs, subtabs_.CharactersOnSubtabs());
  // A failed write is told; the notes are saved already, so the program
  // still ends rather than keep the user from closing it.
  if (auto failed = WriteSettingsRecord(record_, store_)) boxes_.Error(*failed);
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
