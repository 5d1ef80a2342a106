#pragma once
#include "ports/TabDialogs.h"

class QWidget;

namespace kelp::gui {

// The category chooser and the category list editor, as Qt dialogs.
class QtTabDialogs : public CategoryChooserView, public ListEditorView {
 public:
  explicit QtTabDialogs(QWidget* parent) : parent_(parent) {}

 private:
  QWidget* parent_;
};

// The desktop's trash.
class QtTrash : public Trash {};

}  // namespace kelp::gui
