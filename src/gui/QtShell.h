#pragma once
#include "ports/Shell.h"

namespace kelp::gui {

// The desktop's default handler for a link (xdg-open behind Qt).
class QtShell : public Shell {
 public:
  void OpenUrl(const std::string& url) override;
  bool OpenNotebookWindow(const std::string& folder) override;
};

}  // namespace kelp::gui
