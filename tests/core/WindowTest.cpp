/*
 * Drives the window core from start to close against fake editor, tabs, dialogs and file access,
 * with real files in a temporary folder. A test prepares files and settings first, since the start
 * reads them, then acts through commands, tab clicks and close requests, and compares the core's
 * state, the fake views and the files on disk. Notes are named category-tab.txt and tab lists
 * tabN.tbs, both counted from 0. The recurring rule is that leaving a changed note saves it first,
 * and that a failed save or read leaves the user where they were. Failures are set up through the
 * fake file layer, just before the step that should meet them.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "Fakes.h"

using namespace kelp;
using namespace kelp::test;

namespace {
// What a category shows when its tab list is missing or empty; for category 0 a start also writes
// these names to tab0.tbs.
const std::vector<std::string> kDefaultTabs = {"note1", "note2", "..."};
}

// The default category is shown but not written, so the tab list is the one new file. Filling the
// editor at the start must not count as an edit, or the next switch would write a note nobody
// typed.
TEST(StartUp, EmptyFolderShowsDefaultsAndWritesOnlyTheTabList) {
  Harness h;
  h.Start();
  EXPECT_EQ(h.categories.items, std::vector<std::string>{"category1"});
  EXPECT_EQ(h.tabs.tabs, kDefaultTabs);
  EXPECT_EQ(h.editor.text, "");
  EXPECT_EQ(h.dir.Names(), std::vector<std::string>{"tab0.tbs"});
  EXPECT_EQ(h.dir.Read("tab0.tbs"), "note1\r\nnote2\r\n...\r\n");
  EXPECT_EQ(h.frame.caption, "Kelpmark " + h.dir.path() + "/");
  EXPECT_FALSE(h.state().NoteModified);
}

// An empty category file is not treated like a missing one: the list then has two entries, and the
// file is removed. An empty tab list is simply rewritten with the defaults.
TEST(StartUp, EmptyListFilesAreReplacedByDefaults) {
  Harness h;
  h.dir.Write("categori", "");
  h.dir.Write("tab0.tbs", "");
  h.Start();
  EXPECT_EQ(h.categories.items, (std::vector<std::string>{"category1", "Category1"}));
  EXPECT_FALSE(h.dir.Exists("categori"));
  EXPECT_EQ(h.tabs.tabs, kDefaultTabs);
  EXPECT_EQ(h.dir.Read("tab0.tbs"), "note1\r\nnote2\r\n...\r\n");
}

// Three categories and three tabs make 0 to 2 the valid range. Each position is checked on its
// own: for 1 and 3 the category stays 1 and just the tab falls back to 0, while 5 and 7 both
// become 0.
TEST(StartUp, OutOfRangeLastUsedPositionsFallBackToZero) {
  struct Case { int lastCat, lastTab, cat, tab; };
  const Case cases[] = {{5, 7, 0, 0}, {2, 1, 2, 1}, {-1, -1, 0, 0}, {1, 3, 1, 0}};
  for (const auto& c : cases) {
    Harness h;
    h.dir.Write("categori", "a\r\nb\r\nc\r\n");
    h.dir.Write(Notebook::TabListName(c.cat), "x\nx\nx\n");
    // The text is put at the expected position alone, so finding it in the editor proves which
    // note was loaded.
    h.dir.Write(Notebook::NoteName(c.cat, c.tab), "shown");
    h.session().SetLastUsed(c.lastCat, c.lastTab);
    h.Start();
    EXPECT_EQ(h.state().CurrentCategory, c.cat);
    EXPECT_EQ(h.state().CurrentTab, c.tab);
    EXPECT_EQ(h.editor.text, "shown");
    EXPECT_EQ(h.categories.selected, c.cat);
    EXPECT_EQ(h.tabs.selected, c.tab);
  }
}

// The missing folder is given up for the current directory, which is the harness folder after its
// start. Nothing is created at the stored path.
TEST(StartUp, FolderThatCannotBeEnteredFallsBackToTheCurrentDirectory) {
  Harness h;
  // FormCreate takes the current directory as the start; simulate a stored
  // working folder that no longer exists by opening it directly.
  h.Start();
  h.session().SetWorkingDir(h.dir.path() + "/no-such-folder/");
  h.core->session().OpenWorkingFolder();
  EXPECT_EQ(h.state().WorkingDir, h.dir.path());  // no "/" appended in this case
  EXPECT_EQ(h.frame.caption, "Kelpmark " + h.dir.path());
}

// Two ways to lose the start folder, a current directory that was deleted, passed as an empty
// string, and a path that does not exist, lead to the same fallback.
TEST(StartUp, AStartFolderThatCannotBeEnteredGivesWayToTheUsersOwn) {
  for (bool deleted : {true, false}) {
    SCOPED_TRACE(deleted ? "current directory deleted" : "folder missing");
    Harness h;
    const std::string own = h.dir.path() + "/home/Kelpmark";
    // Only the parent is made here; the start has to create the Kelpmark folder itself, as the tab
    // list found in it shows.
    std::filesystem::create_directory(h.dir.path() + "/home");
    h.core->Start(deleted ? "" : h.dir.path() + "/gone", own);
    EXPECT_EQ(h.state().WorkingDir, own + "/");
    EXPECT_EQ(h.frame.caption, "Kelpmark " + own + "/");
    EXPECT_TRUE(std::filesystem::exists(own + "/tab0.tbs"));
    // The fallback is told as information and not as an error, because a usable notebook was
    // opened in the end.
    ASSERT_EQ(h.dialogs.infos.size(), 1u);
    EXPECT_NE(h.dialogs.infos[0].find("Opening " + own + " instead."), std::string::npos) << h.dialogs.infos[0];
    EXPECT_TRUE(h.dialogs.errors.empty());
  }
}

// With both folders empty there is nowhere to save. Typing, saving, switching and closing must all
// pass without a write, and the close must not be refused because of the unsaved text.
TEST(StartUp, WithoutAnyFolderNothingIsWrittenAnywhere) {
  Harness h;
  h.core->Start("", "");
  ASSERT_EQ(h.dialogs.errors.size(), 1u);
  EXPECT_TRUE(h.session().TabList().empty());
  h.editor.Type("typed");
  h.Run("Save1");
  h.core->OnTabClicked(1);
  EXPECT_TRUE(h.core->OnCloseRequested());
  EXPECT_TRUE(h.fs.written.empty());
  // Appending the usual "/" to an empty folder name would give the root directory, and notes would
  // then go there.
  EXPECT_NE(h.state().WorkingDir, "/");
}

TEST(FileLayer, ADeletedCurrentDirectoryIsNotTheRoot) {
  TempDir dir;
  const std::string gone = dir.path() + "/gone";
  std::filesystem::create_directory(gone);
  // A process can stay in a directory that is then removed; asking for its path fails from there
  // on, and the file layer reports that as an empty string.
  ASSERT_EQ(::chdir(gone.c_str()), 0);
  std::filesystem::remove(gone);
  PosixFileSystem fs;
  EXPECT_EQ(fs.CurrentDir(), "");
  // Going back to an existing folder shows that the empty answer belonged to the deleted one and
  // is not remembered.
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  // The system reports the path with symbolic links resolved, so the expected path has to be
  // resolved too.
  EXPECT_EQ(fs.CurrentDir(), std::filesystem::canonical(dir.path()).string());
}

// A switch writes a note only if it was modified. Saving by command leaves the flag set, so the
// next switch writes the same text once more.
TEST(Switching, WritesOnlyChangedNotesAndSaveKeepsTheFlag) {
  Harness h;
  h.Start();
  h.core->OnTabClicked(1);
  h.core->OnTabClicked(0);
  EXPECT_TRUE(h.fs.written.size() == 1);  // only the default tab list
  h.editor.Type("hello");
  EXPECT_TRUE(h.state().NoteModified);
  ASSERT_TRUE(h.Run("Save1"));
  EXPECT_EQ(h.dir.Read("0-0.txt"), "hello");
  EXPECT_TRUE(h.state().NoteModified);  // only a load clears it
  h.Run("NextTab1");
  // The three writes are the default tab list, the Save1 command and the save before the switch.
  EXPECT_EQ(h.fs.written.size(), 3u);  // saved again before the switch
  EXPECT_EQ(h.state().CurrentTab, 1);
  EXPECT_EQ(h.editor.text, "");
  h.core->OnTabClicked(0);
  EXPECT_EQ(h.editor.text, "hello");
}

// The editor's text already has CR LF breaks and goes to the file as it is; converting them again
// would leave a doubled CR.
TEST(Switching, NoteWithTwoLinesIsWrittenWithOneCrLf) {
  Harness h;
  h.Start();
  h.editor.Type("one\r\ntwo");
  h.core->OnTabClicked(2);
  EXPECT_EQ(h.dir.Read("0-0.txt"), "one\r\ntwo");
}

// A step past either end must have no side effect at all, neither a save nor a reload, even with a
// changed note on screen.
TEST(Switching, EndsOfTheListsDoNothing) {
  Harness h;
  h.dir.Write("categori", "a\r\nb\r\n");
  h.Start();
  h.editor.Type("changed");
  for (const char* entry : {"PrevTab1", "DownCategory1"}) {
    EXPECT_TRUE(h.Run(entry));
    EXPECT_EQ(h.state().CurrentTab, 0);
    EXPECT_EQ(h.state().CurrentCategory, 0);
  }
  h.Run("NextCategory1");
  h.Run("NextCategory1");  // already the last category
  EXPECT_EQ(h.state().CurrentCategory, 1);
  h.Run("NextTab1");
  h.Run("NextTab1");
  // Counted when the last tab is already shown, so that any write by the extra step would be seen.
  const auto writes = h.fs.written.size();
  h.Run("NextTab1");  // last tab: nothing saved, nothing loaded
  EXPECT_EQ(h.state().CurrentTab, 2);
  EXPECT_EQ(h.fs.written.size(), writes);
  // This was saved when the first NextCategory1 left category 0.
  EXPECT_EQ(h.dir.Read("0-0.txt"), "changed");
}

// The tab position is not carried over: category a is left on tab 2, and b has just the tabs 0 and
// 1. It is not remembered per category either, so going back to a gives tab 0 and not 2.
TEST(Switching, AnotherCategoryAlwaysOpensOnItsFirstTab) {
  Harness h;
  h.dir.Write("categori", "a\r\nb\r\n");
  h.dir.Write("tab1.tbs", "x\r\ny\r\n");
  h.dir.Write("1-0.txt", "first of b");
  h.Start();
  h.core->OnTabClicked(2);
  h.core->OnCategoryChosen(1);
  EXPECT_EQ(h.state().CurrentTab, 0);
  EXPECT_EQ(h.editor.text, "first of b");
  h.core->OnTabClicked(1);
  h.Run("DownCategory1");
  EXPECT_EQ(h.state().CurrentTab, 0);
  h.Run("NextCategory1");
  EXPECT_EQ(h.state().CurrentTab, 0);
}

// The save comes before any change of position. When it fails, the switch is abandoned, the text
// stays in the editor marked as modified, and the file keeps its old content.
TEST(Switching, FailedWriteKeepsTextPositionAndOldFile) {
  Harness h;
  h.dir.Write("0-0.txt", "old text");
  h.Start();
  h.editor.Type(" and new");
  // Writes are numbered from 0 and the counter holds how many were done, so its value is the
  // number of the next one.
  h.fs.failWriteAt = h.fs.writes;  // the next write fails
  h.tabs.selected = 1;             // the strip already shows the user's click
  h.core->OnTabClicked(1);
  ASSERT_EQ(h.dialogs.errors.size(), 1u);
  EXPECT_EQ(h.dialogs.errors[0], "Cannot create file " + h.dir.path() + "/0-0.txt");
  EXPECT_EQ(h.dir.Read("0-0.txt"), "old text");
  EXPECT_EQ(h.editor.text, "old text and new");
  EXPECT_EQ(h.state().CurrentTab, 0);
  // The strip moved with the click before the core could refuse it, so the core has to set the
  // selection back.
  EXPECT_EQ(h.tabs.selected, 0);
  EXPECT_TRUE(h.state().NoteModified);
  // The same failure through a menu command and at the end.
  h.fs.failWriteAt = h.fs.writes;
  h.Run("NextTab1");
  EXPECT_EQ(h.state().CurrentTab, 0);
  EXPECT_EQ(h.dialogs.errors.size(), 2u);
  h.fs.failWriteAt = h.fs.writes;
  // A failed save also refuses the close, as the typed text exists nowhere but in the editor.
  EXPECT_FALSE(h.core->OnCloseRequested());
  // The failure was set for one write and is used up, so this save succeeds and the window may
  // quit.
  h.Run("Exit2");
  EXPECT_TRUE(h.frame.quit);  // the write works this time
  EXPECT_EQ(h.dir.Read("0-0.txt"), "old text and new");
}

// The order is save, then read, then change the position. A read that fails therefore finds the
// old note already saved and still shown.
TEST(Switching, FailedReadLeavesTheShownNoteWhereItWas) {
  Harness h;
  h.Start();
  h.dir.Write("0-1.txt", "unreadable");
  h.editor.Type("typed");
  // Just the next read fails; this is the read of 0-1.txt, because the save before it is a write.
  h.fs.failReadAt = h.fs.reads;
  h.core->OnTabClicked(1);
  EXPECT_EQ(h.dialogs.errors.size(), 1u);
  EXPECT_EQ(h.state().CurrentTab, 0);
  EXPECT_EQ(h.editor.text, "typed");
  EXPECT_EQ(h.dir.Read("0-0.txt"), "typed");  // saved before the read failed
  EXPECT_EQ(h.dir.Read("0-1.txt"), "unreadable");
}

// A note that could not be read is never saved over, whether the failure
// came at start or when a command showed it.
TEST(UnreadableNote, IsShownReadOnlyAndNeverSavedOver) {
  // The two rounds reach the same state by different paths, through the first load and through a
  // reload after a tab was deleted.
  for (bool atStart : {true, false}) {
    SCOPED_TRACE(atStart ? "at start" : "after a command");
    Harness h;
    h.dir.Write("tab0.tbs", "a#\r\nb\r\n");
    h.dir.Write("0-0.txt", "precious");
    h.dir.Write("0-1.txt", "text b");
    // Named by path, so each read of this file fails until the name is cleared, however often the
    // core tries.
    h.fs.failReadsOf = h.dir.file("0-0.txt");
    if (atStart) {
      h.Start();
    } else {
      // Starting on tab b keeps the unreadable note out of the first load.
      h.session().SetLastUsedTab(1);
      h.Start();
      // Tab a's note shows next, and cannot be read.
      h.dialogs.confirmAnswers = {true};
      // Deleting b, confirmed by the answer above, leaves a as the one tab, and its note has to be
      // loaded.
      h.Run("DeleteTab2");
    }
    ASSERT_EQ(h.dialogs.errors.size(), 1u) << "told once";
    EXPECT_TRUE(h.editor.readOnly);
    EXPECT_NE(h.editor.text.find("Cannot open file"), std::string::npos) << h.editor.text;
    // Tab a is a table because of its #, yet the error text is shown in the editor, so the grid
    // has to be hidden.
    EXPECT_FALSE(h.grid.shown);
    // The fake types in spite of the read-only state, so this tests that the core itself refuses
    // to save and does not rely on the editor blocking keys.
    h.editor.Type(" typed");
    h.Run("Save1");
    // After the deletion there is only tab 0 left to click; at the start there is still tab 1 to
    // go to.
    h.core->OnTabClicked(atStart ? 1 : 0);
    EXPECT_TRUE(h.core->OnCloseRequested());
    EXPECT_EQ(h.dir.Read("0-0.txt"), "precious");
    // Readable again: shown, and the editor takes keys again.
    h.fs.failReadsOf.clear();
    h.core->OnTabClicked(0);
    // A table is shown in the grid, so the text is taken from the session and not from the editor.
    EXPECT_EQ(h.session().NoteText(), "precious");
    EXPECT_TRUE(h.grid.shown);
    EXPECT_FALSE(h.editor.readOnly);
  }
}

// The close request does both jobs: it saves the changed note and copies the current position to
// the last used one.
TEST(Ending, SavesTheNoteAndStoresThePosition) {
  Harness h;
  h.Start();
  h.core->OnTabClicked(2);
  h.editor.Type("last words");
  EXPECT_TRUE(h.core->OnCloseRequested());
  EXPECT_EQ(h.dir.Read("0-2.txt"), "last words");
  EXPECT_EQ(h.state().LastUsedTab, 2);
  EXPECT_EQ(h.state().LastUsedCategory, 0);
}

// The number after the % is the tab width in pixels, and 0 means automatic. Text that is not
// wholly a number gives 0, as do values out of range such as -5 and 300, while 200 is still
// accepted. A leading $ marks a hexadecimal number, so $10 is 16.
TEST(TabWidth, ComesFromTheCategoryNameSuffix) {
  struct Case { const char* name; int width; };
  const Case cases[] = {{"Work%50", 50}, {"Work%", 0},  {"Work%abc", 0}, {"Work%300", 0}, {"50% off", 0},
                        {"Work", 0},     {"W%200", 200}, {"W%-5", 0},     {"a%$10", 16},  {"%7", 7}};
  for (const auto& c : cases) {
    Harness h;
    h.dir.Write("categori", std::string(c.name) + "\r\n");
    h.Start();
    EXPECT_EQ(h.core->session().CategoryTabWidth(), c.width) << c.name;
    EXPECT_EQ(h.tabs.width, c.width) << c.name;
  }
}

// The new width replaces everything from the % on: "50% off" with 30 becomes "50%30". An answer of
// 0 drops the suffix. Cancelling, text that is no number, and values such as -1 or 250 leave the
// name as it was.
TEST(TabWidth, SizeCommandRewritesTheNameOrIgnoresOutOfRange) {
  struct Case { const char* name; std::optional<std::string> answer; const char* expected; int width; };
  const Case cases[] = {
      {"Work%50", "0", "Work", 0},   {"50% off", "30", "50%30", 30}, {"Work", "250", "Work", 0},
      {"Work", "-1", "Work", 0},     {"Work", std::nullopt, "Work", 0}, {"Work", "abc", "Work", 0},
      {"Work%10", "200", "Work%200", 200},
  };
  for (const auto& c : cases) {
    Harness h;
    h.dir.Write("categori", std::string(c.name) + "\r\nother\r\n");
    h.Start();
    h.dialogs.promptAnswers.push_back(c.answer);
    h.Run("TabsSizeInThisCategory1");
    ASSERT_EQ(h.dialogs.prompts.size(), 1u);
    EXPECT_EQ(h.dialogs.prompts[0].title, "Size of the Tabs");
    EXPECT_EQ(h.dialogs.prompts[0].label, "Enter size in pixels (0 means auto sizing)");
    EXPECT_EQ(h.core->session().CategoryList()[0], c.expected);
    EXPECT_EQ(h.tabs.width, c.width);
    // The file exists from the setup, so a write shows as changed content; the name is expected to
    // change in exactly those cases.
    const bool written = h.dir.Exists("categori") && *h.dir.Read("categori") != std::string(c.name) + "\r\nother\r\n";
    EXPECT_EQ(written, std::string(c.name) != c.expected) << c.name;
  }
}

// The lock covers one set of entries and leaves their popup twins usable, though the names differ
// by a digit alone, such as AddNewTab2 and AddNewTab1.
TEST(Locks, LockTabsDisablesTheTabCommandsButNotThePopupOnes) {
  Harness h;
  h.Start();
  auto& cmds = h.core->commands();
  const char* locked[] = {"left3", "MoveLeft2", "Moveleft1", "right3", "MoveRight2", "Moveright1",
                          "AddNewTab", "RenameTheCurrentTab", "DeleteTheCurrentTab", "AddNewTab2", "RenameTab2",
                          "DeleteTab2"};
  const char* untouched[] = {"AddNewTab1", "RenameTab1", "DeleteTab1", "DuplicateNote1", "MoveToCategorie1"};
  h.Run("LockTabsPosition1");
  EXPECT_TRUE(cmds.IsChecked(Id("LockTabsPosition1")));
  for (auto e : locked) EXPECT_FALSE(cmds.IsEntryEnabled(e)) << e;
  for (auto e : untouched) EXPECT_TRUE(cmds.IsEntryEnabled(e)) << e;
  // A load works out again which moves are possible. On the middle tab both would be, so the lock
  // has to win over that result.
  h.core->OnTabClicked(1);  // a load keeps the move commands locked
  EXPECT_FALSE(cmds.IsEntryEnabled("MoveLeft2"));
  h.core->OnTabClicked(0);
  h.Run("LockTabsPosition1");  // unlocked on the first of three tabs
  // Unlocking does not simply enable everything: on tab 0 there is nowhere further left to go, so
  // the left moves stay disabled while the right ones return.
  EXPECT_FALSE(cmds.IsEntryEnabled("MoveLeft2"));
  EXPECT_FALSE(cmds.IsEntryEnabled("left3"));
  EXPECT_TRUE(cmds.IsEntryEnabled("MoveRight2"));
  EXPECT_TRUE(cmds.IsEntryEnabled("AddNewTab2"));
  EXPECT_FALSE(h.commandView.enabled["Moveleft1"]);  // the view follows
  EXPECT_TRUE(h.commandView.enabled["Moveright1"]);
}

TEST(Locks, LockTextMakesTheEditorReadOnly) {
  Harness h;
  h.Start();
  EXPECT_FALSE(h.editor.readOnly);
  // The command toggles, so the same entry locks and unlocks, and the check mark in the view
  // follows it.
  h.Run("LockText1");
  EXPECT_TRUE(h.editor.readOnly);
  EXPECT_TRUE(h.commandView.checked["LockText1"]);
  h.Run("LockText1");
  EXPECT_FALSE(h.editor.readOnly);
}

// The popup opens at the strip's origin plus the press position, moved 10 to the right: 100 + 30 +
// 10 gives 140, and 200 + 5 gives 205. A left press opens none.
TEST(TabPopup, RightPressOpensThePopupWithoutSwitching) {
  Harness h;
  h.Start();
  h.core->OnTabStripPressed(MouseButton::Right, 30, 5, 100, 200);
  h.core->OnTabStripPressed(MouseButton::Left, 30, 5, 100, 200);
  ASSERT_EQ(h.frame.popups.size(), 1u);
  EXPECT_EQ(h.frame.popups[0].menu, "PopupMenu1");
  EXPECT_EQ(h.frame.popups[0].x, 140);
  EXPECT_EQ(h.frame.popups[0].y, 205);
  EXPECT_EQ(h.state().CurrentTab, 0);
}

TEST(Help, HelpAndAboutReachTheFrame) {
  Harness h;
  h.Start();
  h.Run("HelpB");
  h.Run("about2");
  // Comparing the whole list shows that help was asked for once, with topic 1.
  EXPECT_EQ(h.frame.helpTopics, std::vector<int>{1});
  EXPECT_EQ(h.frame.aboutCount, 1);
}

// Another program (a sync client, an editor) changed the shown note: both
// versions are kept, ours in the note, theirs beside it.
TEST(OutsideChange, KeepsBothVersions) {
  Harness h;
  h.dir.Write("0-0.txt", "loaded");
  h.Start();
  h.editor.Type(" and typed");
  // Written behind the core's back after the load, while the editor holds unsaved text, so the
  // next save finds a file it did not leave there.
  h.dir.Write("0-0.txt", "their longer version");
  h.core->OnTabClicked(1);
  EXPECT_EQ(h.dir.Read("0-0.txt"), "loaded and typed");
  std::string kept;
  // The rest of the copy's name varies, so it is found by its beginning.
  for (const auto& n : h.dir.Names())
    if (n.starts_with("0-0 (changed outside ")) kept = n;
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(h.dir.Read(kept), "their longer version");
  ASSERT_EQ(h.dialogs.infos.size(), 1u);
  EXPECT_NE(h.dialogs.infos[0].find(kept), std::string::npos);
  // Our own saves are not outside changes.
  h.core->OnTabClicked(0);
  h.editor.Type("!");
  // A save by command must update what the core takes as the known state of the file; otherwise
  // the next save would see its own text as a foreign change and keep a needless copy.
  h.Run("Save1");
  h.editor.Type("?");
  h.core->OnTabClicked(1);
  EXPECT_EQ(h.dir.Read("0-0.txt"), "loaded and typed!?");
  EXPECT_EQ(h.dialogs.infos.size(), 1u);
}

// A second window on the same notebook says so: kept read-only it writes
// nothing; opened anyway it writes, and leaves the first one's temporary
// files alone. The lock is not in the notebook and goes with its holder.
TEST(NotebookLock, ASecondWindowIsReadOnlyUnlessOpenedAnyway) {
  Harness first;
  first.dir.Write("0-0.txt", "text");
  first.Start();
  // The lock file's name is derived from the notebook's path, so windows on the same folder arrive
  // at the same file.
  const std::string lockFile = NotebookLock::FileFor(first.dir.path());
  ASSERT_TRUE(std::getenv("XDG_RUNTIME_DIR")) << "tests/isolated.sh gives one";
  ASSERT_EQ(lockFile.rfind(std::string(std::getenv("XDG_RUNTIME_DIR")) + "/kelpmark/", 0), 0u) << lockFile;
  EXPECT_TRUE(std::filesystem::exists(lockFile));
  EXPECT_EQ(first.dir.Names(), (std::vector<std::string>{"0-0.txt", "tab0.tbs"}));
  EXPECT_TRUE(first.dialogs.choices.empty());
  // Looks like a save the first window has not finished. Removing it would break that save, so
  // only the holder of the lock may clear such files.
  const std::string inFlight = std::string(kSaveTempPrefix) + "0-1.txt";
  first.dir.Write(inFlight, "the first window is writing this");

  {
    FakePorts ports;
    WindowCore second(ports.ports());
    // The fake editor reports changes only through this callback. Without it the typed text would
    // not be marked as modified, and the checks that nothing is written would pass for the wrong
    // reason.
    ports.editor.onChange = [&second] { second.OnNoteEdited(); };
    second.Start(first.dir.path());
    ASSERT_EQ(ports.dialogs.choices.size(), 1u);
    const auto& box = ports.dialogs.choices[0];
    // Both windows live in the test's process, so the lock's holder has the same process number.
    EXPECT_NE(box.message.find("open in another Kelpmark window (process " + std::to_string(::getpid()) + ")"),
              std::string::npos) << box.message;
    EXPECT_NE(box.message.find("both windows write"), std::string::npos);
    EXPECT_EQ(box.buttons, (std::vector<std::string>{"Keep read-only", "Open anyway"}));
    // The safe choice is given as an index into the buttons, so 0 is "Keep read-only".
    EXPECT_EQ(box.safe, 0);
    EXPECT_EQ(ports.editor.text, "text");
    EXPECT_TRUE(ports.editor.readOnly);
    ports.editor.Type(" typed");
    second.OnTabClicked(1);
    ports.dialogs.promptAnswers = {std::string("new tab")};
    // A new tab would change the tab list as well, so this shows that read-only covers the lists
    // and not just the notes.
    second.commands().Run("AddNewTab2");
    EXPECT_TRUE(second.OnCloseRequested());
    EXPECT_EQ(first.dir.Read("0-0.txt"), "text");
    EXPECT_EQ(first.dir.Read("tab0.tbs"), "note1\r\nnote2\r\n...\r\n");
  }
  EXPECT_TRUE(std::filesystem::exists(lockFile)) << "the first window's lock stays";

  {
    FakePorts ports;
    WindowCore anyway(ports.ports());
    ports.editor.onChange = [&anyway] { anyway.OnNoteEdited(); };
    ports.dialogs.chooseAnswers = {"Open anyway"};
    anyway.Start(first.dir.path());
    ASSERT_EQ(ports.dialogs.choices.size(), 1u);
    EXPECT_FALSE(ports.editor.readOnly);
    ports.editor.Type(" typed");
    anyway.OnTabClicked(1);
    EXPECT_EQ(first.dir.Read("0-0.txt"), "text typed");
    // Opening anyway gives the right to write notes but not the lock, so the unfinished file has
    // to survive this start.
    EXPECT_EQ(first.dir.Read(inFlight), "the first window is writing this");
    EXPECT_TRUE(anyway.OnCloseRequested());
  }
  EXPECT_TRUE(std::filesystem::exists(lockFile)) << "opening anyway takes no lock";

  // Destroying the core releases the lock; no close request is needed for it.
  first.core.reset();
  EXPECT_FALSE(std::filesystem::exists(lockFile));
  FakePorts third;
  WindowCore taker(third.ports());
  // With the lock free there is no question and no read-only state. This window becomes the
  // holder, and so it may remove the temporary file left behind.
  taker.Start(first.dir.path());
  EXPECT_TRUE(third.dialogs.choices.empty());
  EXPECT_FALSE(third.editor.readOnly);
  EXPECT_FALSE(first.dir.Exists(inFlight)) << "the lock's holder clears what is left over";
}

// A note too large for the editor shows its beginning read-only, and its
// file is never written from here.
TEST(LargeNote, IsShownInPartAndNeverWritten) {
  struct Case { const char* what; std::string text; bool tooLarge; };
  const Case cases[] = {
      {"one line of 2 MB", std::string(2u << 20, 'x'), true},
      {"many short lines", [] { std::string s; for (int i = 0; i < 40000; ++i) s += "line of text\r\n"; return s; }(), false},
      {"a line just within", std::string(kMaxEditableLine, 'y') + "\r\nend", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    h.dir.Write("0-0.txt", c.text);
    h.Start();
    EXPECT_EQ(h.editor.readOnly, c.tooLarge);
    if (!c.tooLarge) {
      // Compared inside EXPECT_TRUE so that a failure does not print hundreds of kilobytes.
      EXPECT_TRUE(h.editor.text == c.text);
      continue;
    }
    EXPECT_TRUE(h.editor.text.starts_with(h.dir.file("0-0.txt") + " is too large to edit here")) << h.editor.text.substr(0, 80);
    // The message and the beginning of the note together stay under 300 KB, or 307,200 bytes,
    // although the file has 2 MB.
    EXPECT_LT(h.editor.text.size(), 300u << 10);
    // Typing past the read-only state, then switching and closing, gives the core two occasions to
    // write the shortened text over the full note.
    h.editor.Type("typed");
    h.core->OnTabClicked(1);
    EXPECT_TRUE(h.core->OnCloseRequested());
    EXPECT_TRUE(h.dir.Read("0-0.txt") == c.text);
  }
}

// The line test at the edges of the limit, wherever the long line stands
// and however it ends.
TEST(LargeNote, LongestLineDecides) {
  const size_t m = kMaxEditableLine;
  std::string shortLines;
  // These lines make 2.8 million bytes, so the long line starts far into the text and a check of
  // the beginning alone would miss it.
  for (int i = 0; i < 200000; ++i) shortLines += "a short line\r\n";
  struct Case { const char* what; std::string text; bool tooLarge; };
  // The break itself does not count, be it CR LF, a lone LF or a CR at the very end. A CR followed
  // by other text is part of the line: the limit plus CR and y is two bytes over. A text of line
  // feeds has only empty lines, whatever its size.
  const Case cases[] = {
      {"exactly the limit, no break", std::string(m, 'x'), false},
      {"one byte over", std::string(m + 1, 'x'), true},
      {"the limit, then CR LF", std::string(m, 'x') + "\r\nnext", false},
      {"the limit, then a lone LF", std::string(m, 'x') + "\nnext", false},
      {"the limit and a final CR", std::string(m, 'x') + "\r", false},
      {"over, then CR LF", std::string(m + 1, 'x') + "\r\n", true},
      {"a CR inside, not at the end", std::string(m, 'x') + "\ry\n", true},
      {"over, after many short lines", shortLines + std::string(m + 1, 'x'), true},
      {"the limit, after many short lines", shortLines + std::string(m, 'x') + "\r\n" + shortLines, false},
      {"lone LFs only", std::string(3 * m, '\n'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IsTooLargeToEdit(c.text), c.tooLarge);
  }
}

// A row whose command nobody registers is hidden from menus and bars; the
// window must offer every command of its table.
TEST(Window, EveryCommandOfTheTableHasItsHandler) {
  Harness h;
  h.Start();
  for (const auto& e : CommandTable()) {
    // Rows with the id None carry no command, so there is no handler to look for.
    if (e.id != CommandId::None) {
      EXPECT_TRUE(h.commands().HasHandler(e.id)) << e.name;
    }
  }
}

// The window waits for the first note before its first frame only when it
// is read in a few milliseconds: the note the last used tab names.
TEST(Window, TheFirstNoteIsSmallUpTo64KBOrWhenThereIsNone) {
  const struct {
    const char* what;
    size_t bytes;  // of 1-2.txt; 0 writes none
    bool small;
  } cases[] = {{"none yet", 0, true}, {"a short note", 20, true}, {"64 KB", 64 << 10, true},
               {"a byte more", (64 << 10) + 1, false}};
  for (const auto& c : cases) {
    Harness h;
    h.dir.Write("categori", "one\r\ntwo\r\n");
    h.dir.Write("tab1.tbs", "a\r\nb\r\nc\r\n");
    // With 1 MB this note would give the answer "not small", so the rows expecting small fail if
    // the wrong position is looked up.
    h.dir.Write("0-0.txt", std::string(1 << 20, 'x'));  // not the one that opens
    if (c.bytes) h.dir.Write("1-2.txt", std::string(c.bytes, 'y'));
    h.settings.values = {{"LastUsedCategory", "1"}, {"LastUsedTab", "2"}};
    // The question is asked before the window has started, so the last used position has to come
    // from the settings at this point.
    h.core->PrepareStart(h.dir.path());
    EXPECT_EQ(h.core->FirstNoteIsSmall(), c.small) << c.what;
  }
}
