#pragma once
// The file layer under the notebook. Everything that touches the disk goes
// through this interface, so tests can make any single call fail.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kelp {

// A file that could not be read (Open) or written, renamed, copied or
// deleted (Create). The window turns it into the matching message box, with
// the system's reason after it when there is one.
class FileError : public std::runtime_error {
 public:
  // Trash: the file could not go to the trash and is where it was.
  enum class Kind { Open, Create, Trash };
  FileError(Kind kind, std::string path)
      : std::runtime_error(Headline(kind, path)), kind_(kind), path_(std::move(path)) {}
  FileError(Kind kind, std::string path, const std::string& message)
      : std::runtime_error(message), kind_(kind), path_(std::move(path)) {}
  // "Cannot create file X: No space left on device".
  static FileError Because(Kind kind, std::string path, std::string_view reason) {
    std::string message = Headline(kind, path);
    if (!reason.empty()) message += ": " + std::string(reason);
    return FileError(kind, std::move(path), message);
  }
  // As Because, with the text of a system error number.
  static FileError FromErrno(Kind kind, std::string path, int error);
  Kind kind() const { return kind_; }
  const std::string& path() const { return path_; }
  // A step that could not be put back after this failure, so a file was
  // left out of place; the user is told of it too.
  const FileError* undoFailure() const { return undo_.get(); }
  void setUndoFailure(const FileError& undo) { undo_ = std::make_shared<FileError>(undo); }

 private:
  static std::string Headline(Kind kind, const std::string& path) {
    return (kind == Kind::Open ? "Cannot open file " : "Cannot create file ") + path;
  }
  Kind kind_;
  std::string path_;
  std::shared_ptr<const FileError> undo_;
};

// The most a read takes: a note or list beyond it (or a file that never
// ends) is refused rather than read until memory runs out.
inline constexpr uint64_t kMaxReadBytes = uint64_t{1} << 30;

// What stands at a name, not following a symlink.
enum class NameKind { Missing, File, Link, Other };

// What tells a file apart from the file it was: a program that replaces or
// edits it changes at least one of these.
struct FileStamp {
  uint64_t size = 0;
  int64_t modifiedNs = 0;
  uint64_t id = 0;
  bool operator==(const FileStamp&) const = default;
};

