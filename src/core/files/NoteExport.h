#pragma once
// What other features ask of the files feature: a note's bytes written to a
// file the user picks, and a hook on a text file just imported as a note.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelp {

class NoteExport {
 public:
  virtual ~NoteExport() = default;
  // Asks for a file and writes `bytes` there; false when nothing was
  // written (Cancel, or the overwrite question answered Cancel).
  virtual bool SaveToFile(const std::string& bytes) = 0;
  // Each line followed by CR LF (an enciphered copy, say).
  virtual bool SaveLinesToFile(const std::vector<std::string>& lines) = 0;
  // A text file just became the shown note: the filter may give the note a
  // new text (the deciphered one).
  virtual void SetImportedTextFilter(std::function<std::optional<std::string>(const std::string&)> filter) = 0;
};

}  // namespace kelp
