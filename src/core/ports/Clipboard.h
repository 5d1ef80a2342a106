#pragma once
// The desktop's clipboard, plain text only. Text is bytes as the notes
// hold them.
#include <string>

namespace kelp {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Empty when the clipboard holds no text.
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
};

}  // namespace kelp