// What a guarded save did: the stamp of the file it wrote (taken from the
// file itself, so a change that lands right after cannot pass for ours), and
// where another program's version was kept, if one was found.
struct SaveOutcome {
  FileStamp written;
  std::optional<std::string> kept;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // A file (not a folder) is at the path, following symlinks.
  virtual bool Exists(const std::string& path) = 0;
  // Whole file, following symlinks; only a regular file of at most `limit`
  // bytes, and never waiting for a writer (a FIFO or device is refused).
  // Throws FileError(Open).
  virtual std::string Read(const std::string& path, uint64_t limit) = 0;
  std::string Read(const std::string& path) { return Read(path, kMaxReadBytes); }
  // Read's file, or nullopt where Exists would say there is none, into
  // `buffer`, which is kept for the next call: a walk over many files then
  // allocates and clears nothing per file. The bytes are the view's; the
  // buffer may hold more.
  virtual std::optional<std::string_view> ReadInto(const std::string& path, std::string& buffer,
                                                   uint64_t limit = kMaxReadBytes) {
    if (!Exists(path)) return std::nullopt;
    buffer = Read(path, limit);
    return std::string_view(buffer);
  }
  // Replaces the file atomically; throws FileError(Create) and leaves the old file.
  virtual void Write(const std::string& path, std::string_view bytes) = 0;
  // Replaces the file only as long as it is still `expected` (nullopt: no
  // file): what another program put there meanwhile is never lost, but
  // moved to the first free name of otherName(1), otherName(2), ... in the
  // same folder.
  virtual SaveOutcome WriteUnlessChanged(const std::string& path, std::string_view bytes,
                                                        const std::optional<FileStamp>& expected,
                                                        const std::function<std::string(int)>& otherName) = 0;
  // The program's own files (the journal): the name itself, never a
  // symlink's target. A read takes only a regular file; a write replaces a
  // symlink standing at the name and refuses anything else but a file.
  virtual NameKind KindAt(const std::string& path) = 0;
  virtual std::string ReadOwn(const std::string& path, uint64_t limit) = 0;
  virtual void WriteOwn(const std::string& path, std::string_view bytes) = 0;
  // Rename that never replaces an existing target, and never copies;
  // throws FileError(Create).
  virtual void Rename(const std::string& from, const std::string& to) = 0;
  virtual void Remove(const std::string& path) = 0;
  virtual void Copy(const std::string& from, const std::string& to) = 0;
  // Names (not paths) of the entries of a folder; empty when it cannot be read.
  virtual std::vector<std::string> List(const std::string& dir) = 0;
  virtual bool ChangeDir(const std::string& dir) = 0;
  // The process's current directory; empty when it cannot be told (it was
  // deleted, say), never a guess.
  virtual std::string CurrentDir() = 0;
  // Creates one folder; true when it exists afterwards.
  virtual bool MakeDir(const std::string& dir) = 0;
  // Whether files may be made and replaced in this folder (permission, a
  // read-only mount).
  virtual bool CanWriteIn(const std::string& dir) = 0;
  // What stays the same for a file across renames (its inode), not
  // following a symlink; nullopt when there is no such file.
  virtual std::optional<uint64_t> FileId(const std::string& path) = 0;
  // Size, modification time and identity of a file; nullopt when missing.
  virtual std::optional<FileStamp> Stamp(const std::string& path) = 0;
  // What tells this folder apart from any other, here or elsewhere: its
  // device and inode and this computer's identity; empty when unknown.
  virtual std::string FolderIdentity(const std::string& dir) = 0;
  // Between these, renames leave syncing their folder to EndBatch, which
  // syncs each folder once: renumbering thousands of notes would otherwise
  // spend most of its time in fsync. Batches nest.
  virtual void BeginBatch() {}
  virtual void EndBatch() {}
};

// The file name of a path, with its extension: what follows the last "/".
std::string FileNameOf(const std::string& path);

// Temporary files of an atomic write start with this; a leftover one is
// removed when its folder is opened.
inline constexpr std::string_view kSaveTempPrefix = ".kelpmark-save-";

class PosixFileSystem : public FileSystem {
 public:
  using FileSystem::Read;
  bool Exists(const std::string& path) override;
  std::string Read(const std::string& path, uint64_t limit) override;
  std::optional<std::string_view> ReadInto(const std::string& path, std::string& buffer,
                                           uint64_t limit = kMaxReadBytes) override;
  void Write(const std::string& path, std::string_view bytes) override;
  SaveOutcome WriteUnlessChanged(const std::string& path, std::string_view bytes,
                                 const std::optional<FileStamp>& expected,
                                 const std::function<std::string(int)>& otherName) override;
  NameKind KindAt(const std::string& path) override;
  std::string ReadOwn(const std::string& path, uint64_t limit) override;
  void WriteOwn(const std::string& path, std::string_view bytes) override;
  void Rename(const std::string& from, const std::string& to) override;
  void Remove(const std::string& path) override;
  void Copy(const std::string& from, const std::string& to) override;
  std::vector<std::string> List(const std::string& dir) override;
  bool ChangeDir(const std::string& dir) override;
  std::string CurrentDir() override;
  bool MakeDir(const std::string& dir) override;
  bool CanWriteIn(const std::string& dir) override;
  std::optional<uint64_t> FileId(const std::string& path) override;
  std::optional<FileStamp> Stamp(const std::string& path) override;
  std::string FolderIdentity(const std::string& dir) override;
  // Where the system refuses to swap two files (some network and FUSE file
  // systems), WriteUnlessChanged checks just before its rename instead.
  bool exchangeRefused = false;
  void BeginBatch() override { ++batch_; }
  void EndBatch() override;

 private:
  int batch_ = 0;
  std::vector<std::string> unsyncedDirs_;
  std::string machine_;  // FolderIdentity's computer part, once read
};

}  // namespace kelp
