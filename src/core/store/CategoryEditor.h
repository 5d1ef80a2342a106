#pragma once
// The category list editor (TEditForm): Add and Rename change a working copy
// of the category list; Delete also deletes the category's files at once and
// renumbers the files of every later category; Close makes the copy the
// category list.
#include <optional>
#include <string>
#include <vector>

#include "ports/ListDialogs.h"

namespace kelp {

class TForm1;

class CategoryEditor : public ListEditorController {
 public:
  explicit CategoryEditor(TForm1& form) : form_(form) {}
  // Binds the command that opens the editor.
  void RegisterCommands();

  void EditCategories1Click();

  // The editor's buttons. A failure is reported here and the editor stays open.
  void AddTabNameClick() override;
  void EditTabNameClick() override;
  void DeleteTabNameClick() override;
  bool CloseChangesClick() override;

  // Deletes the files of category d, renumbers those of the later ones and
  // removes entry d from the working copy. On a failure every renamed file is
  // put back and the entry stays.
  void DeleteCategoryFiles(int d);
  // The working copy becomes the category list, which is written and shown.
  void CommitListEditor();

  const std::vector<std::string>& WorkingCopy() const { return copy_; }

 private:
  // The selected entry of the working copy; without one the user is told
  // to select a category first.
  std::optional<int> SelectedEntry();
  TForm1& form_;
  std::vector<std::string> copy_;
};

}  // namespace kelp
