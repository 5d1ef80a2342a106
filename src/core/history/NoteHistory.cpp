/*
 * Keeps past contents of note files in one store per notebook folder, each content under a name
 * made from its hash, and lists or reads them back. The code that saves a note calls BeforeWrite,
 * writes, then calls Written; these, with Renamed, Removed and SetLabels, put tasks on queue_. A
 * worker takes the waiting tasks as a batch: Apply changes the Book in memory, Record stores a
 * content and trims the versions, and Save then writes the index. VersionsOf and Deleted wait for
 * that work before they look at the books. queueMutex_ guards the queue, stamps, limit and notice;
 * bookMutex_ guards the books. The first reason a history could not be kept waits for TakeNotice.
 */
#include "history/NoteHistory.h"

#include <utility>

#include <sodium.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>

namespace kelp {

namespace {

constexpr std::string_view kHeader = "kelpmark-history 1";
constexpr uint64_t kMaxIndexBytes = uint64_t{64} << 20;
constexpr int64_t kHour = 3600, kDay = 86400;

// Days from 0001-01-01 of a civil date (proleptic Gregorian).
int64_t DaysOf(int64_t y, int64_t m, int64_t d) {
  // The year is counted from March, so a leap day falls at its end and January and February belong
  // to the year before. 0001-01-01 becomes year 0 with doy 306, which the final - 306 turns into
  // day 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // (153 * k + 2) / 5 is the number of days before the k-th month after March: 0, 31, 61, 92 and
  // so on.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 306;  // 0001-01-01 is day 0
}

std::string Hex(const unsigned char* p, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += digits[p[i] >> 4];
    s += digits[p[i] & 15];
  }
  return s;
}

std::string HashOf(std::string_view bytes) {
  // A function-local static runs sodium_init once even when the worker and a reader come here
  // together.
  static const bool ready = sodium_init() >= 0;
  (void)ready;
  // 16 bytes give the 32 hex digits that IsBlobName asks for; change the two together, or stored
  // contents are no longer recognised.
  unsigned char h[16];
  crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nullptr, 0);
  return Hex(h, sizeof h);
}

// A content's name: only what HashOf makes, so no name read from the index
// reaches outside the history's folder.
bool IsBlobName(std::string_view s) {
  return s.size() == 32 && std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Tabs and line ends separate fields and lines in the index, so they are written as %09, %0A and
// %0D. The percent sign is escaped too, as %25, so that Unescape can tell an escape from a name
// that merely looks like one.
std::string Escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

std::string Unescape(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned v = 0;
    // An escape needs two hex digits after the sign; a sign without them, as in "50%", is kept as
    // it stands.
    if (s[i] == '%' && i + 2 < s.size() &&
        std::from_chars(s.data() + i + 1, s.data() + i + 3, v, 16).ptr == s.data() + i + 3) {
      out += static_cast<char>(v);
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Empty fields count: a line ending in two tabs yields two empty fields at its end, so a note with
// no labels still has its five. The views point into the caller's text, which must outlive them.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (true) {
    const size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return out;
    start = tab + 1;
  }
}

template <class T>
bool Number(std::string_view s, T& v) {
  // The whole field must be used up, so "12x" and an empty field are refused.
  return !s.empty() && std::from_chars(s.data(), s.data() + s.size(), v).ptr == s.data() + s.size();
}

void MakeDirs(FileSystem& fs, const std::string& dir) {
  // The search starts at 1 to pass over a leading slash: "/a/b/c" makes /a, then /a/b, then the
  // whole path. Results for the parents are ignored; only the last one decides whether this
  // throws.
  for (size_t slash = dir.find('/', 1); slash != std::string::npos; slash = dir.find('/', slash + 1))
    fs.MakeDir(dir.substr(0, slash));
  if (!fs.MakeDir(dir)) throw FileError(FileError::Kind::Create, dir);
}

}  // namespace

int64_t LocalSeconds(const DateTime& t) {
  return DaysOf(t.year, t.month, t.day) * kDay + t.hour * kHour + t.minute * 60 + t.second;
}

int64_t LocalSecondsOfFileTime(int64_t unixNs) {
  // The result is local wall-clock time, not UTC, so it can be compared with what LocalSeconds
  // gives.
  const std::time_t s = static_cast<std::time_t>(unixNs / 1000000000);
  std::tm tm {};
  ::localtime_r(&s, &tm);
  return DaysOf(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) * kDay + tm.tm_hour * kHour + tm.tm_min * 60 + tm.tm_sec;
}

