// Another program (a sync client) changes the notebook while it is open:
// what it changed is shown, what the user typed is kept, and our own
// writes are never taken for another program's.
#include <gtest/gtest.h>

#include "Fakes.h"
#include "NotebookFixture.h"

using namespace kelp;
using namespace kelp::test;

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string ManyLines(const std::string& word, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += word + std::to_string(i) + "\r\n";
  return out;
}

struct Open : Harness {
  Open() {
    Lay(dir, {{"work", {{"a", ManyLines("line", 40)}, {"b", "bee"}, {"c", std::nullopt}}}, {"home", {{"x", "ex"}}}});
    Start();
    // The caret on line 5, after 2 characters; line 3 at the top.
    editor.SelectInTextLine(5, 2, 2);
    editor.topLine = 3;
  }
  void ExpectPlaceKept() {
    EXPECT_EQ(editor.CaretPlace().line, 5);
    EXPECT_EQ(editor.CaretPlace().character, 2);
    EXPECT_EQ(editor.topLine, 3);
  }
};

}  // namespace

TEST(OutsideChanges, AChangedNoteWithoutTypingIsReadAgainInPlace) {
  Open h;
  const size_t writesBefore = h.fs.written.size();
  h.dir.Write("0-0.txt", ManyLines("theirs", 41));
  h.folderWatch.Fire();
  EXPECT_EQ(h.editor.text, ManyLines("theirs", 41));
  h.ExpectPlaceKept();
  EXPECT_FALSE(h.state().NoteModified);
  ASSERT_EQ(h.folderWatch.notices.size(), 1u);
  EXPECT_TRUE(Contains(h.folderWatch.notices[0], "0-0.txt"));
  EXPECT_TRUE(h.dialogs.infos.empty());
  // Read, not written back.
  EXPECT_EQ(h.fs.written.size(), writesBefore);
  // Switching away writes nothing and keeps no copy.
  h.core->OnTabClicked(1);
  EXPECT_EQ(h.dir.Read("0-0.txt"), ManyLines("theirs", 41));
  EXPECT_EQ(h.dir.Names(), (std::vector<std::string>{"0-0.txt", "0-1.txt", "1-0.txt", "categori", "tab0.tbs", "tab1.tbs"}));
}

TEST(OutsideChanges, UnsavedTypingIsKeptAndTheirsBecomesTheCopyAtTheSave) {
  Open h;
  h.editor.Type("mine");
  h.dir.Write("0-0.txt", "theirs");
  h.folderWatch.Fire();
  h.folderWatch.Fire();  // a later burst, the same change: told once
  EXPECT_EQ(h.editor.text, ManyLines("line", 40) + "mine");
  EXPECT_TRUE(h.state().NoteModified);
  ASSERT_EQ(h.folderWatch.notices.size(), 1u);
  EXPECT_TRUE(Contains(h.folderWatch.notices[0], "unsaved text is kept"));
  h.core->OnTabClicked(1);
  EXPECT_EQ(h.dir.Read("0-0.txt"), ManyLines("line", 40) + "mine");
  std::string copy;
  for (const auto& name : h.dir.Names())
    if (Contains(name, "(changed outside")) copy = name;
  ASSERT_FALSE(copy.empty());
  EXPECT_EQ(h.dir.Read(copy), "theirs");
}

