#pragma once
// Earlier versions of every note, kept outside the notebook so a sync client
// never carries them: <root>/<notebook>/index and objects/<hash>, one folder
// per notebook, named after the folder's device, inode and computer (a rename
// of the notebook folder keeps its history; a copy elsewhere starts afresh).
// Each content is stored once; versions thin out with age and the oldest go
// first once the history outgrows its bound.
//
// Notes are named by position, so a note's versions follow the renames this
// program makes (a tab moved, deleted, renumbered): the history is told of
// every write, rename and remove of the notebook's files. A note whose file
// went (a deleted tab) keeps its versions, listed by the category and tab
// names it last had.
//
// Writes, renames and removes may come from any thread; the history's own
// files are written on a thread of its own, so a save waits only for a
// stat (and, the first time a note is written in a run, a read of the file
// as it stood, so a version written elsewhere can come back).
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/FileSystem.h"
#include "base/NoteWriteWatch.h"
#include "base/WorkerThread.h"
#include "text/DatePattern.h"

namespace kelp {

// Wall-clock seconds as the user reads them (local time), counted from
// 0001-01-01: what versions are dated and thinned by.
int64_t LocalSeconds(const DateTime& t);
int64_t LocalSecondsOfFileTime(int64_t unixNs);
// "2024-12-21 09:05:07".
std::string FormatLocalSeconds(int64_t s);

struct NoteVersion {
  int64_t time = 0;
  uint64_t size = 0;
  std::string blob;      // the content's name in the store
  std::string category;  // the names the note had (empty when never shown)
  std::string tab;
  bool deleted = false;  // the note's file is gone
};

inline constexpr uint64_t kDefaultHistoryLimit = uint64_t{200} << 20;

class NoteHistory : public NoteWriteWatch {
 public:
  using Now = std::function<int64_t()>;
  explicit NoteHistory(Now now);
  ~NoteHistory() override;
  NoteHistory(const NoteHistory&) = delete;
  NoteHistory& operator=(const NoteHistory&) = delete;

  // Where histories are kept; empty keeps none. Set before the first write.
  void SetRoot(std::string root);
  const std::string& Root() const { return root_; }
  // The most the stored contents of one notebook may take.
  void SetLimit(uint64_t bytes);

  // The names the note file `name` of `folder` is shown under.
  void SetLabels(const std::string& folder, const std::string& name, const std::string& category,
                 const std::string& tab);

  void BeforeWrite(const std::string& folder, const std::string& name) override;
  void Written(const std::string& folder, const std::string& name, std::string_view bytes) override;
  void Renamed(const std::string& folder, const std::string& from, const std::string& to) override;
  void Removed(const std::string& folder, const std::string& name) override;

  // Waits until everything told so far is in the history's files.
  void Flush();
  // The note file's versions, newest first.
  std::vector<NoteVersion> VersionsOf(const std::string& folder, const std::string& name);
  // The versions of notes whose file is gone and that were last shown in a
  // category `shownIn` accepts, newest first.
  std::vector<NoteVersion> Deleted(const std::string& folder, const std::function<bool(const std::string&)>& shownIn);
  // A version's text; nullopt when it cannot be read or is damaged.
  std::optional<std::string> Read(const std::string& folder, const NoteVersion& version);
  // Why the history could not be kept, once a run: nullopt when it could,
  // or when that was said already.
  std::optional<std::string> TakeNotice();

  // A note file's name, "<C>-<T>.txt".
  static bool IsNoteName(std::string_view name);

 private:
  struct Task {
    enum Kind { Record, Rename, Remove, Label } kind;
    std::string folder, a, b;  // Record: name, bytes; Rename: from, to; Remove: name; Label: name, -
    std::string category, tab;
    int64_t time = 0;  // Record: the version's
    int64_t now = 0;   // when it was told, for thinning
  };
  struct Note {
    std::string name;  // empty: its file is gone
    std::string category, tab;
  };
  struct Version {
    int note = 0;
    int64_t time = 0;
    uint64_t size = 0;
    std::string blob;
  };
  struct Book {
    std::string dir;  // empty: this notebook has no history (its folder cannot be told)
    std::map<int, Note> notes;
    std::map<std::string, int> byName;
    std::vector<Version> versions;
    std::set<std::string> blobs;  // stored contents
    int nextId = 1;
    bool dirty = false;
    std::vector<std::string> dropped;  // contents no version uses any more
  };

  void Enqueue(Task task);
  void Drain();
  void Apply(Task& task);
  Book& BookOf(const std::string& folder);
  void Load(Book& book);
  void Save(Book& book);
  int IdOf(Book& book, const std::string& name);
  void Record(Book& book, const std::string& name, const std::string& bytes, int64_t time, int64_t now);
  void Thin(Book& book, int note, int64_t now);
  void Bound(Book& book);
  void Fail(const std::string& why);
  std::vector<NoteVersion> Listed(const Book& book, const std::function<bool(const Note&)>& which) const;

  Now now_;
  std::string root_;
  // The history's own files go through a file layer of its own: the
  // notebook's is not shared across threads.
  PosixFileSystem fs_;

  std::mutex queueMutex_;
  std::vector<Task> queue_;
  bool drainQueued_ = false;  // a Drain is given to the worker and has not yet taken the queue
  // What this program last wrote at each note path: a file that differs was
  // written by someone else, and is recorded before it is overwritten.
  std::map<std::string, FileStamp> ours_;
  std::optional<std::string> notice_;
  bool told_ = false;
  bool rootChecked_ = false;
  uint64_t limit_ = kDefaultHistoryLimit;

  std::mutex bookMutex_;  // the books, and fs_'s identity cache
  std::map<std::string, Book> books_;  // by notebook folder

  // Last: it goes first, letting the tasks given end while all they use is there.
  WorkerThread worker_;
};

}  // namespace kelp
