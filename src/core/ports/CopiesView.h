#pragma once
// The window's side of Help > "Conflict Copies...": a list to choose from,
// and a copy's text shown beside the main window.
#include <optional>
#include <string>
#include <vector>

namespace kelp {

class CopiesView {
 public:
  virtual ~CopiesView() = default;
  // A modal list, one line per copy (bytes, shown as plain text): the index
  // of the one chosen to open, nullopt when closed.
  virtual std::optional<int> Choose(const std::string& title, const std::vector<std::string>& rows) = 0;
  // A read-only window beside the main window, not modal, with the text
  // (bytes, CR LF line breaks) of a copy.
  virtual void ShowBeside(const std::string& title, const std::string& text) = 0;
};

}  // namespace kelp
