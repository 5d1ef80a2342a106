// A notebook folder that came from elsewhere (a sync client, an archive, a
// shared drive): whatever stands in it, nothing reaches outside it, nothing
// waits for ever and nothing of the notebook is lost.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "Fakes.h"
#include "NotebookFixture.h"
#include "base/FileSteps.h"

using namespace kelp;
using namespace kelp::test;
namespace fsys = std::filesystem;

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A notebook at <temp>/nb beside a folder <temp>/outside that must stay as
// it is.
struct Nested : Harness {
  std::string nb = dir.file("nb");
  std::string outside = dir.file("outside");
  Nested() {
    fsys::create_directory(nb);
    fsys::create_directory(outside);
    std::ofstream(outside + "/id_rsa") << "secret";
    std::ofstream(outside + "/victim.txt") << "victim";
  }
  void Lay(const NotebookLayout& book) { test::Lay(dir, book, "nb/"); }
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(nb + "/" + name, std::ios::binary) << bytes;
  }
  std::optional<std::string> Get(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::vector<std::string> OutsideNames() const {
    std::vector<std::string> out;
    for (auto& e : fsys::directory_iterator(outside)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  void Open() { core->Start(nb); }
  std::string AllBoxes() const {
    std::string all;
    for (const auto& m : dialogs.infos) all += m + "\n";
    for (const auto& m : dialogs.errors) all += m + "\n";
    return all;
  }
};

const NotebookLayout kBook = {{"A", {{"a0", "A0"}, {"a1", "A1"}, {"a2", "A2"}, {"a3", "A3"}, {"a4", "A4"}}}};

// The journal a Delete Tab of a0 writes, as a crash right after it leaves it.
std::string JournalOfADelete(Nested& h) {
  const pid_t child = ::fork();
  if (child == 0) {
    h.Open();
    h.dialogs.confirmAnswers = {true};
    h.fs.crashAt = h.fs.changes + 1;  // the journal is written, no step yet
    h.Run("DeleteTab2");
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return h.Get(h.nb + "/" + std::string(kJournalName)).value_or("");
}

}  // namespace

TEST(StrangerJournal, NamesOutsideTheFolderRunNothingAndTheJournalIsSetAside) {
  const std::string hostile[] = {
      "kelpmark-journal 1\nwrite ../outside/written.txt PWNED%0A\nmove ../outside/id_rsa stolen_key 0\n"
      "held ../outside/victim.txt\n",
      "kelpmark-journal 1\ncopy ../outside/id_rsa 0-0.txt\n",
  };
  for (const auto& text : hostile) {
    Nested h;
    h.Lay(kBook);
    h.Put(std::string(kJournalName), text);
    h.trash.folder = h.dir.path();
    h.Open();
    EXPECT_EQ(h.OutsideNames(), (std::vector<std::string>{"id_rsa", "victim.txt"}));
    EXPECT_EQ(h.Get(h.outside + "/id_rsa"), "secret");
    EXPECT_FALSE(fsys::exists(h.nb + "/stolen_key"));
    EXPECT_EQ(h.Get(h.nb + "/0-0.txt"), "A0");
    EXPECT_TRUE(h.trash.items.empty());
    EXPECT_FALSE(fsys::exists(h.nb + "/" + std::string(kJournalName)));
    EXPECT_EQ(h.Get(h.nb + "/" + std::string(kRefusedJournalName)), text);
    const std::string said = h.AllBoxes();
    EXPECT_TRUE(Contains(said, "None of its steps was done")) << said;
    EXPECT_FALSE(Contains(said, "finished")) << said;
    EXPECT_TRUE(Contains(said, "../outside/")) << "the user is told what it held: " << said;
  }
}

// Even a whole, checksummed journal of this folder names only the
// notebook's own files.
TEST(StrangerJournal, OnlyTheNotebooksOwnNamesPass) {
  struct Case { std::string name; bool own; };
  const Case cases[] = {
      {"categori", true},           {"tab0.tbs", true},          {"tab12.tbs", true},
      {"3-14.txt", true},           {"27121968.987", true},      {"98786726.945", true},
      {"0-3 stray.txt", true},      {"0-3 stray 2.txt", true},   {"categori stray", true},
      {".kelpmark-held-2-0-1.txt", true}, {".kelpmark-held-1-tab3 stray.tbs", true},
      {"", false},                  {"../outside/x", false},     {"/etc/passwd", false},
      {"0-0.txt/..", false},        {"tab0.tbs\n", false},       {std::string("0-0.txt\0x", 9), false},
      {"01-0.txt", false},          {"-1-0.txt", false},         {"0-0.TXT", false},
      {"tab.tbs", false},           {"categori/..", false},      {".kelpmark-held-1-../x", false},
      {"0-0 stray/../../x.txt", false}, {"1234567890-0.txt", false}, {".kelpmark-journal", false},
      {"0-0 stray.tbs", false},     {"..", false},               {".", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Notebook::IsOwnFileName(c.name), c.own) << "'" << c.name << "'";
}

TEST(StrangerJournal, ACutShortOrForeignJournalRunsNothing) {
  // The real journal, first as it is: it finishes.
  {
    Nested h;
    h.Lay(kBook);
    ASSERT_FALSE(JournalOfADelete(h).empty());
    h.Open();
    EXPECT_EQ(h.Get(h.nb + "/0-0.txt"), "A1");
    EXPECT_EQ(h.Get(h.nb + "/tab0.tbs"), "a1\r\na2\r\na3\r\na4\r\n");
    EXPECT_TRUE(Contains(h.AllBoxes(), "It has now been finished.")) << h.AllBoxes();
  }
  struct Case {
    const char* what;
    std::function<void(Nested&, std::string&)> spoil;
    const char* why;
  };
  const Case cases[] = {
      {"cut at a line end after two steps",
       [](Nested&, std::string& j) {
         size_t at = 0;
         for (int line = 0; line < 3; ++line) at = j.find('\n', at) + 1;
         j.resize(at);
       },
       "incomplete"},
      {"one step changed", [](Nested&, std::string& j) { j.replace(j.find("1-"), 0, "2"); }, "changed"},
      {"copied from another notebook folder",
       [](Nested& h, std::string& j) {
         // Same layout, another folder: as if the whole folder was copied.
         const std::string other = h.dir.file("other");
         fsys::rename(h.nb, other);
         fsys::create_directory(h.nb);
         for (auto& e : fsys::directory_iterator(other))
           if (e.path().filename() != kJournalName) fsys::copy(e.path(), h.nb + "/" + e.path().filename().string());
         (void)j;
       },
       "another notebook folder"},
      {"the folder no longer fits it",
       [](Nested& h, std::string&) {
         // A sync client replaced a note the journal moves by another file,
         // as such clients do: a new file renamed over it.
         h.Put("0-3.txt.synctmp", "A3, synced");
         fsys::rename(h.nb + "/0-3.txt.synctmp", h.nb + "/0-3.txt");
       },
       "no longer fit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Nested h;
    h.Lay(kBook);
    std::string journal = JournalOfADelete(h);
    ASSERT_FALSE(journal.empty());
    c.spoil(h, journal);
    h.Put(std::string(kJournalName), journal);
    std::map<std::string, std::string> files;
    for (auto& e : fsys::directory_iterator(h.nb))
      if (e.path().filename() != kJournalName && e.path().filename() != ".kelpmark-lock") files[e.path().filename().string()] = *h.Get(e.path().string());
    h.Open();
    std::map<std::string, std::string> after;
    for (auto& e : fsys::directory_iterator(h.nb))
      if (e.path().filename() != kRefusedJournalName && e.path().filename() != ".kelpmark-lock") after[e.path().filename().string()] = *h.Get(e.path().string());
    EXPECT_EQ(after, files) << "the folder changed";
    EXPECT_TRUE(Contains(h.AllBoxes(), c.why)) << h.AllBoxes();
    EXPECT_TRUE(Contains(h.AllBoxes(), "None of its steps was done")) << h.AllBoxes();
    EXPECT_EQ(h.Get(h.nb + "/" + std::string(kRefusedJournalName)), journal);
  }
}

// The program's own files are never followed through a link, never waited
// on, and a link at the journal's name is replaced, not written through.
TEST(StrangerJournal, ALinkOrSpecialFileAtTheJournalsNameIsReportedAndNotFollowed) {
  Nested h;
  h.Lay(kBook);
  const std::string target = h.outside + "/.bash_aliases";
  fsys::create_symlink("../outside/.bash_aliases", h.nb + "/" + std::string(kJournalName));
  h.Open();
  EXPECT_TRUE(Contains(h.AllBoxes(), "symbolic link")) << h.AllBoxes();
  h.dialogs.confirmAnswers = {true};
  h.dialogs.promptAnswers = {std::string("x$(touch${IFS}X)")};
  h.Run("AddNewTab1");
  h.Run("DeleteTab2");
  EXPECT_TRUE(h.dialogs.errors.empty()) << h.AllBoxes();
  EXPECT_FALSE(fsys::exists(target)) << "the journal was written through the link";
  EXPECT_FALSE(fsys::exists(fsys::symlink_status(h.nb + "/" + std::string(kJournalName))));
  EXPECT_EQ(h.OutsideNames(), (std::vector<std::string>{"id_rsa", "victim.txt"}));

  // A FIFO or a folder there: reported at once, left alone.
  for (const bool fifo : {true, false}) {
    Nested g;
    g.Lay(kBook);
    const std::string at = g.nb + "/" + std::string(kJournalName);
    if (fifo) ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
    else fsys::create_directory(at);
    g.Open();
    EXPECT_TRUE(Contains(g.AllBoxes(), "not a regular file")) << g.AllBoxes();
    EXPECT_TRUE(fsys::exists(fsys::symlink_status(at)));
    EXPECT_EQ(g.editor.text, "A0");
  }
}

TEST(FileLayer, ReadsTakeOnlyRegularFilesOfBoundedSize) {
  TempDir dir;
  PosixFileSystem fs;
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  fsys::create_symlink("/dev/zero", dir.file("zero"));
  fsys::create_directory(dir.file("folder"));
  dir.Write("big", std::string(4096, 'x'));
  fsys::create_symlink("big", dir.file("link"));
  struct Case { const char* name; uint64_t limit; const char* reason; };
  const Case refused[] = {
      {"fifo", kMaxReadBytes, "not a regular file"},
      {"zero", kMaxReadBytes, "not a regular file"},
      {"folder", kMaxReadBytes, "it is a folder"},
      {"big", 4095, "larger than 4095 bytes"},
      {"missing", kMaxReadBytes, "No such file or directory"},
  };
  for (const auto& c : refused) {
    try {
      fs.Read(dir.file(c.name), c.limit);
      ADD_FAILURE() << c.name << " was read";
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot open file " + dir.file(c.name) + ": " + c.reason);
    }
  }
  EXPECT_EQ(fs.Read(dir.file("big"), 4096).size(), 4096u);
  // A note may be a link; the program's own files may not.
  EXPECT_EQ(fs.Read(dir.file("link")).size(), 4096u);
  EXPECT_THROW(fs.ReadOwn(dir.file("link"), kMaxReadBytes), FileError);
  EXPECT_THROW(fs.ReadOwn(dir.file("fifo"), kMaxReadBytes), FileError);
}

// A walk reads every note into one kept buffer: each file gets its own bytes
// whatever the buffer held before, the rules are Read's, and where Exists
// says no file stands there is nothing to read.
TEST(FileLayer, AReadIntoAKeptBufferKeepsReadsRules) {
  TempDir dir;
  PosixFileSystem fs;
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  fsys::create_symlink("/dev/zero", dir.file("zero"));
  fsys::create_symlink("gone", dir.file("dangling"));
  fsys::create_directory(dir.file("folder"));
  dir.Write("big", std::string(4096, 'x'));
  std::string buffer;
  for (const char* name : {"fifo", "zero"})
    EXPECT_THROW(fs.ReadInto(dir.file(name), buffer), FileError) << name;
  try {
    fs.ReadInto(dir.file("big"), buffer, 4095);
    ADD_FAILURE() << "a file over the limit was read";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file " + dir.file("big") + ": larger than 4095 bytes");
  }
  for (const char* name : {"folder", "missing", "dangling", "big/under"})
    EXPECT_EQ(fs.ReadInto(dir.file(name), buffer), std::nullopt) << name;

  dir.Write("small", "ab\r\n");
  dir.Write("empty", "");
  dir.Write("larger", std::string(100000, 'y'));
  struct Case { const char* name; std::string bytes; };
  const Case reads[] = {{"big", std::string(4096, 'x')}, {"small", "ab\r\n"}, {"empty", ""},
                        {"larger", std::string(100000, 'y')}, {"small", "ab\r\n"}};
  for (const auto& c : reads) {
    const auto got = fs.ReadInto(dir.file(c.name), buffer);
    ASSERT_TRUE(got) << c.name;
    EXPECT_EQ(*got, c.bytes) << c.name;
  }
  // A file whose size says 0 but has bytes is read to its end, by either read.
  const auto status = fs.ReadInto("/proc/self/status", buffer);
  ASSERT_TRUE(status);
  EXPECT_NE(status->find("Name:"), std::string_view::npos);
  EXPECT_NE(fs.Read("/proc/self/status").find("Name:"), std::string::npos);
}

// Every file error says why, not only which file.
TEST(FileLayer, ErrorsCarryTheSystemsReason) {
  TempDir dir;
  PosixFileSystem fs;
  dir.Write("locked.txt", "x");
  ::chmod(dir.file("locked.txt").c_str(), 0444);
  fsys::create_directory(dir.file("0-0.txt"));
  struct Case { std::string path; std::string reason; };
  const Case cases[] = {
      {dir.file("gone/tab0.tbs"), "No such file or directory"},
      {dir.file("locked.txt"), "Permission denied"},
      {dir.file("0-0.txt"), "a folder stands at its name"},
  };
  for (const auto& c : cases) {
    try {
      fs.Write(c.path, "new");
      ADD_FAILURE() << c.path << " was written";
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot create file " + c.path + ": " + c.reason);
    }
  }
  // A full disk, where a small file system can be made for it.
  const std::string small = dir.file("small");
  fsys::create_directory(small);
  if (::geteuid() == 0 && ::system(("mount -t tmpfs -o size=64k tmpfs " + small + " 2>/dev/null").c_str()) == 0) {
    try {
      fs.Write(small + "/0-0.txt", std::string(1 << 20, 'x'));
      ADD_FAILURE() << "a full disk took the file";
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot create file " + small + "/0-0.txt: No space left on device");
    }
    EXPECT_EQ(::system(("umount " + small).c_str()), 0);
  }
}

// A start on a folder holding a FIFO, a device link and a dangling journal
// link opens, shows what can be shown and says what cannot.
TEST(StrangerFiles, AFolderOfSpecialFilesOpens) {
  Nested h;
  h.Lay(kBook);
  fsys::remove(h.nb + "/0-0.txt");
  ASSERT_EQ(::mkfifo((h.nb + "/0-0.txt").c_str(), 0600), 0);
  fsys::remove(h.nb + "/0-1.txt");
  fsys::create_symlink("/dev/zero", h.nb + "/0-1.txt");
  fsys::create_symlink("../../../outside/.bash_aliases", h.nb + "/" + std::string(kJournalName));
  h.Open();
  EXPECT_TRUE(Contains(h.editor.text, "not a regular file")) << h.editor.text;
  EXPECT_TRUE(h.session().NoteUnreadable());
  h.core->OnTabClicked(1);
  EXPECT_TRUE(Contains(h.editor.text, "not a regular file")) << h.editor.text;
  h.core->OnTabClicked(2);
  EXPECT_EQ(h.editor.text, "A2");
  EXPECT_TRUE(Contains(h.AllBoxes(), "symbolic link")) << h.AllBoxes();

  // A FIFO in place of a list is an unreadable list, said so, not a hang.
  Nested g;
  g.Lay(kBook);
  fsys::remove(g.nb + "/tab0.tbs");
  ASSERT_EQ(::mkfifo((g.nb + "/tab0.tbs").c_str(), 0600), 0);
  try {
    g.Open();
  } catch (const FileError&) {
  }
  EXPECT_TRUE(Contains(g.AllBoxes() + g.editor.text, "not a regular file")) << g.AllBoxes() << g.editor.text;
}

// Another program writes the note while saves run: what it wrote is never
// replaced unseen. It only ever writes over our own last save (as a sync
// client passing on a change would), so each of its versions must end up
// either in the note or in a kept copy.
TEST(TwoWriters, AChangeThatLandsDuringASaveIsKept) {
  for (const bool exchange : {true, false}) {
    SCOPED_TRACE(exchange ? "swapped in" : "checked just before the rename");
    TempDir dir;
    PosixFileSystem fs;
    fs.exchangeRefused = !exchange;
    const std::string note = dir.file("0-0.txt");
    const std::string ours(256 << 10, 'o');
    fs.Write(note, "ours 0 " + ours);
    int pipeFd[2];
    ASSERT_EQ(::pipe(pipeFd), 0);
    const pid_t writer = ::fork();
    if (writer == 0) {
      ::close(pipeFd[0]);
      PosixFileSystem theirs;
      int n = 0;
      const std::string stop = dir.file("stop");
      while (n < 60 && ::access(stop.c_str(), F_OK) != 0) {
        std::string now;
        try {
          now = theirs.Read(note);
        } catch (const FileError&) {
          continue;
        }
        if (!now.starts_with("ours")) continue;
        const std::string text = "theirs " + std::to_string(++n);
        theirs.Write(note, text);
        if (::write(pipeFd[1], &n, sizeof n) != sizeof n) ::_exit(1);
      }
      ::_exit(0);
    }
    ::close(pipeFd[1]);
    std::optional<FileStamp> last = fs.Stamp(note);
    std::vector<std::string> kept;
    for (int round = 1; round <= 250; ++round) {
      // Ours is written over what we loaded or last saved, as a save does.
      auto saved = fs.WriteUnlessChanged(note, "ours " + std::to_string(round) + " " + ours, last,
                                         [&](int k) { return "kept " + std::to_string(round) + "-" + std::to_string(k); });
      if (saved.kept) kept.push_back(*saved.kept);
      last = saved.written;
    }
    dir.Write("stop", "");
    int status = 0;
    ::waitpid(writer, &status, 0);
    int written = 0, n = 0;
    while (::read(pipeFd[0], &n, sizeof n) == sizeof n) written = n;
    ::close(pipeFd[0]);
    ASSERT_GT(written, 5) << "the writer never raced";
    std::set<std::string> found;
    found.insert(*dir.Read("0-0.txt"));
    for (const auto& path : kept) {
      std::ifstream in(path, std::ios::binary);
      std::ostringstream ss;
      ss << in.rdbuf();
      found.insert(ss.str());
    }
    int lost = 0;
    for (int i = 1; i <= written; ++i) lost += found.count("theirs " + std::to_string(i)) ? 0 : 1;
    // Swapped in, the check is exact. Just before the rename, a change can
    // still land in the instant between them (which is why the swap is
    // used), so there only the changes it saw are asked for.
    if (exchange) {
      EXPECT_EQ(lost, 0) << "of " << written;
    }
    EXPECT_FALSE(kept.empty()) << "no change was seen";
  }
}