std::string FormatLocalSeconds(int64_t s) {
  int64_t days = s / kDay, rest = s % kDay;
  // Division rounds towards zero, so a negative count needs its remainder moved into the day
  // before: -1 becomes day -1 with 86399 seconds left, shown as 0000-12-31 23:59:59.
  if (rest < 0) {
    rest += kDay;
    --days;
  }
  // The civil date of a day count (the inverse of DaysOf).
  const int64_t z = days + 306;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days gathered so far in the 400-year era, so that dividing by 365 gives the
  // right year even on the last day of a leap year.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = yoe + era * 400 + (m <= 2);
  char buf[128];
  std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", static_cast<long long>(y),
                static_cast<long long>(m), static_cast<long long>(d), static_cast<long long>(rest / kHour),
                static_cast<long long>(rest % kHour / 60), static_cast<long long>(rest % 60));
  return buf;
}

bool NoteHistory::IsNoteName(std::string_view s) {
  // Takes one number off the front of s. Leading zeros are refused, so each position has a single
  // spelling, and nine digits at most keep it within an int. "3-12.txt" passes; "03-1.txt" does
  // not.
  auto index = [&s]() {
    size_t n = 0;
    while (n < s.size() && n < 10 && s[n] >= '0' && s[n] <= '9') ++n;
    if (n == 0 || n > 9 || (n > 1 && s[0] == '0')) return false;
    s.remove_prefix(n);
    return true;
  };
  if (!index() || !s.starts_with("-")) return false;
  s.remove_prefix(1);
  return index() && s == ".txt";
}

NoteHistory::NoteHistory(Now now) : now_(std::move(now)) {}

NoteHistory::~NoteHistory() = default;

void NoteHistory::SetRoot(std::string root) {
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  // Callers and the worker both read root_ without a lock, which holds only while it is not
  // changed once tasks are under way.
  root_ = std::move(root);
}

void NoteHistory::SetLimit(uint64_t bytes) {
  std::unique_lock lock(queueMutex_);
  // Nothing is trimmed here: a lower limit takes effect in a book the next time Record adds a
  // version to it.
  limit_ = bytes;
}

// ---------------------------------------------------------------- the callers' side

void NoteHistory::SetLabels(const std::string& folder, const std::string& name, const std::string& category,
                            const std::string& tab) {
  if (root_.empty() || !IsNoteName(name)) return;
  Task t{Task::Label, folder, name, {}, category, tab};
  Enqueue(std::move(t));
}

// Has to run before the file is replaced, as the old bytes are read from disk here, on the
// caller's thread.
void NoteHistory::BeforeWrite(const std::string& folder, const std::string& name) {
  if (root_.empty() || !IsNoteName(name)) return;
  const std::string path = folder + name;
  const auto stamp = fs_.Stamp(path);
  if (!stamp) return;
  {
    std::unique_lock lock(queueMutex_);
    // An equal stamp means the file is still what Written noted, and that content has already been
    // queued, so the read is spared.
    auto it = ours_.find(path);
    if (it != ours_.end() && it->second == *stamp) return;
  }
  // Not what this run wrote there: another program's version, or an
  // earlier run's, which the write is about to replace.
  Task t{Task::Record, folder, name, {}, {}, {}};
  try {
    t.b = fs_.Read(path);
  } catch (const FileError&) {
    return;  // the save itself will say what is wrong with the file
  }
  t.now = now_();
  // Dated when it was written, but never after now: a clock that disagrees
  // with the file's must not make it the newest.
  t.time = std::min(LocalSecondsOfFileTime(stamp->modifiedNs), t.now);
  Enqueue(std::move(t));
}

void NoteHistory::Written(const std::string& folder, const std::string& name, std::string_view bytes) {
  if (root_.empty() || !IsNoteName(name)) return;
  const std::string path = folder + name;
  // The stamp must be taken after the write, so that the next BeforeWrite recognises this file as
  // ours.
  if (auto stamp = fs_.Stamp(path)) {
    std::unique_lock lock(queueMutex_);
    ours_[path] = *stamp;
  }
  bool check;
  {
    // Test and set share one lock, so of several saving threads just one makes the check.
    std::unique_lock lock(queueMutex_);
    check = !rootChecked_;
    rootChecked_ = true;
  }
  // A history that cannot be written at all is said at once, after the
  // save that met it; the save went on as ever.
  if (check) {
    try {
      MakeDirs(fs_, root_);
      if (!fs_.CanWriteIn(root_)) throw FileError(FileError::Kind::Create, root_);
    } catch (const FileError& err) {
      Fail(std::string("Earlier versions of notes cannot be kept: ") + err.what() + "\rNotes are saved as usual.");
    }
  }
  const int64_t now = now_();
  // The bytes are copied into the task, as the caller's view may be gone by the time the worker
  // runs.
  Enqueue(Task{Task::Record, folder, name, std::string(bytes), {}, {}, now, now});
}

