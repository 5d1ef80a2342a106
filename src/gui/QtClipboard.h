#pragma once
#include "ports/Clipboard.h"

namespace kelp::gui {

// The desktop clipboard, plain text, carried as the notes' bytes.
class QtClipboard : public Clipboard {
 public:
  std::string Text() const override;
  void SetText(const std::string& text) override;
};

}  // namespace kelp::gui
