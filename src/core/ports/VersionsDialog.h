#pragma once
// Earlier Versions: the list of a note's kept versions with a preview of the
// one selected. The dialog decides nothing: it shows rows and says which
// one the user chose to restore.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelp {

struct VersionRow {
  std::string when;   // "2024-12-21 09:05:07"
  std::string size;   // "1.2 KB"
  std::string whose;  // empty for the shown note; else the deleted note's tab
};

struct VersionsDialogTexts {
  std::string title, restore, cancel, empty;  // empty: the preview of a version with no text
};

class VersionsDialog {
 public:
  virtual ~VersionsDialog() = default;
  // Shows `rows` (newest first) modally; `preview(i)` is row i's text as
  // bytes, asked for when it is selected. The row to restore, or nullopt.
  virtual std::optional<int> ChooseVersion(const VersionsDialogTexts& texts, const std::vector<VersionRow>& rows,
                                           const std::function<std::string(int)>& preview) = 0;
};

}  // namespace kelp
