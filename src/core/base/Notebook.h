#pragma once
// The notebook folder: the one place that names and touches notebook files.
// Paths are built from the folder explicitly, never from the process's
// current directory.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/FileSystem.h"
#include "base/NoteWriteWatch.h"

namespace kelp {

// The temporary names of a swap and of a move to another category.
inline constexpr const char* kSwapTemp = "27121968.987";
inline constexpr const char* kMoveTemp = "98786726.945";

class Notebook {
 public:
  explicit Notebook(FileSystem& fs) : fs_(fs) {}

  // The working folder, ending in "/" (or the root "/").
  void SetFolder(std::string folder);
  const std::string& Folder() const { return folder_; }
  std::string PathOf(std::string_view name) const;
  FileSystem& Files() { return fs_; }

  static std::string CategoryListName() { return "categori"; }
  static std::string TabListName(int category);
  static std::string NoteName(int category, int tab);

  // The tabs a category gets when its tab list is missing or empty.
  static std::vector<std::string> DefaultTabList() { return {"note1", "note2", "..."}; }

  // A name the notebook's own commands give a file in the folder: the
  // lists, the notes, the temporary names, a stray file moved aside ("1-3
  // stray 2.txt") and a file held for the trash (".kelpmark-held-2-1-3.txt").
  // Nothing else, so no such name can reach outside the folder.
  static bool IsOwnFileName(std::string_view name);

  bool Exists(std::string_view name);
  // A list file's entries; nullopt when the file does not exist.
  std::optional<std::vector<std::string>> ReadList(std::string_view name);
  void WriteList(std::string_view name, const std::vector<std::string>& entries);
  // A note file's text as the editor holds it; nullopt when missing.
  // nulAt, when given, is told where the file's first NUL stands (the text
  // stops there), or npos.
  std::optional<std::string> ReadNote(std::string_view name, size_t* nulAt = nullptr);
  void WriteNote(std::string_view name, std::string_view text);
  // WriteNote, unless another program changed the file since `expected`:
  // theirs is then kept under otherName(n) first.
  SaveOutcome WriteNoteUnlessChanged(std::string_view name, std::string_view text,
                                                    const std::optional<FileStamp>& expected,
                                                    const std::function<std::string(int)>& otherName);
  void Remove(std::string_view name);
  // Any file of the folder, written whole (a list's old bytes).
  void WriteFile(std::string_view name, std::string_view bytes);
  // The program's own files (the journal): never through a symlink, only
  // regular files.
  NameKind KindOf(std::string_view name) { return fs_.KindAt(PathOf(name)); }
  std::string ReadOwnFile(std::string_view name, uint64_t limit) { return fs_.ReadOwn(PathOf(name), limit); }
  void WriteOwnFile(std::string_view name, std::string_view bytes);
  // While another program holds the notebook: every write, rename, copy and
  // remove fails with `reason`, and the folder is left as it is.
  void SetReadOnly(std::string reason) { readOnly_ = std::move(reason); }
  bool IsReadOnly() const { return !readOnly_.empty(); }
  void Rename(std::string_view from, std::string_view to);
  void Copy(std::string_view from, std::string_view to);

  // Removes temporary files that an interrupted save left behind.
  void RemoveLeftoverTemps();

  // Told of every write, rename and remove that succeeds (the history of
  // earlier versions); set once, before any write.
  void SetWriteWatch(NoteWriteWatch* watch) { watch_ = watch; }

 private:
  void RefuseWhenReadOnly(std::string_view name) const;

  FileSystem& fs_;
  std::string folder_ = "./";
  std::string readOnly_;
  NoteWriteWatch* watch_ = nullptr;
};

// "/home/a" -> "/home/a/"; "/" stays "/".
std::string WithTrailingSlash(std::string path);

}  // namespace kelp