// Unlike the other calls, this takes names that are not note names. A note moved to such a name
// keeps its versions and is listed as deleted until it is renamed back.
void NoteHistory::Renamed(const std::string& folder, const std::string& from, const std::string& to) {
  if (root_.empty()) return;
  {
    // A rename keeps the file's stamp: it stays ours under its new name.
    std::unique_lock lock(queueMutex_);
    auto it = ours_.find(folder + from);
    if (it != ours_.end()) {
      ours_[folder + to] = it->second;
      ours_.erase(folder + from);
    }
  }
  Enqueue(Task{Task::Rename, folder, from, to, {}, {}});
}

void NoteHistory::Removed(const std::string& folder, const std::string& name) {
  if (root_.empty()) return;
  Enqueue(Task{Task::Remove, folder, name, {}, {}, {}});
}

// Tasks keep the order they were told in, which Apply relies on for chains of renames. Only the
// first task since the last Drain took the queue gives the worker a new Drain; ten tasks told
// before it runs cost one.
void NoteHistory::Enqueue(Task task) {
  std::unique_lock lock(queueMutex_);
  queue_.push_back(std::move(task));
  // Given while the queue is held, so a Flush from another thread never
  // finds a task waiting that no Drain will take.
  if (!std::exchange(drainQueued_, true)) worker_.Run([this] { Drain(); });
}

void NoteHistory::Flush() { worker_.Wait(); }

std::optional<std::string> NoteHistory::TakeNotice() {
  std::unique_lock lock(queueMutex_);
  if (!notice_ || told_) return std::nullopt;
  // notice_ stays set, so Fail keeps the first reason and later failures raise no second message.
  told_ = true;
  return notice_;
}

void NoteHistory::Fail(const std::string& why) {
  std::unique_lock lock(queueMutex_);
  if (!notice_) notice_ = why;
}

// ---------------------------------------------------------------- the worker

void NoteHistory::Drain() {
  // Everything waiting at once, so a renumbering of many tabs writes the
  // index once.
  std::vector<Task> batch;
  {
    std::unique_lock lock(queueMutex_);
    batch.swap(queue_);
    // Cleared under the same lock as the swap: a task added from now on is not in this batch and
    // must give the worker another Drain.
    drainQueued_ = false;
  }
  // The queue's lock is already released, so callers can add tasks while files are written. Fail
  // and Bound take queueMutex_ while bookMutex_ is held; taking them the other way round elsewhere
  // could deadlock.
  std::unique_lock books(bookMutex_);
  for (auto& task : batch) Apply(task);
  for (auto& [folder, book] : books_) Save(book);
}

// The caller must hold bookMutex_. A book is loaded on first use and stays in memory; the
// reference stays good when other books are added, since a std::map does not move its elements. A
// book with an empty dir is kept as well, so a failed folder is not tried again in this run.
NoteHistory::Book& NoteHistory::BookOf(const std::string& folder) {
  auto [it, fresh] = books_.try_emplace(folder);
  if (fresh) {
    const std::string identity = fs_.FolderIdentity(folder);
    if (identity.empty()) {
      Fail("Earlier versions of notes cannot be kept for " + folder + ": the folder cannot be told apart from others.");
    } else {
      it->second.dir = root_ + "/" + HashOf(identity).substr(0, 20);
      Load(it->second);
    }
  }
  return it->second;
}

// A name that was removed and is written again gets a new id, so the new note does not inherit the
// versions of the one that went.
int NoteHistory::IdOf(Book& book, const std::string& name) {
  auto it = book.byName.find(name);
  if (it != book.byName.end()) return it->second;
  const int id = book.nextId++;
  book.notes[id].name = name;
  book.byName[name] = id;
  return id;
}

