/*
 * Runs FreedesktopTrash on real files in temporary folders and checks both what Put returns and
 * what is on disk afterwards. A test builds its tree with WriteFile, gets a trash from MakeTrash
 * or the constructor, calls Put, then compares contents, modes and folder listings with what the
 * info format and the choice of trash folder require. The clock is fixed, so whole info files can
 * be compared. Mounts come either from the real lookup or from FakeMounts, which lets one
 * temporary folder pass for a second device. Tests of failure list the tree after setup and before
 * Put, so that anything left behind shows up.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "Fakes.h"
#include "base/FreedesktopTrash.h"
#include "base/HeldFiles.h"

using namespace kelp;
using kelp::test::TempDir;
namespace fs = std::filesystem;

namespace {

// tm_year counts from 1900 and tm_mon from 0, so month 2 is March and prints as 03. InfoText
// spells out the same moment, so the two must change together.
std::tm FixedTime() {
  std::tm t {};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 7;
  t.tm_min = 8;
  t.tm_sec = 9;
  return t;
}

// Gives the whole expected file, last line break included. The path goes in as passed, so callers
// encode it first, with EncodeTrashPath or by hand.
std::string InfoText(const std::string& encodedPath) {
  return "[Trash Info]\nPath=" + encodedPath + "\nDeletionDate=2026-03-05T07:08:09\n";
}

// The temp folder as the trash records it: symlinks resolved.
std::string Root(const TempDir& d) { return fs::canonical(d.path()).string(); }

// A file that cannot be opened gives nullopt, which keeps a missing file apart from an empty one,
// whose result is an empty string.
std::optional<std::string> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Makes missing parent folders and replaces an existing file. The stream is a temporary, so it is
// flushed and closed when the statement ends and the bytes can be read back at once.
void WriteFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// lstat looks at a symlink itself, not at its target. The mask keeps the sticky and set-id bits
// beside the permissions, so a comparison with 0700 fails if one of them is set. A missing path
// gives -1, which equals no mode.
int ModeOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// Directory iteration has no fixed order, so the list is sorted to make two listings comparable.
// It holds paths alone, so a changed file content has to be checked separately.
std::vector<std::string> Tree(const std::string& root) {
  std::vector<std::string> out;
  for (auto& e : fs::recursive_directory_iterator(root)) out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Searches the whole tree rather than one info/ folder, so an info file made in an unexpected
// place is found too.
std::vector<std::string> InfoFilesUnder(const std::string& root) {
  std::vector<std::string> out;
  for (auto& p : Tree(root))
    if (p.ends_with(".trashinfo")) out.push_back(p);
  return out;
}

// The parameters come in the opposite order to the fields: home is first here because most callers
// leave the data home empty, while the struct starts with the data home.
TrashEnvironment Env(std::string home, std::string dataHome = "") {
  return {std::move(dataHome), std::move(home), ::getuid()};
}

// Runs inside a folder, as the program runs inside its notebook folder, so a
// trash made relative to the current directory shows up in the test's tree.
class InsideFolder {
 public:
  explicit InsideFolder(const std::string& dir) {
    // An earlier test may have left the process in a folder since removed.
    std::error_code ec;
    // With an error code, a current folder that no longer exists yields an empty path instead of
    // an exception; the destructor then has nowhere to return to and stays put.
    old_ = fs::current_path(ec);
    // This overload throws, so a test cannot go on in the wrong folder.
    fs::current_path(dir);
  }
  // Declare the object after the TempDir: locals are destroyed in reverse order, so the process
  // leaves the folder before the TempDir goes. The error code keeps an exception from escaping the
  // destructor.
  ~InsideFolder() {
    std::error_code ec;
    if (!old_.empty()) fs::current_path(old_, ec);
  }

 private:
  fs::path old_;
};

// A temp folder on /dev/shm; empty when that is missing or on the same file
// system as the usual temp folder.
class OtherDeviceDir {
 public:
  explicit OtherDeviceDir(const std::string& than) {
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/dev/shm/kelpmark-test-XXXXXX";
    if (::mkdtemp(tmpl) == nullptr) return;
    path_ = tmpl;
    struct stat a {}, b {};
    // Equal st_dev values mean one file system, where a rename would succeed and the cross-device
    // tests would prove nothing.
    if (::stat(than.c_str(), &a) != 0 || ::stat(tmpl, &b) != 0 || a.st_dev == b.st_dev) path_.clear();
    // The destructor skips an empty path, so the folder just made has to be removed here.
    if (path_.empty()) ::rmdir(tmpl);
  }
  ~OtherDeviceDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Pretends the listed folders are mount points; a path's device is the
// position of the longest mount point it lies under.
class FakeMounts : public MountLookup {
 public:
  // Entry 0 must stay "/": Find starts from it without testing it, so it is the answer for every
  // path that no later entry covers.
  std::vector<std::string> mountPoints{"/"};
  // Answers for any string, whether or not the path exists, unlike the real lookup, which gives
  // nullopt for a missing path.
  std::optional<dev_t> DeviceOf(const std::string& path) const override { return static_cast<dev_t>(Find(path)); }
  std::string TopDirOf(const std::string& dir) const override { return mountPoints[Find(dir)]; }

 private:
  // The added slash makes a match end at a folder boundary. With "/" and "/t/usb" listed,
  // "/t/usb/a" gives 1, while "/t/usbx" gives 0. The size test lets a nested mount win over the
  // one around it, whatever their order in the list.
  size_t Find(const std::string& path) const {
    size_t best = 0;
    for (size_t i = 1; i < mountPoints.size(); ++i) {
      const std::string& m = mountPoints[i];
      const bool under = path == m || path.starts_with(m + "/");
      if (under && m.size() > mountPoints[best].size()) best = i;
    }
    return best;
  }
};

// Passes no name check as fourth argument, so trashes made here remove no leftover info files. The
// test of leftovers calls the constructor itself for that reason.
FreedesktopTrash MakeTrash(TrashEnvironment env, const MountLookup& mounts = PosixMounts()) {
  return FreedesktopTrash(std::move(env), FixedTime, mounts);
}

}  // namespace

TEST(FreedesktopTrash, PathIsUrlEncodedByteByByte) {
  struct Case { std::string raw, encoded; };
  // Slashes stay as they are, since the encoded text is still a path; other bytes outside the
  // unreserved set become a percent sign and two upper-case hex digits, so a space, byte 0x20,
  // becomes %20.
  const Case cases[] = {
      {"/home/u/0-1.txt", "/home/u/0-1.txt"},
      {"/my notes/a b", "/my%20notes/a%20b"},
      {"/100%/x", "/100%25/x"},
      {"/caf\xC3\xA9", "/caf%C3%A9"},            // UTF-8 goes out byte by byte
      {"/bad\xFF\x80", "/bad%FF%80"},            // so do bytes that are no UTF-8
      {"-_.!~*'()azAZ09", "-_.!~*'()azAZ09"},    // RFC 2396 unreserved
      {";?:@&=+$,#[]\"<>\\^`{|}", "%3B%3F%3A%40%26%3D%2B%24%2C%23%5B%5D%22%3C%3E%5C%5E%60%7B%7C%7D"},
      {"a\nb\tc\x7F", "a%0Ab%09c%7F"},           // no line break may reach the info file
      {"rel/path", "rel/path"},
      {"", ""},
  };
  // PrintToString escapes the raw bytes, which keeps a failure message readable for the inputs
  // that are not valid UTF-8.
  for (const auto& c : cases) EXPECT_EQ(EncodeTrashPath(c.raw), c.encoded) << testing::PrintToString(c.raw);
}

TEST(FreedesktopTrash, HomeTrashFollowsTheEnvironmentAndIsMadeWhenMissing) {
  struct Case {
    const char* what;
    std::string home, dataHome, trash;  // "@" stands for the temp folder
  };
  // An absolute data home wins over HOME and is enough without it. A relative or empty one falls
  // back to .local/share under HOME.
  const Case cases[] = {
      {"missing data home and parents", "@/home", "@/fresh/data/share", "@/fresh/data/share/Trash"},
      {"data home without HOME", "", "@/data", "@/data/Trash"},
      {"relative data home is ignored", "@/home", "rel/share", "@/home/.local/share/Trash"},
      {"no data home, missing HOME folder", "@/home", "", "@/home/.local/share/Trash"},
      {"trailing slashes", "@/home/", "@/data//", "@/data/Trash"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string root = Root(dir);
    // Replaces a leading "@" and passes other strings through, so the relative and the empty
    // values reach the trash unchanged.
    auto at = [&](const std::string& s) { return s.starts_with("@") ? root + s.substr(1) : s; };
    const std::string trash = at(c.trash);
    const std::string note = root + "/my notes \xC3\xBC/note.txt";
    WriteFile(note, "hello");
    // Every folder the trash has to make must be private.
    std::vector<std::string> made;
    // Has to run before Put, while the folders are still missing. It climbs from the trash to the
    // first existing folder: for "@/fresh/data/share/Trash" it collects Trash, share, data and
    // fresh.
    for (std::string p = trash; p.size() > root.size() && !fs::exists(p); p = fs::path(p).parent_path().string())
      made.push_back(p);
    made.push_back(trash + "/files");
    made.push_back(trash + "/info");

    auto t = MakeTrash(Env(at(c.home), at(c.dataHome)));
    // Had the trash used "rel/share" relative to the current directory, the folder would appear
    // beside the note and the is_empty check at the end would fail.
    InsideFolder inNotes(fs::path(note).parent_path());
    const TrashResult r = t.Put(note);

    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.trashDir, trash);
    EXPECT_EQ(r.trashedPath, trash + "/files/note.txt");
    EXPECT_EQ(r.infoPath, trash + "/info/note.txt.trashinfo");
    EXPECT_FALSE(fs::exists(note));
    EXPECT_EQ(ReadAll(r.trashedPath), "hello");
    // The temporary root is encoded as well, because its own name may hold characters that need
    // it.
    EXPECT_EQ(ReadAll(r.infoPath), InfoText(EncodeTrashPath(root) + "/my%20notes%20%C3%BC/note.txt"));
    for (const auto& d : made) EXPECT_EQ(ModeOf(d), 0700) << d;
    EXPECT_TRUE(fs::is_empty(fs::path(note).parent_path()));
  }
}

TEST(FreedesktopTrash, WithoutAUsableTrashTheFileStaysWhereItWas) {
  struct Case {
    const char* what;
    std::string home, dataHome;
    std::function<void(const std::string& root)> setup;
    TrashResult::Failure failure;
  };
  const auto none = [](const std::string&) {};
  // The first two cases give no absolute folder to build on, hence NoHomeTrash. In the other two
  // the place is known, but a plain file blocks a folder that is needed there.
  const Case cases[] = {
      {"HOME unset", "", "", none, TrashResult::Failure::NoHomeTrash},
      {"HOME and data home relative", "home", "share", none, TrashResult::Failure::NoHomeTrash},
      {"a file where the data home goes", "@/home", "",
       [](const std::string& root) { WriteFile(root + "/home/.local", "x"); }, TrashResult::Failure::NoTrashFolder},
      {"a file where files/ goes", "@/home", "",
       [](const std::string& root) { WriteFile(root + "/home/.local/share/Trash/files", "x"); },
       TrashResult::Failure::NoTrashFolder},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string root = Root(dir);
    auto at = [&](const std::string& s) { return s.starts_with("@") ? root + s.substr(1) : s; };
    const std::string note = root + "/notes/0-1.txt";
    WriteFile(note, "keep me");
    c.setup(root);
    // Taken after setup, so the blocking files belong to the expected state.
    const auto before = Tree(root);

    auto t = MakeTrash(Env(at(c.home), at(c.dataHome)));
    InsideFolder inNotes(root + "/notes");
    const TrashResult r = t.Put(note);

    EXPECT_EQ(r.failure, c.failure);
    EXPECT_FALSE(r.message.empty());
    EXPECT_TRUE(r.trashedPath.empty());
    // A second attempt through MoveToTrash has to fail as well; the checks below therefore cover
    // both calls.
    EXPECT_TRUE(t.MoveToTrash(note, {}).has_value());  // a reason, and the file stays
    EXPECT_EQ(ReadAll(note), "keep me");
    EXPECT_EQ(InfoFilesUnder(root), std::vector<std::string>{});
    // Also catches folders made on the way to the failure, such as an info/ created next to the
    // blocked files/.
    EXPECT_EQ(Tree(root), before);
  }
}

TEST(FreedesktopTrash, AMissingFileIsNotTrashedAndLeavesNoInfo) {
  TempDir dir;
  const std::string root = Root(dir);
  auto t = MakeTrash(Env(root + "/home"));
  // "/." names an existing folder but ends in no name an entry could take, so it is refused like a
  // missing file. The empty path gets the same answer.
  for (const std::string& path : {root + "/nothing.txt", root + "/.", std::string()}) {
    const TrashResult r = t.Put(path);
    EXPECT_EQ(r.failure, TrashResult::Failure::NoSuchFile) << path;
  }
  EXPECT_EQ(InfoFilesUnder(root), std::vector<std::string>{});
}

TEST(FreedesktopTrash, ANameInUseGetsTheNextFreeNumber) {
  TempDir dir;
  const std::string root = Root(dir);
  const std::string trash = root + "/home/.local/share/Trash";
  auto t = MakeTrash(Env(root + "/home"));
  // The folder's name serves as the file's content, so each trashed entry tells which note it came
  // from.
  auto put = [&](const std::string& folder) {
    const std::string note = root + "/" + folder + "/note.txt";
    WriteFile(note, folder);
    return t.Put(note);
  };

  const TrashResult first = put("a");
  const TrashResult second = put("b");
  // Leftovers of other trashers: a file without info, an info without file.
  WriteFile(trash + "/files/note.txt.3", "stray file");
  // Number 3 is now taken in files/ alone and number 4 in info/ alone. A name counts as free when
  // neither folder has it, so the third note skips both and gets 5. The second note got 2, as no
  // entry is numbered 1.
  WriteFile(trash + "/info/note.txt.4.trashinfo", "stray info");
  const TrashResult third = put("c");

  ASSERT_TRUE(first.ok() && second.ok() && third.ok());
  EXPECT_EQ(first.trashedPath, trash + "/files/note.txt");
  EXPECT_EQ(second.trashedPath, trash + "/files/note.txt.2");
  EXPECT_EQ(third.trashedPath, trash + "/files/note.txt.5");
  const std::pair<std::string, std::string> expected[] = {{"note.txt", "a"}, {"note.txt.2", "b"}, {"note.txt.5", "c"}};
  for (const auto& [entry, folder] : expected) {
    EXPECT_EQ(ReadAll(trash + "/files/" + entry), folder);
    EXPECT_EQ(ReadAll(trash + "/info/" + entry + ".trashinfo"),
              InfoText(EncodeTrashPath(root) + "/" + folder + "/note.txt"));
  }
  EXPECT_EQ(ReadAll(trash + "/files/note.txt.3"), "stray file");
  EXPECT_EQ(ReadAll(trash + "/info/note.txt.4.trashinfo"), "stray info");
}

TEST(FreedesktopTrash, AFileOnAnotherMountGoesToThatMountsTrash) {
  const std::string uid = std::to_string(::getuid());
  struct Case {
    const char* what;
    std::function<void(const std::string& top)> setup;
    std::string trash;  // under the top folder
  };
  const auto makeShared = [](mode_t mode) {
    return [mode](const std::string& top) {
      // The mode is set with chmod after creation, because a mode given at creation is cut down by
      // the umask and the bits under test could be lost.
      fs::create_directory(top + "/.Trash");
      ::chmod((top + "/.Trash").c_str(), mode);
    };
  };
  // The shared folder is used when .Trash is a real folder with the sticky bit and our place in it
  // can be a folder. In the other cases the trash falls back to .Trash-uid in the same top folder.
  const Case cases[] = {
      {"no shared .Trash", [](const std::string&) {}, ".Trash-" + uid},
      {"sticky shared .Trash", makeShared(01777), ".Trash/" + uid},
      {"shared .Trash without sticky bit", makeShared(0777), ".Trash-" + uid},
      {"sticky .Trash behind a symlink",
       [](const std::string& top) {
         fs::create_directory(top + "/real");
         ::chmod((top + "/real").c_str(), 01777);
         fs::create_directory_symlink(top + "/real", top + "/.Trash");
       },
       ".Trash-" + uid},
      {"a file named .Trash", [](const std::string& top) { WriteFile(top + "/.Trash", "x"); }, ".Trash-" + uid},
      {"sticky .Trash with a file at our place",
       [&](const std::string& top) {
         makeShared(01777)(top);
         WriteFile(top + "/.Trash/" + uid, "x");
       },
       ".Trash-" + uid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string root = Root(dir);
    const std::string top = root + "/usb";
    const std::string note = top + "/my notes/0-1.txt";
    WriteFile(note, "on the stick");
    c.setup(top);
    FakeMounts mounts;
    // Puts the note on device 1 while the home folder stays on device 0, although both lie in one
    // temporary folder.
    mounts.mountPoints.push_back(top);
    auto t = MakeTrash(Env(root + "/home"), mounts);

    const TrashResult r = t.Put(note);

    ASSERT_TRUE(r.ok()) << r.message;
    const std::string trash = top + "/" + c.trash;
    EXPECT_EQ(r.trashedPath, trash + "/files/0-1.txt");
    EXPECT_EQ(ReadAll(r.trashedPath), "on the stick");
    EXPECT_FALSE(fs::exists(note));
    // Relative to the top folder, so the stick can be mounted elsewhere.
    EXPECT_EQ(ReadAll(trash + "/info/0-1.txt.trashinfo"), InfoText("my%20notes/0-1.txt"));
    for (const std::string& d : {trash, trash + "/files", trash + "/info"}) EXPECT_EQ(ModeOf(d), 0700) << d;
    // The home trash must not even be created when the file belongs to another mount.
    EXPECT_FALSE(fs::exists(root + "/home"));
  }
}

TEST(FreedesktopTrash, WithoutATrashOnTheOtherMountNothingMoves) {
  const std::string uid = std::to_string(::getuid());
  struct Case {
    const char* what;
    std::function<void(const std::string& top)> setup;
  };
  // None of the cases has a shared .Trash, so .Trash-uid is the last choice, and each case makes
  // it unusable in another way.
  const Case cases[] = {
      {"a file named .Trash-uid", [&](const std::string& top) { WriteFile(top + "/.Trash-" + uid, "x"); }},
      {".Trash-uid is a symlink to a folder",
       [&](const std::string& top) {
         // The link's target already has both subfolders, so the link itself is what must cause
         // the refusal, not a missing folder.
         fs::create_directories(top + "/elsewhere/files");
         fs::create_directories(top + "/elsewhere/info");
         fs::create_directory_symlink(top + "/elsewhere", top + "/.Trash-" + uid);
       }},
      {"files/ of .Trash-uid is a symlink",
       [&](const std::string& top) {
         fs::create_directories(top + "/elsewhere");
         fs::create_directory(top + "/.Trash-" + uid);
         fs::create_directory_symlink(top + "/elsewhere", top + "/.Trash-" + uid + "/files");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string root = Root(dir);
    const std::string top = root + "/usb";
    const std::string note = top + "/0-1.txt";
    WriteFile(note, "stays");
    c.setup(top);
    // The listing compared below would also show an info/ folder made before the linked files/ was
    // refused.
    const auto before = Tree(root);
    FakeMounts mounts;
    mounts.mountPoints.push_back(top);
    auto t = MakeTrash(Env(root + "/home"), mounts);

    const TrashResult r = t.Put(note);

    EXPECT_EQ(r.failure, TrashResult::Failure::NoTrashFolder);
    EXPECT_FALSE(r.message.empty());
    EXPECT_EQ(ReadAll(note), "stays");
    EXPECT_EQ(Tree(root), before);  // no home trash either: that would need a copy
  }
}

TEST(FreedesktopTrash, RealLookupFindsTheHighestFolderOnTheSameDevice) {
  TempDir dir;
  const OtherDeviceDir shm(dir.path());  // below a mount point, when there is one
  const PosixMountLookup mounts;
  for (const std::string& base : {dir.path(), shm.path()}) {
    if (base.empty()) continue;
    // Resolves symlinks first, so the starts_with test below compares real paths.
    const std::string folder = fs::canonical(base).string() + "/a/b";
    fs::create_directories(folder);
    const std::string top = mounts.TopDirOf(folder);
    SCOPED_TRACE(folder + " in " + top);
    ASSERT_TRUE(folder.starts_with(top));
    // The top folder shares the device of the folder asked about and its parent does not; together
    // this makes it the highest one. "/" has no parent to compare with.
    EXPECT_EQ(mounts.DeviceOf(top), mounts.DeviceOf(folder));
    if (top != "/") {
      EXPECT_NE(mounts.DeviceOf(fs::path(top).parent_path().string()), mounts.DeviceOf(top));
    }
    EXPECT_EQ(mounts.DeviceOf(folder + "/missing"), std::nullopt);
  }
}

namespace {

// After a failed rename: the file as it was, no info left, nothing in files/.
void ExpectNothingMoved(const TrashResult& r, const std::string& note, const std::string& trash) {
  EXPECT_EQ(r.failure, TrashResult::Failure::MoveFailed) << r.message;
  EXPECT_FALSE(r.message.empty());
  EXPECT_TRUE(r.trashedPath.empty());
  EXPECT_EQ(ReadAll(note), "still here");
  // is_empty throws when the folder is missing, so these two checks also require that the trash
  // was set up before the rename was tried.
  EXPECT_TRUE(fs::is_empty(trash + "/info"));
  EXPECT_TRUE(fs::is_empty(trash + "/files"));
}

}  // namespace

TEST(FreedesktopTrash, AFolderHoldingTheTrashCannotBeMovedIntoIt) {
  TempDir dir;
  const std::string home = Root(dir) + "/home";
  const std::string note = home + "/notes/0-1.txt";
  WriteFile(note, "still here");
  auto t = MakeTrash(Env(home));

  // The trash lies in .local/share below this same folder, so the target would be inside the
  // folder being moved.
  const TrashResult r = t.Put(home);  // rename(2) refuses: EINVAL

  ExpectNothingMoved(r, note, home + "/.local/share/Trash");
  EXPECT_EQ(r.error, EINVAL);
}

TEST(FreedesktopTrash, ARenameAcrossDevicesFailsInsteadOfCopying) {
  TempDir dir;
  const OtherDeviceDir shm(dir.path());
  if (shm.path().empty()) GTEST_SKIP() << "no /dev/shm on another file system";
  const std::string note = Root(dir) + "/notes/0-1.txt";
  WriteFile(note, "still here");
  // With "/" as its single mount point it gives device 0 for both paths, so the trash takes the
  // data home and the failure comes from the rename itself.
  const FakeMounts oneMount;  // wrongly says the data home is on the note's mount
  auto t = MakeTrash(Env("", shm.path() + "/share"), oneMount);

  const TrashResult r = t.Put(note);

  ExpectNothingMoved(r, note, shm.path() + "/share/Trash");
  EXPECT_EQ(r.error, EXDEV);
}

TEST(FreedesktopTrash, AtItsFirstUseOnlyOurOwnLeftoverInfoFilesAreRemoved) {
  TempDir dir;
  const std::string root = Root(dir);
  const std::string trash = root + "/home/.local/share/Trash";
  const std::string notes = EncodeTrashPath(root) + "/my%20notes/";
  // `removed` is the expected outcome; `hasFile` puts a matching entry into files/, which makes
  // the info a live one.
  struct Info { std::string entry, text; bool removed; bool hasFile = false; };
  // An info file goes when its name is one of ours, files/ has no such entry, nobody holds its
  // lock, and its text is either cut short or names a path ending in the entry's own name, without
  // any number. Each kept case breaks one of these conditions.
  const Info infos[] = {
      {"0-1.txt", InfoText(notes + "0-1.txt"), true},  // its name is free again below
      {"tab2.tbs.3", "", true},                        // killed before a byte was written
      {"categori.2", "[Trash Info]\nPa", true},          // and in the middle of it
      {".kelpmark-held-x", InfoText(notes + ".kelpmark-held-x"), true},
      {"0-7.txt", "[Trash Info]\nPath=0-7.txt\n", true},  // in a mount's own trash
      {"0-2.txt", InfoText(notes + "0-2.txt"), false, true},        // its file is there
      {"photo.jpg", InfoText(notes + "photo.jpg"), false},          // not a name of ours
      {"0-3.txt", InfoText("/elsewhere/other.txt"), false},         // about another file
      {"0-4.txt", "[Desktop Entry]\n", false},                      // not an info of ours
      {"0-5.txt", InfoText(notes + "0-5.txt"), false},              // held by a Put at work
      {"0-6.txt.02", InfoText(notes + "0-6.txt"), false},           // no number the trash gives
  };
  for (const auto& i : infos) {
    WriteFile(trash + "/info/" + i.entry + ".trashinfo", i.text);
    if (i.hasFile) WriteFile(trash + "/files/" + i.entry, "trashed");
  }
  WriteFile(trash + "/files/0-9.txt", "a file without info");
  // The link must stay in place. is_symlink below looks at the link itself, so the check does not
  // depend on what its target has become.
  fs::create_symlink(trash + "/info/0-1.txt.trashinfo", trash + "/info/0-8.txt.trashinfo");
  // A flock lock belongs to the open file description, so the trash's own open of this file meets
  // the lock even within one process. It has to be held until Put has returned.
  const int held = ::open((trash + "/info/0-5.txt.trashinfo").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  const std::string note = root + "/my notes/0-1.txt";
  WriteFile(note, "new");

  FreedesktopTrash t(Env(root + "/home"), FixedTime, PosixMounts(), IsOwnTrashedName);
  const TrashResult r = t.Put(note);
  ::close(held);

  ASSERT_TRUE(r.ok()) << r.message;
  // Getting the plain name and not "0-1.txt.2" shows that the leftovers are cleared before Put
  // chooses a name.
  EXPECT_EQ(r.trashedPath, trash + "/files/0-1.txt");
  EXPECT_EQ(ReadAll(trash + "/info/0-1.txt.trashinfo"), InfoText(notes + "0-1.txt"));
  for (const auto& i : infos) {
    // Put has written a new info under this name, so its existence says nothing about the old one.
    if (i.entry == "0-1.txt") continue;
    EXPECT_EQ(fs::exists(trash + "/info/" + i.entry + ".trashinfo"), !i.removed) << i.entry;
  }
  EXPECT_TRUE(fs::is_symlink(trash + "/info/0-8.txt.trashinfo"));
  EXPECT_EQ(ReadAll(trash + "/files/0-2.txt"), "trashed");
  EXPECT_EQ(ReadAll(trash + "/files/0-9.txt"), "a file without info");
  // Without our names the trash removes nothing.
  WriteFile(trash + "/info/0-7.txt.trashinfo", "");
  FreedesktopTrash plain(Env(root + "/home"), FixedTime);
  // An empty info file under this name would be removed by a trash that knows our names, as with
  // "tab2.tbs.3" above; without the name check the count stays 0.
  EXPECT_EQ(plain.RemoveLeftoverInfo(trash), 0);
  EXPECT_TRUE(fs::exists(trash + "/info/0-7.txt.trashinfo"));
}
