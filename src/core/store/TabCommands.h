#pragma once
// The commands that change the tab list of the shown category, as dialogs
// over the notebook transactions: add, rename, delete, move left and right,
// duplicate, move to another category, and the lock of the tab positions.
#include "settings/SettingsOwner.h"
#include "store/TabAdder.h"
#include <optional>
#include <string>

#include "ports/ListDialogs.h"
#include "store/NotebookTransactions.h"

namespace kelp {

class Dialogs;

class Commands;
class Language;
class Session;

class TabCommands : public CategoryChooserController, public SettingsOwner, public TabAdder {
 public:
  // Its settings (SettingsOwner).
  void LoadSettings(const SettingsLoad& load) override;
  void SaveSettings(SettingsRecord& record) const override;
  TabCommands(Session& session, Dialogs& boxes, NotebookTransactions& notebook, Commands& commands, const Language& texts,
              CategoryChooserView& chooser);

  // Prompts for a name, appends a tab and shows it; false on Cancel.
  bool AddTab(const std::string& defaultName) override;
  void DeleteCurrentTab();
  // Exchanges the shown tab a with its neighbour b, with their note files.
  void SwapTabs(int a, int b);
  // Moves the shown tab with its note to the end of category target.
  void MoveTabToCategory(int target);

  void AddNewTab();
  void RenameCurrentTab();
  void ConfirmDeleteCurrentTab();
  void MoveLeft();
  void MoveRight();
  void DuplicateCurrentTab();
  void ChooseCategoryToMoveTo();
  void ToggleTabLock();
  // OK of the category chooser.
  bool OnOkPressed() override;

  // The move commands follow the shown position; the lock disables them
  // with the add, rename and delete entries it names.
  void UpdateMoveCommands();

 private:
  // The only tab of a category stays: asks for its name; nullopt keeps it.
  std::optional<std::string> AskFirstTabName(const std::string& name);

  Session& session_;
  Dialogs& boxes_;
  Commands& commands_;
  const Language& texts_;
  CategoryChooserView& chooser_;
  NotebookTransactions& notebook_;
};

}  // namespace kelp