void NoteHistory::Apply(Task& t) {
  Book& book = BookOf(t.folder);
  if (book.dir.empty()) return;
  switch (t.kind) {
    case Task::Record:
      Record(book, t.a, t.b, t.time, t.now);
      break;
    case Task::Label: {
      Note& note = book.notes[IdOf(book, t.a)];
      if (note.category != t.category || note.tab != t.tab) {
        note.category = t.category;
        note.tab = t.tab;
        book.dirty = true;
      }
      break;
    }
    case Task::Rename: {
      auto from = book.byName.find(t.a);
      // A note without a record here has no versions to carry along.
      if (from == book.byName.end()) break;
      const int id = from->second;
      book.byName.erase(from);
      // Renames never replace a file: a note still standing at the target
      // is one whose file went without our hearing (held and trashed).
      if (auto to = book.byName.find(t.b); to != book.byName.end()) book.notes[to->second].name.clear();
      // With "0-1.txt" removed, the renames 0-2 to 0-1 and 0-3 to 0-2 each find their target free
      // when applied in order, and every id keeps its own versions.
      book.byName[t.b] = id;
      book.notes[id].name = t.b;
      book.dirty = true;
      break;
    }
    case Task::Remove: {
      auto it = book.byName.find(t.a);
      if (it == book.byName.end()) break;
      // Only the name goes. The note stays with its labels and versions, which is how Deleted
      // finds it.
      book.notes[it->second].name.clear();
      book.byName.erase(it);
      book.dirty = true;
      break;
    }
  }
}

void NoteHistory::Record(Book& book, const std::string& name, const std::string& bytes, int64_t time, int64_t now) {
  const int id = IdOf(book, name);
  const std::string blob = HashOf(bytes);
  // The same text as the note's last recorded version adds nothing.
  const Version* newest = nullptr;
  // The last match in the vector is the last one recorded, whatever its date. Only that one is
  // compared: texts A, B, A give three versions but two stored contents.
  for (const auto& v : book.versions)
    if (v.note == id) newest = &v;
  if (newest && newest->blob == blob) return;
  // The content is stored before any version names it, so a failed write leaves the book's
  // versions as they were.
  if (!book.blobs.count(blob)) {
    try {
      MakeDirs(fs_, book.dir + "/objects");
      fs_.Write(book.dir + "/objects/" + blob, bytes);
    } catch (const FileError& err) {
      Fail(std::string("Earlier versions of notes cannot be kept: ") + err.what() +
           "\rNotes are saved as usual.");
      return;
    }
    book.blobs.insert(blob);
  }
  book.versions.push_back({id, time, bytes.size(), blob});
  book.dirty = true;
  // Thin looks at this note alone, Bound at the whole notebook. Both run only here, so a note that
  // is no longer written is not thinned further by age.
  Thin(book, id, now);
  Bound(book);
}

void NoteHistory::Thin(Book& book, int note, int64_t now) {
  // Every version of the last hour, then the newest of each hour for a
  // day, then the newest of each day.
  std::map<std::pair<int, int64_t>, size_t> newestOf;  // bucket -> index of its newest
  std::vector<bool> drop(book.versions.size(), false);
  for (size_t i = 0; i < book.versions.size(); ++i) {
    const Version& v = book.versions[i];
    if (v.note != note) continue;
    const int64_t age = now - v.time;
    // A version dated after now, as when the clock was set back, has a negative age and is kept
    // too.
    if (age < kHour) continue;
    // Buckets are clock hours and calendar days, not spans of age. At 15:00, versions of 10:05,
    // 10:40 and 11:10 leave 10:40 and 11:10. The 0 or 1 in front keeps hour numbers and day
    // numbers from meeting.
    const auto bucket = age < kDay ? std::pair<int, int64_t>{0, v.time / kHour} : std::pair<int, int64_t>{1, v.time / kDay};
    auto [it, fresh] = newestOf.try_emplace(bucket, i);
    if (fresh) continue;
    // Of equal times the later recorded stays, as i runs in the order of recording.
    if (book.versions[it->second].time <= v.time) {
      drop[it->second] = true;
      it->second = i;
    } else {
      drop[i] = true;
    }
  }
  // The order of recording is kept, since Record, Bound and Listed read meaning from it. Contents
  // of dropped versions are only noted here; Save removes the files.
  std::vector<Version> kept;
  for (size_t i = 0; i < book.versions.size(); ++i)
    if (!drop[i]) kept.push_back(std::move(book.versions[i]));
    else book.dropped.push_back(book.versions[i].blob);
  book.versions = std::move(kept);
}

