// The transaction service on its own: what each tab transaction leaves on
// disk and the change it hands the session; and through the window, each
// command shows its change with one notification.
#include <gtest/gtest.h>

#include "Fakes.h"
#include "NotebookFixture.h"
#include "store/NotebookTransactions.h"

using namespace kelp;
using namespace kelp::test;

namespace {

// No list changes behind the transactions' back here.
struct NoWatch : ListWatch {
  void BeforeWrite(std::string_view) override {}
  void Written(std::string_view) override {}
};

const NotebookLayout kBook = {{"A", {{"a0", "A0"}, {"a1", "A1"}, {"a2", std::nullopt}}}, {"B", {{"b0", "B0"}}}};

}  // namespace

TEST(NotebookTransactions, EachReturnsTheChangeItMadeOnDisk) {
  struct Case {
    const char* what;
    std::function<TabsChange(NotebookTransactions&)> run;
    TabsChange change;
    NotebookLayout after;
  };
  const NameList a = {"a0", "a1", "a2"};
  const Case cases[] = {
      {"add", [&](auto& t) { return t.AddTab(0, a, "new"); }, {0, {"a0", "a1", "a2", "new"}, 3, true, {}},
       {{"A", {{"a0", "A0"}, {"a1", "A1"}, {"a2", std::nullopt}, {"new", std::nullopt}}}, kBook[1]}},
      {"add with text", [&](auto& t) { return t.AddTab(0, a, "in.txt", std::string("IN")); },
       {0, {"a0", "a1", "a2", "in.txt"}, 3, true, {}},
       {{"A", {{"a0", "A0"}, {"a1", "A1"}, {"a2", std::nullopt}, {"in.txt", "IN"}}}, kBook[1]}},
      {"rename", [&](auto& t) { return t.RenameTab(0, a, 1, "one"); }, {0, {"a0", "one", "a2"}, 1, false, {}},
       {{"A", {{"a0", "A0"}, {"one", "A1"}, {"a2", std::nullopt}}}, kBook[1]}},
      {"delete", [&](auto& t) { return t.DeleteTab(0, a, 0); }, {0, {"a1", "a2"}, 0, true, {}},
       {{"A", {{"a1", "A1"}, {"a2", std::nullopt}}}, kBook[1]}},
      {"delete the last", [&](auto& t) { return t.DeleteTab(0, a, 2); }, {0, {"a0", "a1"}, 1, true, {}},
       {{"A", {{"a0", "A0"}, {"a1", "A1"}}}, kBook[1]}},
      {"swap", [&](auto& t) { return t.SwapTabs(0, a, 0, 1); }, {0, {"a1", "a0", "a2"}, 1, false, {}},
       {{"A", {{"a1", "A1"}, {"a0", "A0"}, {"a2", std::nullopt}}}, kBook[1]}},
      {"duplicate", [&](auto& t) { return t.DuplicateTab(0, a, 1, "copy"); },
       {0, {"a0", "a1", "a2", "copy"}, 3, true, {}},
       {{"A", {{"a0", "A0"}, {"a1", "A1"}, {"a2", std::nullopt}, {"copy", "A1"}}}, kBook[1]}},
      {"move", [&](auto& t) { return t.MoveTab(0, a, 0, 1, std::nullopt); }, {1, {"b0", "a0"}, 1, true, {}},
       {{"A", {{"a1", "A1"}, {"a2", std::nullopt}}}, {"B", {{"b0", "B0"}, {"a0", "A0"}}}}},
      {"empty the only tab", [&](auto& t) { return t.EmptyOnlyTab(1, {"b0"}, std::string("fresh")); },
       {1, {"fresh"}, 0, true, {}}, {kBook[0], {"B", {{"fresh", ""}}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir, trashDir;
    Lay(dir, kBook);
    PosixFileSystem fs;
    Notebook nb(fs);
    nb.SetFolder(dir.path());
    FakeTrash trash;
    trash.folder = trashDir.path();
    NoWatch watch;
    NotebookTransactions transactions(nb, trash, watch);
    const TabsChange got = c.run(transactions);
    EXPECT_EQ(got.category, c.change.category);
    EXPECT_EQ(got.tabs, c.change.tabs);
    EXPECT_EQ(got.tab, c.change.tab);
    EXPECT_EQ(got.noteReplaced, c.change.noteReplaced);
    EXPECT_EQ(got.notices, c.change.notices);
    EXPECT_EQ(ReadBack(dir), c.after);
  }
}

// What the user must hear comes back with the change, in the order it
// happened: a note the trash refused, then a stray file kept aside.
TEST(NotebookTransactions, NoticesComeBackWithTheChange) {
  TempDir dir;
  Lay(dir, kBook);
  dir.Write("0-3.txt", "stray");
  PosixFileSystem fs;
  Notebook nb(fs);
  nb.SetFolder(dir.path());
  FakeTrash trash;
  trash.available = false;
  NoWatch watch;
  NotebookTransactions transactions(nb, trash, watch);
  const TabsChange added = transactions.AddTab(0, {"a0", "a1", "a2"}, "new");
  ASSERT_EQ(added.notices.size(), 1u);
  EXPECT_NE(added.notices[0].find("0-3 stray.txt"), std::string::npos) << added.notices[0];
  EXPECT_EQ(dir.Read("0-3 stray.txt"), "stray");
  const TabsChange deleted = transactions.DeleteTab(0, added.tabs, 0);
  ASSERT_EQ(deleted.notices.size(), 1u);
  EXPECT_NE(deleted.notices[0].find("It is kept as"), std::string::npos) << deleted.notices[0];
}

// A command's change reaches the views once: the move commands and the lower
// strip are worked out once per command, not once per list and again per note.
TEST(NotebookTransactions, ACommandShowsItsChangeWithOneNotification) {
  struct Case { const char* entry; std::function<void(Harness&)> answer; };
  const Case cases[] = {
      {"AddNewTab1", [](Harness& h) { h.dialogs.promptAnswers = {std::string("n")}; }},
      {"RenameTab1", [](Harness& h) { h.dialogs.promptAnswers = {std::string("r")}; }},
      {"DeleteTab2", [](Harness& h) { h.dialogs.confirmAnswers = {true}; }},
      {"MoveRight2", [](Harness&) {}},
      {"DuplicateNote1", [](Harness& h) { h.dialogs.promptAnswers = {std::string("d")}; }},
      {"MoveToCategorie1", [](Harness& h) { h.chooser.okPresses = {1}; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    Harness h;
    Lay(h.dir, kBook);
    h.Start();
    int heard = 0;
    h.session().noteShown.Connect(ShowPhase::Decorate, [&heard] { ++heard; });
    h.session().tabsChanged.Connect([&heard] { ++heard; });
    c.answer(h);
    const auto before = ReadBack(h.dir);
    ASSERT_TRUE(h.Run(c.entry));
    ASSERT_NE(ReadBack(h.dir), before) << "the command changed nothing";
    EXPECT_EQ(heard, 1);
  }
}

// A list another program changed (a sync client brought a tab from another
// computer) is never written over from the copy read before: the command is
// refused, the lists are read again, and given once more it keeps both.
TEST(NotebookTransactions, AListChangedOutsideIsNotWrittenFromAStaleCopy) {
  struct Case {
    const char* what;
    std::function<void(Harness&)> outside;
    std::function<void(Harness&)> command;
    std::function<void(Harness&)> check;
  };
  const Case cases[] = {
      {"a tab added elsewhere, then a rename here",
       [](Harness& h) { h.dir.Write("tab0.tbs", "a0\r\na1\r\na2\r\nfrom elsewhere\r\n"); },
       [](Harness& h) {
         h.dialogs.promptAnswers = {std::string("renamed")};
         h.Run("RenameTab1");
       },
       [](Harness& h) { EXPECT_EQ(h.dir.Read("tab0.tbs"), "renamed\r\na1\r\na2\r\nfrom elsewhere\r\n"); }},
      {"a category added elsewhere, then a tab width here",
       [](Harness& h) { h.dir.Write("categori", "A\r\nB\r\nfrom elsewhere\r\n"); },
       [](Harness& h) {
         h.dialogs.promptAnswers = {std::string("40")};
         h.Run("TabsSizeInThisCategory1");
       },
       [](Harness& h) { EXPECT_EQ(h.dir.Read("categori"), "A%40\r\nB\r\nfrom elsewhere\r\n"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    Lay(h.dir, kBook);
    h.Start();
    c.outside(h);
    c.command(h);
    ASSERT_EQ(h.dialogs.errors.size(), 1u);
    EXPECT_NE(h.dialogs.errors[0].find("another program changed it"), std::string::npos) << h.dialogs.errors[0];
    // Read again: given once more, the command keeps what came from outside.
    c.command(h);
    EXPECT_EQ(h.dialogs.errors.size(), 1u);
    c.check(h);
  }
}
