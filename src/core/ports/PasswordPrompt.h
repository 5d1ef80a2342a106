#pragma once
// A prompt whose typed characters are hidden, for the note cipher's password.
// The Qt side: a QInputDialog (or QLineEdit) in QLineEdit::Password echo mode,
// title and label as plain text, the starting value put in the field.
#include <optional>
#include <string>

namespace kelp {

class PasswordPrompt {
 public:
  virtual ~PasswordPrompt() = default;
  // OK with the text (bytes, one line, at most 255 characters) or nullopt on
  // Cancel. text is the starting value, hidden like the typed characters.
  // An empty answer may come back; the caller asks again.
  virtual std::optional<std::string> AskPassword(const std::string& title, const std::string& label,
                                                 const std::string& text) = 0;
};

}  // namespace kelp
