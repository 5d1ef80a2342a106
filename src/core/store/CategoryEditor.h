#pragma once
// The category list editor: Add and Rename change a working copy of the
// category list; Delete also deletes the category's files at once and
// renumbers the files of every later category; Close makes the copy the
// category list.
#include <optional>
#include <string>
#include <vector>

#include "ports/ListDialogs.h"
#include "store/NotebookTransactions.h"

namespace kelp {

class Dialogs;

class Commands;
class Language;
class Session;

class CategoryEditor : public ListEditorController {
 public:
  CategoryEditor(Session& session, Dialogs& boxes, NotebookTransactions& notebook, Commands& commands, const Language& texts,
                 ListEditorView& view);

  // Opens the editor on the category list.
  void EditCategories();

  // The editor's buttons. A failure is reported here and the editor stays open.
  void OnAddPressed() override;
  void OnRenamePressed() override;
  void OnDeletePressed() override;
  bool OnClosePressed() override;

  // Deletes the files of category d, renumbers those of the later ones and
  // removes entry d from the working copy. On a failure every renamed file is
  // put back and the entry stays.
  void DeleteCategory(int d);
  // The working copy becomes the category list, which is written and shown.
  void CommitListEditor();

  const std::vector<std::string>& WorkingCopy() const { return copy_; }

 private:
  // The selected entry of the working copy; without one the user is told
  // to select a category first.
  std::optional<int> SelectedEntry();

  Session& session_;
  Dialogs& boxes_;
  const Language& texts_;
  ListEditorView& view_;
  NotebookTransactions& notebook_;
  std::vector<std::string> copy_;
  // The category list as the file says while the editor is open.
  std::vector<std::string> onDisk_;
};

}  // namespace kelp
