/*
 * Runs the notebook's file operations on a real temporary folder through the POSIX file layer,
 * then checks the bytes, names and metadata left on disk. The first tests go through Notebook,
 * which needs SetFolder before it can turn a bare name into a path. The last calls the file system
 * directly with full paths, since links, modes and owners belong to that layer.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "Fakes.h"
#include "base/Notebook.h"

using namespace kelp;
using namespace kelp::test;

TEST(Notebook, WritesReplaceTheWholeFileAndLeaveNoTemporary) {
  TempDir dir;
  PosixFileSystem fs;
  Notebook nb(fs);
  nb.SetFolder(dir.path());
  // Longer than the new text, so a write over the old bytes without truncation would leave a tail
  // and fail the comparison.
  dir.Write("0-0.txt", "a much longer old text that must not shine through");
  nb.WriteNote("0-0.txt", "new");
  EXPECT_EQ(dir.Read("0-0.txt"), "new");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"0-0.txt"});
}

TEST(Notebook, WriteIntoAMissingFolderFailsWithCreateError) {
  TempDir dir;
  PosixFileSystem fs;
  Notebook nb(fs);
  nb.SetFolder(dir.path() + "/gone");
  try {
    nb.WriteList("tab0.tbs", {"a"});
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.kind(), FileError::Kind::Create);
    // The message names the note list asked for, not a temporary, and ends with the system's text
    // for ENOENT.
    EXPECT_EQ(std::string(e.what()), "Cannot create file " + dir.path() + "/gone/tab0.tbs: No such file or directory");
  }
}

TEST(Notebook, LeftoverTemporariesAreRemovedWhenTheFolderIsOpened) {
  TempDir dir;
  PosixFileSystem fs;
  Notebook nb(fs);
  nb.SetFolder(dir.path());
  // Written after SetFolder, so only the RemoveLeftoverTemps call below can account for its
  // removal.
  dir.Write(".kelpmark-save-abc123", "half a note");
  dir.Write("0-0.txt", "kept");
  nb.RemoveLeftoverTemps();
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"0-0.txt"});
}

TEST(Notebook, MissingFilesReadAsNothing) {
  TempDir dir;
  PosixFileSystem fs;
  Notebook nb(fs);
  nb.SetFolder(dir.path());
  // No value, rather than an empty one, tells a missing file from an empty file.
  EXPECT_FALSE(nb.ReadList("categori").has_value());
  EXPECT_FALSE(nb.ReadNote("0-0.txt").has_value());
  EXPECT_EQ(Notebook::NoteName(10, 2), "10-2.txt");
  EXPECT_EQ(Notebook::TabListName(3), "tab3.tbs");
  EXPECT_EQ(WithTrailingSlash("/"), "/");
  EXPECT_EQ(WithTrailingSlash("/home/a"), "/home/a/");
}

// Saving replaces a file's bytes, not what the user made of the file: a
// link, its mode, its owner, a read-only mark.
TEST(FileLayer, ASaveKeepsLinksModesOwnersAndReadOnlyFiles) {
  TempDir dir;
  PosixFileSystem fs;
  namespace fsys = std::filesystem;
  fsys::create_directory(dir.file("elsewhere"));

  // Through a link to a file in another folder, and a dangling one.
  dir.Write("elsewhere/real.txt", "old");
  // A relative target resolves against the link's own folder, not the working directory.
  fsys::create_symlink("elsewhere/real.txt", dir.file("0-0.txt"));
  fsys::create_symlink("missing-target.txt", dir.file("0-1.txt"));
  fs.Write(dir.file("0-0.txt"), "new");
  fs.Write(dir.file("0-1.txt"), "made");
  EXPECT_TRUE(fsys::is_symlink(dir.file("0-0.txt")));
  EXPECT_EQ(dir.Read("elsewhere/real.txt"), "new");
  EXPECT_TRUE(fsys::is_symlink(dir.file("0-1.txt")));
  EXPECT_EQ(dir.Read("missing-target.txt"), "made");

  // The mode stays.
  dir.Write("0-2.txt", "x");
  ::chmod(dir.file("0-2.txt").c_str(), 0640);
  fs.Write(dir.file("0-2.txt"), "y");
  struct stat st {};
  ASSERT_EQ(::stat(dir.file("0-2.txt").c_str(), &st), 0);
  // The mask drops the file type bits and keeps permissions plus setuid, setgid and sticky.
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // A read-only note is refused, even for root, and left as it was.
  dir.Write("0-3.txt", "keep me");
  ::chmod(dir.file("0-3.txt").c_str(), 0444);
  // Root passes the kernel's permission check, so the refusal has to come from looking at the
  // mode.
  EXPECT_THROW(fs.Write(dir.file("0-3.txt"), "overwritten"), FileError);
  EXPECT_EQ(dir.Read("0-3.txt"), "keep me");

  // Another user's note keeps its owner (where we may set it, as root).
  if (::geteuid() == 0) {
    dir.Write("0-4.txt", "theirs");
    ASSERT_EQ(::chown(dir.file("0-4.txt").c_str(), 1234, 1234), 0);
    // A replacement file created by root would belong to root unless its owner were set back to
    // 1234.
    fs.Write(dir.file("0-4.txt"), "edited");
    ASSERT_EQ(::stat(dir.file("0-4.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 1234u);
    EXPECT_EQ(dir.Read("0-4.txt"), "edited");
  }
  for (const auto& name : dir.Names()) EXPECT_FALSE(name.starts_with(".kelpmark-save-")) << name;
}
