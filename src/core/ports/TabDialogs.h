#pragma once
// The two list dialogs of the tab and category commands, and the desktop's
// trash for removed note files.
namespace kelp {

// TFormCategories: choose a category to move a tab to.
class CategoryChooserView {
 public:
  virtual ~CategoryChooserView() = default;
};

// TEditForm: the category list editor.
class ListEditorView {
 public:
  virtual ~ListEditorView() = default;
};

// Where deleted note files go, when the desktop has a trash.
class Trash {
 public:
  virtual ~Trash() = default;
};

}  // namespace kelp
