#pragma once
// Help > "Conflict Copies...": the list of copies, and a copy shown
// read-only in a window of its own beside the main window.
#include <QObject>
#include <QPointer>

#include "ports/CopiesView.h"

class QWidget;

namespace kelp::gui {

class QtCopiesView : public CopiesView {
 public:
  explicit QtCopiesView(QWidget* window) : window_(window) {}
  std::optional<int> Choose(const std::string& title, const std::vector<std::string>& rows) override;
  void ShowBeside(const std::string& title, const std::string& text) override;

 private:
  QWidget* window_;
};

}  // namespace kelp::gui
