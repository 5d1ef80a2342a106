#pragma once
// The desktop's open and save dialogs for files outside the notebook.
#include <optional>
#include <string>
#include <vector>

namespace kelp {

// A filter entry: the text shown and its patterns ("*.txt;*.bmp").
struct FileFilter {
  std::string text;
  std::string patterns;
};

struct SaveChoice {
  std::string path;
  int filter = 0;  // the filter entry chosen when the name was typed
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // The chosen file's full path, or nullopt on Cancel. The dialog starts in
  // `folder`.
  virtual std::optional<std::string> OpenFile(const std::string& folder, const std::vector<FileFilter>& filters) = 0;
  // Asks where to save, proposing `name`; it never asks about overwriting
  // (the caller does).
  virtual std::optional<SaveChoice> SaveFile(const std::string& folder, const std::string& name,
                                             const std::vector<FileFilter>& filters) = 0;
  // A folder chosen by the user, starting in `folder`; nullopt on Cancel.
  virtual std::optional<std::string> ChooseFolder(const std::string& folder) = 0;
};

}  // namespace kelp
