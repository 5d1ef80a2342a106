#pragma once
// The file steps of one tab or category command. They are planned first,
// nothing on disk changing, then run under a journal: a step that fails puts
// back every step before it, and a command cut short by a crash is finished
// when the folder is next opened. Either way the notebook is wholly as it
// was or wholly as the command leaves it, and no note is lost.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/JournalText.h"
#include "base/Notebook.h"

namespace kelp {

class Trash;

// The journal of a running command, in the notebook folder.
inline constexpr std::string_view kJournalName = ".kelpmark-journal";
// Files a command removes wait under this prefix until it is done, then go
// to the trash (or stay, when they cannot, and the user is told).
inline constexpr std::string_view kHeldPrefix = ".kelpmark-held-";

class FileSteps {
 public:
  FileSteps(Notebook& notebook, Trash& trash) : nb_(notebook), trash_(trash) {}
  FileSteps(const FileSteps&) = delete;
  FileSteps& operator=(const FileSteps&) = delete;

  // Planning. Exists answers for the folder as the steps planned so far
  // leave it.
  bool Exists(std::string_view name);
  // Renames a file whose target must be free: an existing target is never
  // replaced; the plan fails naming it instead.
  void Move(std::string_view from, std::string_view to);
  // Move when `from` exists; returns whether it does.
  bool MoveIfExists(std::string_view from, std::string_view to);
  // The file is put aside now and goes to the trash once the command is done.
  void Discard(std::string_view name);
  bool DiscardIfExists(std::string_view name);
  void WriteList(std::string_view name, const std::vector<std::string>& entries);
  void WriteNote(std::string_view name, std::string_view text);
  void Copy(std::string_view from, std::string_view to);

  // Runs the plan. On a failed step every step before it is put back and
  // the failure thrown (with the failure of a step that could not be put
  // back, if any). Returns what the user should be told: files that could
  // not go to the trash and where they were kept.
  std::vector<std::string> Run();

 private:
  struct Step {
    enum Kind { Move, Write, Copy } kind;
    std::string a, b;         // Move, Copy: from, to; Write: name
    std::string bytes;        // Write: the new bytes
    uint64_t id = 0;          // Move: the file's identity, to tell at recovery whether it moved
  };
  struct Done {
    const Step* step;
    std::optional<std::string> old;  // Write: the bytes before, if the file existed
  };
  void Plan(Step step);
  uint64_t IdOf(std::string_view name);
  std::optional<FileError> Rollback(std::vector<Done>& done);

  Notebook& nb_;
  Trash& trash_;
  std::vector<Step> plan_;
  std::map<std::string, bool, std::less<>> exists_;  // names the plan has touched
  std::map<std::string, uint64_t, std::less<>> ids_;  // identity of the file each name will hold; 0 unknown
  std::vector<std::string> held_;
};

// A name beside `name` that no file has (as the plan leaves the folder), for
// a stray file moved out of the way: "1-3.txt" -> "1-3 stray.txt",
// "1-3 stray 2.txt", ...
std::string FreeStrayName(FileSteps& steps, const std::string& name);

// A command's journal left by a crash: its steps are finished and its held
// files trashed. Returns what to tell the user, nothing when there was no
// journal. The journal is a stranger's input like every file of the folder:
// one that is incomplete, names anything but the notebook's own files,
// comes from another folder or computer, or no longer fits the folder runs
// no step and is set aside under a name of its own; one that cannot be read
// (a link, a FIFO) is left where it is. Either way the user is told.
std::optional<std::string> FinishInterruptedCommand(Notebook& notebook, Trash& trash);

// Where a refused journal is kept.
inline constexpr std::string_view kRefusedJournalName = ".kelpmark-journal-refused";


}  // namespace kelp
