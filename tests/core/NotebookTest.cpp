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
    EXPECT_EQ(std::string(e.what()), "Cannot create file " + dir.path() + "/gone/tab0.tbs");
  }
}

TEST(Notebook, LeftoverTemporariesAreRemovedWhenTheFolderIsOpened) {
  TempDir dir;
  PosixFileSystem fs;
  Notebook nb(fs);
  nb.SetFolder(dir.path());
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
  EXPECT_FALSE(nb.ReadList("categori").has_value());
  EXPECT_FALSE(nb.ReadNote("0-0.txt").has_value());
  EXPECT_EQ(Notebook::NoteName(10, 2), "10-2.txt");
  EXPECT_EQ(Notebook::TabListName(3), "tab3.tbs");
  EXPECT_EQ(WithTrailingSlash("/"), "/");
  EXPECT_EQ(WithTrailingSlash("/home/a"), "/home/a/");
}
