#pragma once
// The commands that change the tab list of the shown category: every note
// file follows its tab. A command whose file step fails puts back the steps
// done before it, so the notebook is as it was and no note is lost.
#include <memory>
#include <string>
#include <vector>

#include "ports/ListDialogs.h"

namespace kelp {

class TForm1;
class FileSteps;
class CategoryEditor;

// The temporary names of a swap and of a move to another category.
inline constexpr const char* kSwapTemp = "27121968.987";
inline constexpr const char* kMoveTemp = "98786726.945";

class TabOperations : public CategoryChooserController {
 public:
  explicit TabOperations(TForm1& form);
  ~TabOperations() override;
  // Binds the tab commands and the category editor to the command map.
  void RegisterCommands();

  // Prompts for a name, appends a tab and shows it; false on Cancel.
  bool AddTab(const std::string& defaultName);
  void DeleteCurrentTab();
  // Exchanges the shown tab a with its neighbour b, with their note files.
  void SwapTabs(int a, int b);
  // Moves the shown tab with its note to the end of category target.
  void MoveTabToCategory(int target);

  // Handlers of the tab commands.
  void AddNewTabClick();
  void RenameTheCurrentTabClick();
  void DeleteTheCurrentTabClick();
  void Moveleft1Click();
  void Moveright1Click();
  void DuplicateNote1Click();
  void MoveToCategorie1Click();
  // OK of the category chooser.
  bool OKClick() override;

  CategoryEditor& Categories() { return *categories_; }

 private:
  // The shown position names a tab of the list.
  bool HasShownTab() const;
  // Removes the note file of tab `tab` of the shown category, renumbers the
  // files above it and removes the entry from `tabs`.
  void DeleteTabFiles(FileSteps& steps, int tab, std::vector<std::string>& tabs);
  // Shows a tab list of category `category` as the upper strip.
  void ShowTabList(int category, std::vector<std::string> tabs);
  // LoadNote once the files have changed: a failure is reported here, and
  // the editor is emptied so that no save can put the old text elsewhere.
  void ShowNote();
  // Empties the shown note, text or grid, and marks it for saving.
  void EmptyShownNote();
  void TellStrayKept(const std::string& name, const std::string& keptAs);

  TForm1& form_;
  std::unique_ptr<CategoryEditor> categories_;
};

}  // namespace kelp
