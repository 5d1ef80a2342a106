#pragma once
// The two list dialogs of the tab and category commands. The dialogs decide
// nothing: they show a list, report the selection and forward their buttons
// to a controller in the core.
#include <optional>
#include <string>
#include <vector>

namespace kelp {

// The core side of the category chooser.
class CategoryChooserController {
 public:
  virtual ~CategoryChooserController() = default;
  // OK was pressed; true closes the chooser, false keeps it open.
  virtual bool OnOkPressed() = 0;
};

// TFormCategories: choose a category to move a tab to.
class CategoryChooserView {
 public:
  virtual ~CategoryChooserView() = default;
  // Shows the chooser modally with nothing selected and returns when it has
  // closed: through OK when the controller agrees, or through Cancel.
  virtual void ShowModal(const std::string& title, const std::vector<std::string>& categories,
                         CategoryChooserController& controller) = 0;
  // The selected entry while the chooser is shown; nullopt when none is.
  virtual std::optional<int> SelectedIndex() const = 0;
};

// The core side of the list editor.
class ListEditorController {
 public:
  virtual ~ListEditorController() = default;
  virtual void OnAddPressed() = 0;
  virtual void OnRenamePressed() = 0;
  virtual void OnDeletePressed() = 0;
  // Close was pressed; true closes the editor, false keeps it open.
  virtual bool OnClosePressed() = 0;
};

struct ListEditorCaptions {
  std::string title;
  std::string add;     // AddTabName
  std::string remove;  // DeleteTabName
  std::string rename;  // EditTabName
  std::string close;   // CloseChanges
};

// TEditForm: the category list editor. It has no close box and no Cancel:
// the only way out is Close, when the controller agrees.
class ListEditorView {
 public:
  virtual ~ListEditorView() = default;
  // Shows the editor modally with nothing selected; returns when it has closed.
  virtual void ShowModal(const ListEditorCaptions& captions, const std::vector<std::string>& items,
                         ListEditorController& controller) = 0;
  // Shows the list anew while the editor is open, with `selected` selected.
  virtual void SetItems(const std::vector<std::string>& items, std::optional<int> selected) = 0;
  // The selected entry while the editor is shown; nullopt when none is.
  virtual std::optional<int> SelectedIndex() const = 0;
};


}  // namespace kelp