// The lists are read again, the shown note stays where it was (saved first
// when typed in), and nothing is written from the old lists.
TEST(OutsideChanges, ChangedListsAreReadAgain) {
  struct Case {
    const char* what;
    std::string file, bytes;
    std::vector<std::string> tabs, categories;
  };
  const Case cases[] = {
      {"a tab added", "tab0.tbs", "a\r\nb\r\nc\r\nnew\r\n", {"a", "b", "c", "new"}, {"work", "home"}},
      {"a tab renamed", "tab0.tbs", "a\r\nbee!\r\nc\r\n", {"a", "bee!", "c"}, {"work", "home"}},
      {"a category added", "categori", "work\r\nhome\r\nmore\r\n", {"a", "b", "c"}, {"work", "home", "more"}},
  };
  for (const Case& c : cases) {
    for (const bool typed : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (typed ? ", typed" : ""));
      Open h;
      if (typed) {
        h.editor.Type("mine");
        h.editor.SelectInTextLine(5, 2, 2);
        h.editor.topLine = 3;
      }
      h.dir.Write(c.file, c.bytes);
      h.folderWatch.Fire();
      EXPECT_EQ(h.session().TabList(), c.tabs);
      EXPECT_EQ(h.tabs.tabs, c.tabs);
      EXPECT_EQ(h.categories.items, c.categories);
      EXPECT_EQ(h.state().CurrentCategory, 0);
      EXPECT_EQ(h.state().CurrentTab, 0);
      h.ExpectPlaceKept();
      EXPECT_EQ(h.dir.Read(c.file), c.bytes);
      EXPECT_EQ(h.dir.Read("0-0.txt"), ManyLines("line", 40) + (typed ? "mine" : ""));
      EXPECT_EQ(h.folderWatch.notices.size(), 1u);
      // A command after it runs on the new list.
      h.dialogs.promptAnswers = {std::string("later")};
      EXPECT_TRUE(h.Run("AddNewTab2"));
      EXPECT_TRUE(h.dialogs.errors.empty());
      EXPECT_TRUE(Contains(*h.dir.Read("tab0.tbs"), JoinListEntries(c.tabs)));
    }
  }
}