void NoteHistory::Bound(Book& book) {
  uint64_t limit;
  {
    std::unique_lock lock(queueMutex_);
    limit = limit_;
  }
  // Sizes are summed per content, not per version: two versions with the same 10 KB text count as
  // 10 KB.
  std::map<std::string, std::pair<int, uint64_t>> uses;  // blob -> versions using it, size
  std::map<int, size_t> newest;                           // note -> its last recorded version
  for (size_t i = 0; i < book.versions.size(); ++i) {
    const Version& v = book.versions[i];
    auto& u = uses[v.blob];
    ++u.first;
    u.second = v.size;
    // Overwritten on each pass, so the last recorded version of the note is what remains.
    newest[v.note] = i;
  }
  uint64_t total = 0;
  for (const auto& [blob, u] : uses) total += u.second;
  if (total <= limit) return;
  // Oldest first; a note's newest version stays, so every note can still
  // be told what it last held.
  std::vector<size_t> order(book.versions.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return book.versions[a].time < book.versions[b].time; });
  std::vector<bool> drop(book.versions.size(), false);
  for (size_t i : order) {
    if (total <= limit) break;
    const Version& v = book.versions[i];
    // The total can therefore stay above the limit when nothing but newest versions is left.
    if (newest[v.note] == i) continue;
    drop[i] = true;
    // Room is gained only when the last version using a content goes; dropping one of two that
    // share it changes nothing in the total.
    if (--uses[v.blob].first == 0) total -= v.size;
  }
  std::vector<Version> kept;
  for (size_t i = 0; i < book.versions.size(); ++i)
    if (!drop[i]) kept.push_back(std::move(book.versions[i]));
    else book.dropped.push_back(book.versions[i].blob);
  book.versions = std::move(kept);
}

// ---------------------------------------------------------------- the index

void NoteHistory::Load(Book& book) {
  const std::string index = book.dir + "/index";
  // Stored contents are learnt from the folder, not from the index, so a content already on disk
  // is not written again even if no version names it.
  for (const auto& name : fs_.List(book.dir + "/objects"))
    if (IsBlobName(name)) book.blobs.insert(name);
  if (!fs_.Exists(index)) return;
  std::string text;
  try {
    text = fs_.Read(index, kMaxIndexBytes);
  } catch (const FileError& err) {
    Fail(std::string("The earlier versions of this notebook's notes cannot be read: ") + err.what());
    book.dir.clear();  // nothing is written over an index that may come back
    return;
  }
  std::string_view rest(text);
  auto nextLine = [&rest]() {
    const size_t lf = rest.find('\n');
    std::string_view line = rest.substr(0, lf);
    rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
    return line;
  };
  if (nextLine() != kHeader) {
    // Not an index this program wrote: set aside under the first free
    // name, and a new one begun.
    for (int n = 1; n <= 100; ++n) {
      const std::string aside = book.dir + "/index.damaged" + (n == 1 ? std::string() : "-" + std::to_string(n));
      try {
        fs_.Rename(index, aside);
        Fail("The index of earlier versions in " + book.dir + " was damaged; it is kept as " + FileNameOf(aside) +
             " and a new one begun.");
        return;
      } catch (const FileError&) {
      }
    }
    // Nowhere to keep it: nothing is written over it.
    Fail("The index of earlier versions in " + book.dir + " is damaged and cannot be set aside; no versions are kept.");
    book.dir.clear();
    return;
  }
  // A damaged line is passed over: the rest still counts.
  while (!rest.empty()) {
    const auto f = Fields(nextLine());
    if (f.size() == 5 && f[0] == "n") {
      int id = 0;
      // Of lines with the same id the first counts.
      if (!Number(f[1], id) || id <= 0 || book.notes.count(id)) continue;
      Note note{Unescape(f[2]), Unescape(f[3]), Unescape(f[4])};
      // A name belongs to one note. A second note claiming it loses the name but keeps its
      // versions, which are then listed as deleted.
      if (!note.name.empty() && book.byName.count(note.name)) note.name.clear();
      if (!note.name.empty()) book.byName[note.name] = id;
      book.notes[id] = std::move(note);
      // Keeps new ids clear of those read: after ids 3 and 7 the next is 8.
      book.nextId = std::max(book.nextId, id + 1);
    } else if (f.size() == 5 && f[0] == "v") {
      Version v;
      // A version counts only if its note was read before it, which is why Save writes the n lines
      // ahead of the v lines.
      if (!Number(f[1], v.note) || !book.notes.count(v.note) || !Number(f[2], v.time) || !Number(f[3], v.size) ||
          !IsBlobName(f[4]))
        continue;
      v.blob = std::string(f[4]);
      book.versions.push_back(std::move(v));
    }
  }
}

