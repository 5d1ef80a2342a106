// Help > "Conflict Copies...": our outside-change copies and sync clients'
// conflict files, each with the note it belongs to.
#include <gtest/gtest.h>

#include <filesystem>

#include "Fakes.h"
#include "NotebookFixture.h"
#include "tools/ConflictCopies.h"

using namespace kelp;
using namespace kelp::test;

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(ConflictCopies, EachKindOfNameIsMappedToItsFile) {
  struct Case {
    const char* name;
    const char* original;  // "" when it is no copy of a notebook file
    int category, tab;
    bool ours;
  };
  const Case cases[] = {
      {"0-1 (changed outside 2026-01-02 10-20).txt", "0-1.txt", 0, 1, true},
      {"0-1 (changed outside 2026-01-02 10-20) 2.txt", "0-1.txt", 0, 1, true},
      {"12-3.sync-conflict-20260102-102030-ABCDEFG.txt", "12-3.txt", 12, 3, false},
      {"tab1.sync-conflict-20260102-102030-ABCDEFG.tbs", "tab1.tbs", 1, -1, false},
      {"categori.sync-conflict-20260102-102030-ABCDEFG", "categori", -1, -1, false},
      {"0-0 (conflicted copy).txt", "0-0.txt", 0, 0, false},
      {"0-0 (Bob's conflicted copy 2026-01-02).txt", "0-0.txt", 0, 0, false},
      {"tab0 (conflicted copy 2026-01-02 102030).tbs", "tab0.tbs", 0, -1, false},
      // A sync client's conflict of a copy we kept: it is of the note.
      {"1-0 (changed outside 2026-01-02 10-20).sync-conflict-20260102-102030-ABCDEFG.txt", "1-0.txt", 1, 0, false},
      {"0-1.txt", "", 0, 0, false},
      {"categori", "", 0, 0, false},
      {"notes.sync-conflict-20260102-102030-ABCDEFG.txt", "", 0, 0, false},
      {"01-1 (conflicted copy).txt", "", 0, 0, false},
      {"photo (conflicted copy).jpg", "", 0, 0, false},
      {"0-1 (changed outside 2026-01-02 10-20).png", "", 0, 0, false},
      {".kelpmark-journal.sync-conflict-20260102-102030-ABCDEFG", "", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto copy = ConflictCopyOf(c.name);
    if (!*c.original) {
      EXPECT_FALSE(copy.has_value());
      continue;
    }
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->original, c.original);
    EXPECT_EQ(copy->category, c.category);
    EXPECT_EQ(copy->tab, c.tab);
    EXPECT_EQ(copy->ours, c.ours);
  }
}

TEST(ConflictCopies, ShownNamesCannotPassForOthers) {
  EXPECT_EQ(ShownName("0-0 (conflicted\r\ncopy).txt"), "0-0 (conflicted??copy).txt");
  // RIGHT-TO-LEFT OVERRIDE and a direction mark.
  EXPECT_EQ(ShownName("0-0 (conflicted copy)\xe2\x80\xae" "txt.exe"), "0-0 (conflicted copy)?txt.exe");
  EXPECT_EQ(ShownName("a\xe2\x80\x8f" "b\xe2\x81\xa6" "c"), "a?b?c");
  EXPECT_EQ(ShownName("Caf\xc3\xa9 \xff"), "Caf\xc3\xa9 \xff");
}

struct WithCopies : Harness {
  std::string outside = dir.file("../kelpmark-outside-secret.txt");
  WithCopies() {
    Lay(dir, {{"work", {{"plan", "our plan"}, {"todo", "our todo"}}}, {"home", {{"x", "ex"}}}});
    dir.Write("0-1 (changed outside 2026-01-02 10-20).txt", "their todo");
    dir.Write("1-0.sync-conflict-20260102-102030-ABCDEFG.txt", "their ex");
    dir.Write("tab0 (conflicted copy).tbs", "plan\r\ntodo\r\nnew\r\n");
    dir.Write("0-7 (conflicted copy).txt", "of a tab that is gone");
    dir.Write("0-0 (B\nob's conflicted copy).txt", "odd name");
    // Notes no list names: of a category gone, of a tab gone; an empty one
    // holds nothing to find.
    dir.Write("2-0.txt", "typed in a category deleted elsewhere");
    dir.Write("1-4.txt", "of a tab gone");
    dir.Write("0-5.txt", "");
    // Not files of the folder's own: a link out of it, a folder.
    std::ofstream(outside) << "secret";
    std::filesystem::create_symlink(outside, dir.file("0-0 (conflicted copy).txt"));
    std::filesystem::create_directory(dir.file("0-0.sync-conflict-20260102-102030-ABCDEFG.txt"));
    Start();
  }
  ~WithCopies() { std::filesystem::remove(outside); }
};