// Our own saves and commands change the files too: none of them is taken
// for another program's change (no notice, the caret where it was).
TEST(OutsideChanges, OwnWritesAreNotTakenForOutsideChanges) {
  struct Case {
    const char* what;
    std::function<void(Open&)> act;
  };
  const Case cases[] = {
      {"typing saved", [](Open& h) { h.editor.Type("mine"); EXPECT_TRUE(h.Run("Save1")); }},
      {"a tab added",
       [](Open& h) {
         h.dialogs.promptAnswers = {std::string("new")};
         EXPECT_TRUE(h.Run("AddNewTab2"));
         h.editor.Type("in the new tab");
         h.core->OnTabClicked(0);
       }},
      {"the tab renamed",
       [](Open& h) {
         h.dialogs.promptAnswers = {std::string("renamed")};
         EXPECT_TRUE(h.Run("RenameTab2"));
       }},
      {"the tab moved", [](Open& h) { EXPECT_TRUE(h.Run("MoveRight2")); }},
      {"another tab shown and back",
       [](Open& h) {
         h.editor.Type("mine");
         h.core->OnTabClicked(2);
         h.editor.Type("new note");
         h.core->OnTabClicked(0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open h;
    c.act(h);
    ASSERT_TRUE(h.dialogs.errors.empty());
    const std::string text = h.editor.text;
    h.editor.SelectInTextLine(5, 2, 2);
    h.editor.topLine = 3;
    h.folderWatch.Fire();
    EXPECT_TRUE(h.folderWatch.notices.empty()) << h.folderWatch.notices[0];
    EXPECT_EQ(h.editor.text, text);
    h.ExpectPlaceKept();
  }
}

// A change that lands while a command runs (its box open, the event loop
// running) waits until the command has ended.
TEST(OutsideChanges, AChangeDuringACommandWaitsForItsEnd) {
  Open h;
  std::vector<std::string> tabsInside;
  h.commands().Register(CommandId::ShowAbout, [&h, &tabsInside] {
    h.dir.Write("tab0.tbs", "a\r\nb\r\nc\r\nnew\r\n");
    h.folderWatch.Fire();
    tabsInside = h.session().TabList();
  });
  EXPECT_TRUE(h.Run("about2"));
  EXPECT_EQ(tabsInside, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(h.session().TabList(), (std::vector<std::string>{"a", "b", "c", "new"}));
}

// What is watched follows the shown position.
TEST(OutsideChanges, TheShownListsAndNoteAreWatched) {
  Open h;
  EXPECT_EQ(h.folderWatch.folder, h.session().Files().Folder());
  auto path = [&h](const std::string& name) { return h.session().Files().PathOf(name); };
  EXPECT_EQ(h.folderWatch.files, (std::vector<std::string>{path("categori"), path("tab0.tbs"), path("0-0.txt")}));
  h.core->OnCategoryChosen(1);
  EXPECT_EQ(h.folderWatch.files, (std::vector<std::string>{path("categori"), path("tab1.tbs"), path("1-0.txt")}));
  h.core->OnCategoryChosen(0);
  h.core->OnTabClicked(2);
  EXPECT_EQ(h.folderWatch.files.back(), path("0-2.txt"));
}

// An older version's lock file that a sync client brings in while the
// notebook is open binds nothing either.
TEST(OutsideChanges, AnOldLockArrivingMeansNothing) {
  Open h;
  h.dir.Write(".kelpmark-lock", "1 " + std::string("elsewhere") + "\n");
  h.folderWatch.Fire();
  h.dir.Write(".kelpmark-lock", "1 localhost\n");
  h.folderWatch.Fire();
  EXPECT_FALSE(h.editor.readOnly);
  EXPECT_FALSE(h.session().Files().IsReadOnly());
  h.editor.Type("mine");
  h.core->OnTabClicked(1);
  EXPECT_EQ(h.dir.Read("0-0.txt"), ManyLines("line", 40) + "mine");
  EXPECT_EQ(h.dir.Read(".kelpmark-lock"), "1 localhost\n");
  EXPECT_TRUE(h.folderWatch.notices.empty());
}

// After a save nothing is unsaved, though the modified flag stays set: a
// change from outside then is read again like any other.
TEST(OutsideChanges, AfterASaveTheNoteIsReadAgain) {
  Open h;
  h.editor.Type("mine");
  EXPECT_TRUE(h.Run("Save1"));
  ASSERT_TRUE(h.state().NoteModified);
  h.dir.Write("0-0.txt", ManyLines("theirs", 41));
  h.folderWatch.Fire();
  EXPECT_EQ(h.editor.text, ManyLines("theirs", 41));
  EXPECT_FALSE(h.state().NoteModified);
  // Typing after the save is unsaved again.
  h.editor.Type("more");
  h.dir.Write("0-0.txt", "theirs again");
  h.folderWatch.Fire();
  EXPECT_EQ(h.editor.text, ManyLines("theirs", 41) + "more");
}

// A sync client's conflict file that appears while the notebook is open is
// told of once; the ones there at the opening are not news.
TEST(OutsideChanges, ANewConflictFileIsToldOnce) {
  Harness h;
  h.dir.Write("0-0.txt", "note");
  h.dir.Write("0-0.sync-conflict-20260101-101010-OLDOLD1.txt", "old");
  h.Start();
  h.folderWatch.Fire();
  EXPECT_TRUE(h.folderWatch.notices.empty());
  h.dir.Write("tab0.sync-conflict-20260102-102030-ABCDEFG.tbs", "a\r\n");
  h.folderWatch.Fire();
  h.folderWatch.Fire();
  ASSERT_EQ(h.folderWatch.notices.size(), 1u);
  EXPECT_TRUE(Contains(h.folderWatch.notices[0], "tab0.sync-conflict-20260102-102030-ABCDEFG.tbs"));
  EXPECT_FALSE(Contains(h.folderWatch.notices[0], "OLDOLD1"));
}

// Typing that the save while typing has written is no unsaved typing: a
// change from outside after it is shown; a key after that write still keeps
// ours.
TEST(OutsideChanges, TypingWrittenWhileTypingIsNoUnsavedTyping) {
  for (bool typedAfter : {false, true}) {
    SCOPED_TRACE(typedAfter ? "typed after the write" : "nothing typed since");
    Open h;
    h.editor.Type("mine");
    h.frame.Advance(1000);
    ASSERT_EQ(h.dir.Read("0-0.txt"), ManyLines("line", 40) + "mine");
    if (typedAfter) h.editor.Type("!");
    h.dir.Write("0-0.txt", "theirs");
    h.folderWatch.Fire();
    EXPECT_EQ(h.editor.text, typedAfter ? ManyLines("line", 40) + "mine!" : "theirs");
    h.core->OnTabClicked(1);
    int copies = 0;
    for (const auto& name : h.dir.Names()) copies += Contains(name, "(changed outside");
    EXPECT_EQ(copies, typedAfter ? 1 : 0);
    EXPECT_EQ(h.dir.Read("0-0.txt"), typedAfter ? ManyLines("line", 40) + "mine!" : "theirs");
  }
}
