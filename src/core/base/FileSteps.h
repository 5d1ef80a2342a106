#pragma once
// The file steps of one tab or category command, kept so that a step that
// fails can be answered by putting back every step done before it: a command
// either completes or leaves every note where it was.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Notebook.h"

namespace kelp {

class Trash;

class FileSteps {
 public:
  // The renames of one command sync the folder once, when it is done.
  FileSteps(Notebook& notebook, Trash& trash) : nb_(notebook), trash_(trash) { nb_.Files().BeginBatch(); }
  ~FileSteps() { nb_.Files().EndBatch(); }
  FileSteps(const FileSteps&) = delete;
  FileSteps& operator=(const FileSteps&) = delete;

  bool Exists(std::string_view name) { return nb_.Exists(name); }

  // Renames a file whose target must be free: an existing target is never
  // replaced, the step fails naming it instead.
  void Move(std::string_view from, std::string_view to);
  // Move when `from` exists; returns whether it did.
  bool MoveIfExists(std::string_view from, std::string_view to);

  // Sends a file to the trash; when it cannot go there the step fails and
  // the file stays. This step is not put back by Rollback.
  void Discard(std::string_view name);
  bool DiscardIfExists(std::string_view name);

  // Writes a list file; Rollback puts back the old bytes (or no file).
  void WriteList(std::string_view name, const std::vector<std::string>& entries);
  // `name` does not exist and is about to be created (a copy, a saved
  // note); Rollback removes it.
  void WillCreate(std::string_view name);

  // Undoes every recorded step, newest first, and forgets them. Returns the
  // failure of the first step that could not be undone (undoing stops there).
  std::optional<FileError> Rollback();
  // Rolls back after `err` and throws it, carrying the failure of a step
  // that could not be undone.
  [[noreturn]] void Abandon(const FileError& err);
  // The command is done: nothing is undone any more.
  void Commit() { steps_.clear(); }

 private:
  struct Step {
    enum Kind { Moved, Wrote, Created } kind;
    std::string a, b;             // Moved: from, to; Wrote/Created: name
    std::optional<std::string> old;  // Wrote: the bytes before, if the file existed
  };
  Notebook& nb_;
  Trash& trash_;
  std::vector<Step> steps_;
};

// A name beside `name` that no file has, for a stray file moved out of the
// way: "1-3.txt" -> "1-3 stray.txt", "1-3 stray 2.txt", ...
std::string FreeStrayName(Notebook& nb, const std::string& name);

}  // namespace kelp