void NoteHistory::Save(Book& book) {
  if (!book.dirty || book.dir.empty()) return;
  // Notes without any version, such as those only labelled so far, are left out of the index; they
  // stay in memory and are written once they have one.
  std::set<int> used;
  for (const auto& v : book.versions) used.insert(v.note);
  std::string text(kHeader);
  text += '\n';
  for (const auto& [id, note] : book.notes)
    if (used.count(id))
      text += "n\t" + std::to_string(id) + "\t" + Escape(note.name) + "\t" + Escape(note.category) + "\t" +
              Escape(note.tab) + "\n";
  for (const auto& v : book.versions)
    text += "v\t" + std::to_string(v.note) + "\t" + std::to_string(v.time) + "\t" + std::to_string(v.size) + "\t" +
            v.blob + "\n";
  try {
    MakeDirs(fs_, book.dir);
    fs_.Write(book.dir + "/index", text);
  } catch (const FileError& err) {
    Fail(std::string("Earlier versions of notes cannot be kept: ") + err.what() + "\rNotes are saved as usual.");
    return;
  }
  // Reached only when the index was written. After a failure the book stays dirty and dropped
  // stays filled, so the next Drain tries again.
  book.dirty = false;
  // Contents go once the index no longer names them.
  std::set<std::string> inUse;
  // A dropped content may still serve another version, or have been recorded again since, so it is
  // checked against all that remain.
  for (const auto& v : book.versions) inUse.insert(v.blob);
  for (const auto& blob : book.dropped) {
    if (inUse.count(blob) || !book.blobs.count(blob)) continue;
    try {
      fs_.Remove(book.dir + "/objects/" + blob);
      book.blobs.erase(blob);
    } catch (const FileError&) {
    }
  }
  book.dropped.clear();
}

// ---------------------------------------------------------------- reading

std::vector<NoteVersion> NoteHistory::Listed(const Book& book, const std::function<bool(const Note&)>& which) const {
  std::vector<NoteVersion> out;
  for (const auto& v : book.versions) {
    auto it = book.notes.find(v.note);
    if (it == book.notes.end() || !which(it->second)) continue;
    const Note& n = it->second;
    out.push_back({v.time, v.size, v.blob, n.category, n.tab, n.name.empty() || !IsNoteName(n.name)});
  }
  // Newest first; of equal times, the later recorded.
  std::reverse(out.begin(), out.end());
  // The reversal and the stable sort work together: A at 100, B at 100 and C at 90 turn into C, B,
  // A and then B, A, C.
  std::stable_sort(out.begin(), out.end(), [](const NoteVersion& a, const NoteVersion& b) { return a.time > b.time; });
  return out;
}

std::vector<NoteVersion> NoteHistory::VersionsOf(const std::string& folder, const std::string& name) {
  if (root_.empty()) return {};
  // Must come before the lock: Drain needs bookMutex_, so waiting with it held would never end.
  Flush();
  std::unique_lock lock(bookMutex_);
  return Listed(BookOf(folder), [&name](const Note& n) { return n.name == name; });
}

std::vector<NoteVersion> NoteHistory::Deleted(const std::string& folder,
                                              const std::function<bool(const std::string&)>& shownIn) {
  if (root_.empty()) return {};
  Flush();
  std::unique_lock lock(bookMutex_);
  // shownIn runs with bookMutex_ held, so it must not call back into VersionsOf, Deleted or Read.
  return Listed(BookOf(folder),
                [&shownIn](const Note& n) { return (n.name.empty() || !IsNoteName(n.name)) && shownIn(n.category); });
}

std::optional<std::string> NoteHistory::Read(const std::string& folder, const NoteVersion& version) {
  // The blob becomes part of a path, so its form is checked here as well as in Load.
  if (root_.empty() || !IsBlobName(version.blob)) return std::nullopt;
  std::string dir;
  {
    std::unique_lock lock(bookMutex_);
    // The lock covers only the lookup, and the file is read without it. If a later Drain has
    // removed the content in the meantime, the caller gets nullopt.
    dir = BookOf(folder).dir;
  }
  if (dir.empty()) return std::nullopt;
  try {
    std::string bytes = fs_.Read(dir + "/objects/" + version.blob);
    // A content that no longer matches its name is damaged.
    if (HashOf(bytes) != version.blob) return std::nullopt;
    return bytes;
  } catch (const FileError&) {
    return std::nullopt;
  }
}

}  // namespace kelp
