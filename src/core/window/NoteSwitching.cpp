/*
 * Turns commands, clicks and the program's start and end into calls on the session, which holds
 * the shown position and the lists. LoadSettings belongs before OpenNotebook, which hands the
 * loaded lock check to the session, and EnterStartFolder settles the folder to start in. End saves
 * the note, remembers the position and emits `ending`, in that order. The click handlers report a
 * FileError themselves, while the switching commands let it pass to their caller.
 */
#include "window/NoteSwitching.h"

#include "store/NotebookTransactions.h"

#include "base/Session.h"
#include "ports/Ports.h"
#include "settings/Texts.h"
#include "text/Integer.h"
#include "base/Commands.h"

namespace kelp {

namespace {
// Loading and saving both go through this table, so a pair added here is covered in both
// directions.
constexpr CheckSetting kChecks[] = {{SettingId::LockText, CommandId::ToggleTextLock}};
}  // namespace

void NoteSwitching::LoadSettings(const SettingsLoad& load) {
  LoadChecks(kChecks, load, commands_);
  const auto& st = session_.State();
  // The two values are decided separately: one that the load does not take keeps what the session
  // already has.
  session_.SetLastUsed(load.Takes(SettingId::LastUsedCategory) ? load.record.Integer(SettingId::LastUsedCategory)
                                                               : st.LastUsedCategory,
                       load.Takes(SettingId::LastUsedTab) ? load.record.Integer(SettingId::LastUsedTab) : st.LastUsedTab);
}

void NoteSwitching::SaveSettings(SettingsRecord& record) const {
  SaveChecks(kChecks, record, commands_);
  // The shown position: at the end it is the last used one, and a write
  // in the middle of a session keeps where the user is.
  record.SetInteger(SettingId::LastUsedCategory, session_.State().CurrentCategory);
  record.SetInteger(SettingId::LastUsedTab, session_.State().CurrentTab);
}

NoteSwitching::NoteSwitching(Session& session, Dialogs& boxes, NotebookTransactions& notebook, Commands& commands,
                             const Language& texts, FrameView& frame)
    : session_(session), boxes_(boxes), notebook_(notebook), commands_(commands), texts_(texts), frame_(frame) {
  struct Binding { CommandId id; void (NoteSwitching::*fn)(); };
  static constexpr Binding kBindings[] = {
      {CommandId::Save, &NoteSwitching::Save},
      {CommandId::Exit, &NoteSwitching::Exit},
      {CommandId::ShowNextTab, &NoteSwitching::ShowNextTab},
      {CommandId::ShowPreviousTab, &NoteSwitching::ShowPreviousTab},
      {CommandId::ShowNextCategory, &NoteSwitching::ShowNextCategory},
      {CommandId::ShowPreviousCategory, &NoteSwitching::ShowPreviousCategory},
      {CommandId::ToggleTextLock, &NoteSwitching::ToggleTextLock},
      {CommandId::SetTabSize, &NoteSwitching::AskTabWidth},
      {CommandId::ShowHelp, &NoteSwitching::ShowHelp},
      {CommandId::ShowAbout, &NoteSwitching::ShowAbout},
  };
  for (const auto& b : kBindings) commands_.Register(b.id, this, b.fn);
}

// ---------------------------------------------------------------- start and end

std::string UserNotebookFolder(const char* home) {
  // Only an absolute path counts as a home: "/home/u" gives "/home/u/Kelpmark", while null, "" or
  // "u" give an empty string, which EnterStartFolder treats as no fallback.
  if (!home || home[0] != '/') return {};
  return WithTrailingSlash(home) + "Kelpmark";
}

bool NoteSwitching::EnterStartFolder(const std::string& currentDir, const std::string& fallbackDir) {
  FileSystem& fs = session_.Files().Files();
  std::string start = currentDir;
  if (start.empty() || !fs.ChangeDir(start)) {
    const std::string shown = start.empty() ? std::string("The folder Kelpmark was started in") : start;
    // The fallback is made before it is entered, and a failure of either step ends the start.
    if (fallbackDir.empty() || !fs.MakeDir(fallbackDir) || !fs.ChangeDir(fallbackDir)) {
      boxes_.Error(shown + " cannot be found or entered, and there is no notebook folder of your own to open instead.");
      return false;
    }
    boxes_.Info(shown + " cannot be found or entered." + "\r" + "Opening " + fallbackDir + " instead.");
    start = fallbackDir;
  }
  // Reached only after one of the two folders has been entered, so the session is not given a
  // folder that ChangeDir refused.
  session_.SetStartFolder(WithTrailingSlash(start));
  return true;
}

void NoteSwitching::OpenNotebook() {
  // Set before the folder is opened, so the lock is already in place when the first note is shown.
  session_.SetTextLocked(commands_.IsChecked(CommandId::ToggleTextLock));
  try {
    session_.OpenWorkingFolder();
  } catch (const FileError& err) {
    session_.ReportFailure(err);
  }
}

bool NoteSwitching::End(bool canAsk) {
  try {
    session_.SaveNote();
  } catch (const FileError& err) {
    if (!saveFailed_) {
      session_.ReportFailure(err);
      return false;
    }
    // True from the handler means the ending goes on although the note was not saved. On false
    // neither the position nor `ending` is touched, and the session continues.
    if (!saveFailed_(err, canAsk)) return false;
  }
  session_.RememberPosition();
  ending.Emit();
  return true;
}

void NoteSwitching::Exit() {
  if (End()) frame_.Quit();
}

void NoteSwitching::Save() { session_.SaveNote(); }

// ---------------------------------------------------------------- switching

void NoteSwitching::OnTabClicked(int index) {
  try {
    session_.ShowPosition(session_.State().CurrentCategory, index, false);
  } catch (const FileError& err) {
    session_.ReportFailure(err);
  }
}

void NoteSwitching::OnCategoryChosen(int index) {
  try {
    session_.ShowPosition(index, 0, true);
  } catch (const FileError& err) {
    session_.ReportFailure(err);
  }
}

void NoteSwitching::ShowNextTab() {
  const auto& st = session_.State();
  // There is no wrapping round: with 3 tabs and tab 2 shown, 3 >= 3 returns without a switch.
  if (st.CurrentTab + 1 >= static_cast<int>(session_.TabList().size())) return;
  session_.ShowPosition(st.CurrentCategory, st.CurrentTab + 1, false);
}

void NoteSwitching::ShowPreviousTab() {
  const auto& st = session_.State();
  if (st.CurrentTab - 1 < 0) return;
  session_.ShowPosition(st.CurrentCategory, st.CurrentTab - 1, false);
}

void NoteSwitching::ShowNextCategory() {
  const auto& st = session_.State();
  if (st.CurrentCategory + 1 >= static_cast<int>(session_.CategoryList().size())) return;
  session_.ShowPosition(st.CurrentCategory + 1, 0, true);
}

void NoteSwitching::ShowPreviousCategory() {
  const auto& st = session_.State();
  if (st.CurrentCategory - 1 < 0) return;
  // Going back also lands on the first tab, not on the one last shown in that category.
  session_.ShowPosition(st.CurrentCategory - 1, 0, true);
}

void NoteSwitching::OnTabStripPressed(MouseButton button, int x, int y, int windowLeft, int windowTop) {
  if (button != MouseButton::Right) return;
  frame_.ShowPopup(MenuId::TabPopup, x + windowLeft + 10, y + windowTop);
}

// ---------------------------------------------------------------- options

void NoteSwitching::ToggleTextLock() {
  session_.SetTextLocked(commands_.Toggle(CommandId::ToggleTextLock));
}

void NoteSwitching::AskTabWidth() {
  auto text = boxes_.Prompt(texts_.Text(TextId::Dialogs_SizeOfTabs), texts_.Text(TextId::Dialogs_SizeMes),
                                      std::to_string(session_.CategoryTabWidth()));
  if (!text) return;
  const int n = TextToInt(*text, 0);
  // 0 is let through because it removes the width; a number outside 0 to 200 is dropped without a
  // message.
  if (n >= 0 && n <= 200) SetCategoryTabWidth(n);
}

void NoteSwitching::SetCategoryTabWidth(int pixels) {
  const int c = session_.State().CurrentCategory;
  if (c < 0 || c >= static_cast<int>(session_.CategoryList().size())) return;
  // The change is made on a copy, so the session's own list stays as it is until the write has
  // succeeded.
  std::vector<std::string> updated = session_.CategoryList();
  std::string& name = updated[static_cast<size_t>(c)];
  const auto p = name.find('%');
  // Cuts from the first "%" on before the new width is added, so widths do not pile up: "Work%80"
  // with 120 becomes "Work%120", and with 0 just "Work".
  if (p != std::string::npos) name.resize(p);
  if (pixels > 0) name += "%" + std::to_string(pixels);
  // Written first: a failed write leaves the name as it was.
  notebook_.WriteCategoryList(updated);
  session_.ShowCategories(std::move(updated));
}

void NoteSwitching::ShowHelp() { frame_.ShowHelp(1); }

void NoteSwitching::ShowAbout() { frame_.ShowAbout(); }

}  // namespace kelp
