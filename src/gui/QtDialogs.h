#pragma once
#include "ports/Ports.h"

class QWidget;

namespace kelp::gui {

// The modal boxes of the main window.
class QtDialogs : public Dialogs {
 public:
  explicit QtDialogs(QWidget* parent) : parent_(parent) {}
  std::optional<std::string> Prompt(const std::string& title, const std::string& label,
                                    const std::string& text) override;
  void Info(const std::string& message) override;
  bool Confirm(const std::string& message) override;
  void Error(const std::string& message) override;

 private:
  QWidget* parent_;
};

}  // namespace kelp::gui
