/*
 * Runs the tab commands of the main window: each asks the user what it needs, saves the shown note
 * where the change depends on it, has NotebookTransactions change the files and hands the returned
 * TabsChange to Session::Apply. The session holds the current category, tab and list, so nothing
 * is kept here between commands. Moving to another category takes two stages, the chooser calling
 * back into OnOkPressed. A FileError passes on to whoever ran the command, except in OnOkPressed,
 * which reports it.
 */
#include "store/TabCommands.h"

#include <algorithm>

#include "base/Session.h"
#include "ports/Ports.h"
#include "settings/Texts.h"
#include "base/Commands.h"

namespace kelp {

namespace {
// Ties the saved setting to the check mark of its command; loading and saving both walk this
// table, so a further checked command needs only a row here.
constexpr CheckSetting kChecks[] = {{SettingId::LockTabs, CommandId::ToggleTabLock}};
}  // namespace

void TabCommands::LoadSettings(const SettingsLoad& load) { LoadChecks(kChecks, load, commands_); }

void TabCommands::SaveSettings(SettingsRecord& record) const { SaveChecks(kChecks, record, commands_); }

TabCommands::TabCommands(Session& session, Dialogs& boxes, NotebookTransactions& notebook, Commands& commands, const Language& texts,
                         CategoryChooserView& chooser)
    : session_(session), boxes_(boxes), commands_(commands), texts_(texts), chooser_(chooser), notebook_(notebook) {
  // The registrations and the two connections below keep a pointer to this object, so it must
  // outlive their use by the commands and the session.
  commands_.Register(CommandId::AddTab, this, &TabCommands::AddNewTab);
  commands_.Register(CommandId::RenameTab, this, &TabCommands::RenameCurrentTab);
  commands_.Register(CommandId::DeleteTab, this, &TabCommands::ConfirmDeleteCurrentTab);
  commands_.Register(CommandId::MoveTabLeft, this, &TabCommands::MoveLeft);
  commands_.Register(CommandId::MoveTabRight, this, &TabCommands::MoveRight);
  commands_.Register(CommandId::DuplicateTab, this, &TabCommands::DuplicateCurrentTab);
  commands_.Register(CommandId::MoveTabToCategory, this, &TabCommands::ChooseCategoryToMoveTo);
  commands_.Register(CommandId::ToggleTabLock, this, &TabCommands::ToggleTabLock);
  session_.noteShown.Connect(ShowPhase::LayOut, [this] { UpdateMoveCommands(); });
  session_.tabsChanged.Connect([this] { UpdateMoveCommands(); });
}

void TabCommands::UpdateMoveCommands() {
  // With three tabs, tab 0 can move only right and tab 2 only left. The size is cast before 1 is
  // subtracted, so an empty list gives -1 instead of wrapping round.
  const int t = session_.State().CurrentTab;
  commands_.SetEnabled(CommandId::MoveTabLeft, t > 0);
  commands_.SetEnabled(CommandId::MoveTabRight, t < static_cast<int>(session_.TabList().size()) - 1);
}

void TabCommands::ToggleTabLock() {
  commands_.Toggle(CommandId::ToggleTabLock);
  UpdateMoveCommands();
}

// Cancel returns no name, and both callers take that as keeping the old name, not as calling off
// the delete or the move.
std::optional<std::string> TabCommands::AskFirstTabName(const std::string& name) {
  // These two texts are fixed, not from the language file.
  return boxes_.Prompt("Enter the name of the first Tab ",
                                 "(You must have at least one Tab in every category)", name);
}

// ---------------------------------------------------------------- add, rename

bool TabCommands::AddTab(const std::string& defaultName) {
  auto name = boxes_.Prompt(texts_.Text(TextId::Dialogs_AddNewTab), texts_.Text(TextId::Dialogs_NameOfTab),
                                      defaultName);
  // Cancel leaves before anything is saved or changed.
  if (!name) return false;
  // The editor's text belongs to the tab still shown, so it is written before Apply brings up the
  // new one.
  session_.SaveNote();
  const int c = session_.State().CurrentCategory;
  session_.Apply(notebook_.AddTab(c, session_.TabList(), *name));
  return true;
}

// With three tabs the name offered is "tab4". It is not compared with the existing names, so after
// deletions it may repeat one.
void TabCommands::AddNewTab() { AddTab("tab" + std::to_string(session_.TabList().size() + 1)); }

void TabCommands::RenameCurrentTab() {
  // Without a shown tab there is no name to offer and no valid index to rename.
  if (!session_.HasShownTab()) return;
  auto name = boxes_.Prompt(texts_.Text(TextId::Dialogs_RenTab), texts_.Text(TextId::Dialogs_NewName),
                                      session_.CurrentTabName());
  if (!name) return;
  const auto& st = session_.State();
  // The note is neither saved nor loaded: the view follows the name at the
  // next showing.
  session_.Apply(notebook_.RenameTab(st.CurrentCategory, session_.TabList(), st.CurrentTab, *name));
}

// ---------------------------------------------------------------- delete

void TabCommands::ConfirmDeleteCurrentTab() {
  if (!session_.HasShownTab()) return;
  const std::string message = texts_.Text(TextId::Dialogs_DelTab) + " <" + session_.CurrentTabName() + ">" + "\r" +
                              " " + texts_.Text(TextId::Dialogs_DelMes);
  if (boxes_.Confirm(message)) DeleteCurrentTab();
}

void TabCommands::DeleteCurrentTab() {
  if (!session_.HasShownTab()) return;
  const int c = session_.State().CurrentCategory;
  const int t = session_.State().CurrentTab;
  TabsChange change;
  try {
    // The last tab is emptied instead of removed, so a category keeps at least one. The name is
    // asked for as an argument, before the transaction begins.
    if (session_.TabList().size() == 1) {
      // The tab stays, with an empty note.
      change = notebook_.EmptyOnlyTab(c, session_.TabList(), AskFirstTabName(session_.TabList()[0]));
    } else {
      change = notebook_.DeleteTab(c, session_.TabList(), t);
    }
  } catch (const FileError&) {
    // The tab is still there; when its note file has gone to the trash
    // already, the editor's copy of the text is written back at the next save.
    if (!session_.Files().Exists(session_.CurrentNoteName())) session_.MarkModified();
    // Passed on so that the Apply below is skipped: the session keeps the list and the tab it had.
    throw;
  }
  // Outside the try block, so a failure while showing the result is not treated as a failed
  // delete.
  session_.Apply(std::move(change));
}

// ---------------------------------------------------------------- moves

void TabCommands::SwapTabs(int a, int b) {
  const int n = static_cast<int>(session_.TabList().size());
  // MoveLeft on tab 0 asks for -1 and MoveRight on the last tab asks for n; both end here without
  // a change, whatever state the commands are in.
  if (a < 0 || b < 0 || a >= n || b >= n || a == b) return;
  const int c = session_.State().CurrentCategory;
  // The editor keeps the moved note's text and its modified flag: it is
  // saved under the new index.
  session_.Apply(notebook_.SwapTabs(c, session_.TabList(), a, b));
}

void TabCommands::MoveLeft() { SwapTabs(session_.State().CurrentTab, session_.State().CurrentTab - 1); }

void TabCommands::MoveRight() { SwapTabs(session_.State().CurrentTab, session_.State().CurrentTab + 1); }

// ---------------------------------------------------------------- duplicate

void TabCommands::DuplicateCurrentTab() {
  if (!session_.HasShownTab()) return;
  // The transaction copies the note's file, not the editor's text, so unsaved typing has to be in
  // the file first. It comes before the prompt, so the note is saved even on Cancel.
  session_.SaveNote();
  auto name = boxes_.Prompt(texts_.Text(TextId::Dialogs_AddNewTab), texts_.Text(TextId::Dialogs_NameOfTab),
                                      session_.CurrentTabName());
  if (!name) return;
  const int c = session_.State().CurrentCategory;
  session_.Apply(notebook_.DuplicateTab(c, session_.TabList(), session_.State().CurrentTab, *name));
}

// ---------------------------------------------------------------- move to category

void TabCommands::ChooseCategoryToMoveTo() {
  if (!session_.HasShownTab()) return;
  session_.SaveNote();
  session_.RememberPosition();
  chooser_.ShowModal(texts_.Text(TextId::Dialogs_MoveToCategory), session_.CategoryList(), *this);
}

bool TabCommands::OnOkPressed() {
  // The index is used directly as the target, because the chooser was filled from this same
  // category list. The current category is a valid choice: the tab then goes to its end.
  auto selected = chooser_.SelectedIndex();
  if (!selected || *selected < 0 || *selected >= static_cast<int>(session_.CategoryList().size())) {
    // Fixed, not from the language file.
    boxes_.Info("Select a Category first");
    return false;
  }
  // The chooser runs its own loop: a failure is reported here, not thrown
  // through the dialog.
  try {
    MoveTabToCategory(*selected);
  } catch (const FileError& err) {
    session_.ReportFailure(err);
  }
  // Also after a reported failure; only a missing selection returns false.
  return true;
}

void TabCommands::MoveTabToCategory(int target) {
  if (!session_.HasShownTab()) return;
  // The note moves as a file, so it must hold the editor's text before the transaction takes it.
  session_.SaveNote();
  const auto& st = session_.State();
  std::optional<std::string> onlyTabName;
  // Asked only for a single tab: the moved tab takes the old name along, and the name given here
  // is for the empty one that stays behind.
  if (session_.TabList().size() == 1) onlyTabName = AskFirstTabName(session_.TabList()[0]);
  TabsChange change = notebook_.MoveTab(st.CurrentCategory, session_.TabList(), st.CurrentTab, target, onlyTabName);
  // Reached only when the move succeeded; a FileError leaves the last used tab as it was.
  session_.SetLastUsedTab(0);
  session_.Apply(std::move(change));
}

}  // namespace kelp