TEST(ConflictCopies, TheListNamesEachCopysNoteAndLeavesOutWhatIsNoFileOfTheFolder) {
  WithCopies h;
  EXPECT_TRUE(h.Run("ConflictCopies1"));
  ASSERT_EQ(h.copies.lists.size(), 1u);
  const auto& rows = h.copies.lists[0];
  ASSERT_EQ(rows.size(), 7u);
  std::string all;
  for (const auto& row : rows) all += row + "\n";
  EXPECT_FALSE(Contains(all, "0-0 (conflicted copy).txt"));
  EXPECT_FALSE(Contains(all, "0-0.sync-conflict"));
  // Sorted by name; each with what it belongs to.
  EXPECT_TRUE(Contains(rows[0], "0-0 (B?ob's conflicted copy).txt")) << rows[0];
  EXPECT_TRUE(Contains(rows[0], "category \"work\", tab \"plan\"")) << rows[0];
  EXPECT_TRUE(Contains(rows[1], "0-1 (changed outside")) << rows[1];
  EXPECT_TRUE(Contains(rows[1], "kept here; category \"work\", tab \"todo\"")) << rows[1];
  EXPECT_TRUE(Contains(rows[2], "0-7 (conflicted copy).txt")) << rows[2];
  EXPECT_TRUE(Contains(rows[2], "0-7.txt (no such tab now)")) << rows[2];
  EXPECT_TRUE(Contains(rows[3], "sync client; category \"home\", tab \"x\"")) << rows[3];
  EXPECT_TRUE(Contains(rows[4], "the tab list of category \"work\"")) << rows[4];
  // Then the notes no list names.
  EXPECT_TRUE(Contains(rows[5], "1-4.txt   (a note no list names: its tab is not listed)")) << rows[5];
  EXPECT_TRUE(Contains(rows[6], "2-0.txt   (a note no list names: its category is not listed)")) << rows[6];
  EXPECT_FALSE(Contains(all, "0-5.txt"));
  EXPECT_TRUE(h.copies.shown.empty());
}

TEST(ConflictCopies, OpeningOneShowsItsNoteAndTheCopyBesideIt) {
  WithCopies h;
  h.editor.Type(" typed");
  h.copies.answers = {3};  // the sync client's copy of home / x
  EXPECT_TRUE(h.Run("ConflictCopies1"));
  EXPECT_EQ(h.state().CurrentCategory, 1);
  EXPECT_EQ(h.state().CurrentTab, 0);
  EXPECT_EQ(h.editor.text, "ex");
  // What was typed went to its own note first.
  EXPECT_EQ(h.dir.Read("0-0.txt"), "our plan typed");
  ASSERT_EQ(h.copies.shown.size(), 1u);
  EXPECT_EQ(h.copies.shown[0].text, "their ex");
  EXPECT_TRUE(Contains(h.copies.shown[0].title, "1-0.txt"));
  // Shown, not taken in: the note and the copy stay as they are.
  EXPECT_EQ(h.dir.Read("1-0.txt"), "ex");
  EXPECT_TRUE(h.dir.Exists("1-0.sync-conflict-20260102-102030-ABCDEFG.txt"));
}

TEST(ConflictCopies, ANoteNoListNamesIsShownWhereItIs) {
  WithCopies h;
  h.copies.answers = {6};
  EXPECT_TRUE(h.Run("ConflictCopies1"));
  EXPECT_EQ(h.state().CurrentCategory, 0);
  EXPECT_EQ(h.state().CurrentTab, 0);
  ASSERT_EQ(h.copies.shown.size(), 1u);
  EXPECT_EQ(h.copies.shown[0].text, "typed in a category deleted elsewhere");
}

TEST(ConflictCopies, WithoutCopiesTheUserIsToldSo) {
  Harness h;
  h.dir.Write("0-0.txt", "note");
  h.Start();
  EXPECT_TRUE(h.Run("ConflictCopies1"));
  EXPECT_TRUE(h.copies.lists.empty());
  ASSERT_EQ(h.dialogs.infos.size(), 1u);
  EXPECT_TRUE(Contains(h.dialogs.infos[0], "no conflict copies"));
}
