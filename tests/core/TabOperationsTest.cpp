/*
 * Runs the tab commands against a notebook laid out in a temporary directory, then checks the
 * files, the tab strip, the editor and the dialogs. A note is stored under its category and tab
 * index, as in 0-1.txt, while the tab names of category 0 stand in tab0.tbs, so a command that
 * shifts tabs has to keep note files and list in step. Each test readies a Harness, starts it and
 * runs commands by their entry names. The fakes take dialog answers from queues filled before the
 * command runs, and a prompt that finds none counts as Cancel.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Fakes.h"
#include "NotebookFixture.h"
#include "views/TableNotes.h"

using namespace kelp;
using namespace kelp::test;

namespace {

using Names = std::vector<std::string>;

// Category "A" with tabs a, b, c holding "text a" ...; category "B" with x.
NotebookLayout ThreeTabs() {
  // The notes are 0-0.txt to 0-2.txt and 1-0.txt. Each text names its own tab, so a note that
  // lands under the wrong index shows up in a comparison.
  return {{"A", {{"a", "text a"}, {"b", "text b"}, {"c", "text c"}}}, {"B", {{"x", "text x"}}}};
}

// The files and the last used position must be in place before Start, which opens the notebook at
// that position. ASSERT_EQ needs a function that returns void, and a failure leaves this helper,
// not the calling test.
void StartOn(Harness& h, const NotebookLayout& book, int category, int tab) {
  Lay(h.dir, book);
  h.session().SetLastUsed(category, tab);
  h.Start();
  ASSERT_EQ(h.state().CurrentTab, tab);
}

}  // namespace

// Starting in an empty directory creates a default list of three tabs, so the name offered is
// "tab" plus 3 + 1, and the new tab gets index 3.
TEST(AddTab, DefaultNameCountsTheTabsAndTheEntryIsTakenAsItStands) {
  Harness h;
  h.Start();
  h.dialogs.promptAnswers = {std::string("")};  // an empty name is a name
  ASSERT_TRUE(h.Run("AddNewTab2"));
  ASSERT_EQ(h.dialogs.prompts.size(), 1u);
  EXPECT_EQ(h.dialogs.prompts[0].title, "Add New Tab");
  EXPECT_EQ(h.dialogs.prompts[0].label, "Enter the Name of the new Tab");
  EXPECT_EQ(h.dialogs.prompts[0].text, "tab4");
  // The accepted empty name is the fourth entry, seen as the bare line break at the end.
  EXPECT_EQ(h.dir.Read("tab0.tbs"), "note1\r\nnote2\r\n...\r\n\r\n");
  EXPECT_EQ(h.state().CurrentTab, 3);
  EXPECT_EQ(h.tabs.selected, 3);
  EXPECT_EQ(h.tabs.tabs.size(), 4u);

  // Cancel changes nothing, and the typed note is not saved by it.
  h.editor.Type("typed");
  // The one queued answer was used up above, so this prompt is cancelled.
  h.Run("AddNewTab1");
  EXPECT_EQ(h.tabs.tabs.size(), 4u);
  // The typed text belongs to tab 3. That its file is absent shows the shown note is saved only
  // once a name has been accepted.
  EXPECT_FALSE(h.dir.Exists("0-3.txt"));
}

// The typed text must reach 0-0.txt before the editor is emptied for the new tab, or it would be
// lost.
TEST(AddTab, SavesTheShownNoteFirst) {
  Harness h;
  h.Start();
  h.editor.Type("keep");
  h.dialogs.promptAnswers = {std::string("new")};
  h.Run("AddNewTab");
  EXPECT_EQ(h.dir.Read("0-0.txt"), "keep");
  EXPECT_EQ(h.editor.text, "");
}

// Typing stays pending across a rename: the file keeps its old text and the note stays marked as
// modified, to be saved later. The new name ends in #, the mark of a table tab, and even that
// leaves the note file alone.
TEST(RenameTab, WritesTheListAndTouchesNoNote) {
  Harness h;
  StartOn(h, ThreeTabs(), 0, 1);
  h.editor.Type(" changed");
  h.dialogs.promptAnswers = {std::string("table#")};
  ASSERT_TRUE(h.Run("RenameTab2"));
  EXPECT_EQ(h.dialogs.prompts[0].title, "Rename The Current Tab");
  EXPECT_EQ(h.dialogs.prompts[0].label, "Enter the new name");
  EXPECT_EQ(h.dialogs.prompts[0].text, "b");
  EXPECT_EQ(h.dir.Read("tab0.tbs"), "a\r\ntable#\r\nc\r\n");
  EXPECT_EQ(h.dir.Read("0-1.txt"), "text b");
  EXPECT_TRUE(h.state().NoteModified);
  EXPECT_EQ(h.tabs.tabs[1], "table#");
}

TEST(DeleteTab, ConfirmationBreaksTheLineAndCancelChangesNothing) {
  Harness h;
  StartOn(h, ThreeTabs(), 0, 1);
  h.dialogs.confirmAnswers = {false};
  ASSERT_TRUE(h.Run("DeleteTab2"));
  ASSERT_EQ(h.dialogs.confirms.size(), 1u);
  EXPECT_EQ(h.dialogs.confirms[0], "Delete tab <b>\r DELETES NOTES IN TAB");
  EXPECT_EQ(ReadBack(h.dir), ThreeTabs());
}

// Deleting tab 1 of three sends 0-1.txt to the trash and renames 0-2.txt to 0-1.txt, which leaves
// no 0-2.txt. The shown index stays the same unless the last tab went, when it drops by one: from
// 2 to 1.
TEST(DeleteTab, RenumbersTheNotesAboveAndSendsTheNoteToTheTrash) {
  // The files member needs one entry for each of the three original indexes, as the loop below
  // reads all three; nullopt means the file must not exist.
  struct Case { int tab; Names tabs; std::vector<std::optional<std::string>> files; int shown; std::string text; };
  const Case cases[] = {
      {1, {"a", "c"}, {"text a", "text c", std::nullopt}, 1, "text c"},   // middle: the next tab is shown
      {2, {"a", "b"}, {"text a", "text b", std::nullopt}, 1, "text b"},   // last: the new last is shown
      {0, {"b", "c"}, {"text b", "text c", std::nullopt}, 0, "text b"},
  };
  for (const auto& c : cases) {
    Harness h;
    StartOn(h, ThreeTabs(), 0, c.tab);
    h.editor.Type(" unsaved");  // lost with the tab
    h.dialogs.confirmAnswers = {true};
    h.Run("DeleteTheCurrentTab");
    EXPECT_EQ(h.dir.Read("tab0.tbs"), JoinListEntries(c.tabs));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(h.dir.Read(Notebook::NoteName(0, i)), c.files[i]) << "tab " << c.tab;
    EXPECT_EQ(h.state().CurrentTab, c.shown);
    EXPECT_EQ(h.editor.text, c.text);
    EXPECT_EQ(h.tabs.tabs, c.tabs);
    EXPECT_FALSE(h.state().NoteModified);
    ASSERT_EQ(h.trash.items.size(), 1u);
    // The trash holds the note under the name it had before the renumbering.
    EXPECT_EQ(h.trash.items[0].name, Notebook::NoteName(0, c.tab));
    // The text has no " unsaved", so the typing was not written first. For tab 2 the letter is 'a'
    // + 2, giving "text c".
    EXPECT_EQ(h.trash.items[0].bytes, "text " + std::string(1, char('a' + c.tab)));
  }
}

// With no trash to take it, the note is renamed within the notebook directory to a name ending in
// its old one, 0-0.txt. The deletion still counts as done: the other tabs close up and no error is
// shown, only an information message with the full path.
TEST(DeleteTab, WithoutATrashTheNoteIsKeptAndTheUserIsTold) {
  Harness h;
  h.trash.available = false;
  StartOn(h, ThreeTabs(), 0, 0);
  h.dialogs.confirmAnswers = {true};
  h.Run("DeleteTab1");
  EXPECT_EQ(ReadBack(h.dir)[0].tabs, (std::vector<TabLayout>{{"b", "text b"}, {"c", "text c"}}));
  ASSERT_EQ(h.dialogs.infos.size(), 1u);
  EXPECT_NE(h.dialogs.infos[0].find("It is kept as " + h.dir.file(".kelpmark-held-1-0-0.txt")), std::string::npos)
      << h.dialogs.infos[0];
  EXPECT_EQ(h.dir.Read(".kelpmark-held-1-0-0.txt"), "text a");
  EXPECT_TRUE(h.dialogs.errors.empty());
}

// A category must keep one tab, so after the confirmation a second dialog asks for the name of the
// tab that stays. Cancel there only keeps the old name; the text goes to the trash either way.
TEST(DeleteTab, TheOnlyTabStaysWithAnEmptyNote) {
  for (bool ok : {true, false}) {
    Harness h;
    StartOn(h, ThreeTabs(), 1, 0);
    h.dialogs.confirmAnswers = {true};
    h.dialogs.promptAnswers = {ok ? std::optional<std::string>("first") : std::nullopt};
    h.Run("DeleteTab2");
    ASSERT_EQ(h.dialogs.prompts.size(), 1u);
    EXPECT_EQ(h.dialogs.prompts[0].title, "Enter the name of the first Tab ");
    EXPECT_EQ(h.dialogs.prompts[0].label, "(You must have at least one Tab in every category)");
    EXPECT_EQ(h.dialogs.prompts[0].text, "x");
    EXPECT_EQ(h.editor.text, "");
    EXPECT_EQ(h.tabs.tabs, Names{ok ? "first" : "x"});
    EXPECT_EQ(h.dir.Read("tab1.tbs"), ok ? "first\r\n" : "x\r\n");
    // The old text is in the trash; switching away writes the empty note.
    EXPECT_EQ(h.trash.Names(), Names{"1-0.txt"});
    h.Run("DownCategory1");
    EXPECT_EQ(h.dir.Read("1-0.txt"), "");
  }
}

// The swap has to carry over the absence of a file as well. After the first move "text b" is in
// 0-0.txt and 0-1.txt must not exist; creating an empty file there would change the notebook.
TEST(MoveTabs, ANoteFileMissingOnEitherSideMovesAsAMissingFile) {
  Harness h;
  StartOn(h, {{"A", {{"a", std::nullopt}, {"b", "text b"}, {"c", std::nullopt}}}}, 0, 0);
  // Tab 0 has nothing to its left, so the entry is disabled.
  ASSERT_FALSE(h.core->commands().IsEntryEnabled("MoveLeft2"));
  ASSERT_TRUE(h.Run("MoveRight2"));
  EXPECT_EQ(ReadBack(h.dir)[0].tabs, (std::vector<TabLayout>{{"b", "text b"}, {"a", std::nullopt}, {"c", std::nullopt}}));
  EXPECT_EQ(h.state().CurrentTab, 1);
  EXPECT_EQ(h.tabs.selected, 1);
  EXPECT_EQ(h.editor.text, "");
  ASSERT_TRUE(h.Run("right3"));  // to the end: a moves onto the missing c
  EXPECT_EQ(ReadBack(h.dir)[0].tabs, (std::vector<TabLayout>{{"b", "text b"}, {"c", std::nullopt}, {"a", std::nullopt}}));
  EXPECT_FALSE(h.core->commands().IsEntryEnabled("Moveright1"));
  EXPECT_TRUE(h.core->commands().IsEntryEnabled("Moveleft1"));
  // The full listing shows that neither an empty note nor a temporary file was left behind.
  EXPECT_EQ(h.dir.Names(), (Names{"0-0.txt", "categori", "tab0.tbs"}));
}

// The move swaps the files as they are on disk, while the typed text stays in the editor. The next
// switch saves it to the index the tab has by then, 0 and not 1; using the old index would
// overwrite "text a".
TEST(MoveTabs, UnsavedTypingIsSavedUnderTheNewIndexAtTheNextSwitch) {
  Harness h;
  StartOn(h, ThreeTabs(), 0, 1);
  h.editor.Type(" typed");
  ASSERT_TRUE(h.Run("Moveleft1"));
  EXPECT_EQ(h.dir.Read("0-0.txt"), "text b");  // not saved by the move
  EXPECT_TRUE(h.state().NoteModified);
  h.Run("NextTab1");
  EXPECT_EQ(ReadBack(h.dir)[0].tabs,
            (std::vector<TabLayout>{{"b", "text b typed"}, {"a", "text a"}, {"c", "text c"}}));
}

// The leftover stands at the name the swap uses for its temporary file. It holds text, so it must
// be out of the way before the first rename, and it is the only item that reaches the trash.
TEST(MoveTabs, ALeftoverSwapFileGoesToTheTrashFirst) {
  Harness h;
  h.dir.Write("27121968.987", "leftover");
  StartOn(h, ThreeTabs(), 0, 2);
  h.Run("MoveLeft2");
  EXPECT_EQ(ReadBack(h.dir)[0].tabs, (std::vector<TabLayout>{{"a", "text a"}, {"c", "text c"}, {"b", "text b"}}));
  EXPECT_FALSE(h.dir.Exists("27121968.987"));
  ASSERT_EQ(h.trash.items.size(), 1u);
  EXPECT_EQ(h.trash.items[0].bytes, "leftover");
}

TEST(MoveTabs, LockedPositionDisablesTheMovesAndTheirKeys) {
  Harness h;
  // A middle tab could move either way, so the unchanged notebook below is due to the lock and not
  // to the end of the strip.
  StartOn(h, ThreeTabs(), 0, 1);
  h.Run("LockTabsPosition1");
  EXPECT_TRUE(h.core->commands().DispatchShortcut("Ctrl+L"));  // consumed, runs nothing
  EXPECT_TRUE(h.core->commands().DispatchShortcut("Ctrl+N"));
  EXPECT_EQ(ReadBack(h.dir), ThreeTabs());
  // Ctrl+N did not get as far as asking for a name.
  EXPECT_TRUE(h.dialogs.prompts.empty());
  // The popup's New still works.
  h.dialogs.promptAnswers = {std::string("d")};
  EXPECT_TRUE(h.Run("AddNewTab1"));
  EXPECT_EQ(h.tabs.tabs.size(), 4u);
}

// The copy is appended after the last tab, so it is 0-2.txt whichever of the two tabs is the
// source. Cancel has to remove that file again and return to the source tab.
TEST(Duplicate, CopiesTheNoteAndCancelRemovesTheCopy) {
  const std::string table = "1\r\n2\r\n__________\r\n";
  for (int tab : {0, 1}) {
    for (bool ok : {true, false}) {
      SCOPED_TRACE("tab " + std::to_string(tab) + (ok ? " OK" : " Cancel"));
      Harness h;
      StartOn(h, {{"A", {{"a", "text a"}, {"t#", table}}}}, 0, tab);
      if (tab == 0) h.editor.Type(" typed");  // saved before the copy is made
      const std::string name = h.core->session().CurrentTabName();
      h.dialogs.promptAnswers = {ok ? std::optional<std::string>(name) : std::nullopt};
      h.Run("DuplicateNote1");
      EXPECT_EQ(h.dialogs.prompts[0].text, name);  // a table's duplicate is a table too
      // For the table the expected text is read from the source after the command, so what is
      // pinned is that copy and source agree.
      const std::string text = tab == 0 ? "text a typed" : *h.dir.Read("0-1.txt");
      // Checked for OK and Cancel alike: the save made before copying stands even if the duplicate
      // is cancelled.
      EXPECT_EQ(h.dir.Read(Notebook::NoteName(0, tab)), text);
      if (ok) {
        EXPECT_EQ(ReadBack(h.dir)[0].tabs.size(), 3u);
        EXPECT_EQ(ReadBack(h.dir)[0].tabs[2], (TabLayout{name, text}));
        EXPECT_EQ(h.state().CurrentTab, 2);
      } else {
        EXPECT_EQ(ReadBack(h.dir)[0].tabs.size(), 2u);
        EXPECT_FALSE(h.dir.Exists("0-2.txt"));
        EXPECT_EQ(h.state().CurrentTab, tab);
      }
      EXPECT_TRUE(h.dialogs.infos.empty());
    }
  }
}

// A source without a note file gives a copy without one. The stray must be moved aside in that
// case too, or its text would appear as the copy's.
TEST(Duplicate, AStrayFileAtTheCopysNameIsKeptAside) {
  for (bool hasSource : {true, false}) {
    for (bool ok : {true, false}) {
      Harness h;
      StartOn(h, {{"A", {{"a", hasSource ? std::optional<std::string>("text a") : std::nullopt}}}}, 0, 0);
      h.dir.Write("0-1.txt", "stray");
      h.dialogs.promptAnswers = {ok ? std::optional<std::string>("a2") : std::nullopt};
      h.Run("DuplicateNote1");
      if (ok) {
        EXPECT_EQ(h.dir.Read("0-1.txt"), hasSource ? std::optional<std::string>("text a") : std::nullopt);
        EXPECT_EQ(h.dir.Read("0-1 stray.txt"), "stray");
        ASSERT_EQ(h.dialogs.infos.size(), 1u);
        EXPECT_EQ(h.dialogs.infos[0],
                  "A file named 0-1.txt was in the way of the new tab's note.\rIt has been kept as 0-1 stray.txt.");
      } else {
        EXPECT_EQ(h.dir.Read("0-1.txt"), "stray");  // Cancel changes nothing
        EXPECT_FALSE(h.dir.Exists("0-1 stray.txt"));
        EXPECT_TRUE(h.dialogs.infos.empty());
      }
    }
  }
}

TEST(AddTab, AStrayFileAtTheNewNoteIsKeptAsideAndTheUserIsTold) {
  // A file no tab lists (a sync leftover) stands where the new tab's note
  // goes: neither shown as the new tab's text nor written over.
  TempDir outside;
  outside.Write("in.txt", "imported");
  struct Case {
    const char* what;
    std::function<void(Harness&)> run;
    // A new tab has no file until something is saved, hence nullopt; an import writes its file at
    // once.
    std::optional<std::string> note;  // the new tab's note file afterwards
  };
  const Case cases[] = {
      {"new tab", [](Harness& h) {
         h.dialogs.promptAnswers = {std::string("new")};
         h.Run("AddNewTab");
       }, std::nullopt},
      {"import", [&outside](Harness& h) { h.core->OnFilesDropped({outside.file("in.txt")}); }, "imported"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    StartOn(h, {{"A", {{"a", "text a"}}}}, 0, 0);
    h.dir.Write("0-1.txt", "stray");
    c.run(h);
    EXPECT_TRUE(h.dialogs.errors.empty());
    EXPECT_EQ(h.state().CurrentTab, 1);
    EXPECT_EQ(h.editor.text, c.note.value_or(""));
    EXPECT_EQ(h.dir.Read("0-1.txt"), c.note);
    EXPECT_EQ(h.dir.Read("0-1 stray.txt"), "stray");
    EXPECT_EQ(h.dialogs.infos,
              Names{"A file named 0-1.txt was in the way of the new tab's note.\rIt has been kept as 0-1 stray.txt."});
    // The next save keeps both.
    h.Run("Save1");
    EXPECT_EQ(h.dir.Read("0-1 stray.txt"), "stray");
    // For the new tab this still expects no file: saving an untouched empty note does not create
    // one.
    EXPECT_EQ(h.dir.Read("0-1.txt"), c.note);
  }
}

TEST(MoveToCategory, ChooserListsTheCategoriesAndInsistsOnASelection) {
  Harness h;
  NotebookLayout book = ThreeTabs();
  // The %40 would turn into another character if the name were decoded, so this shows that the
  // chooser gets names as they are stored.
  book[1].name = "B%40";
  StartOn(h, book, 0, 1);
  h.chooser.okPresses = {std::nullopt};  // OK with nothing selected, then Cancel
  ASSERT_TRUE(h.Run("MoveToCategorie1"));
  ASSERT_EQ(h.chooser.shown.size(), 1u);
  EXPECT_EQ(h.chooser.shown[0].title, "Move to Category");
  EXPECT_EQ(h.chooser.shown[0].categories, (Names{"A", "B%40"}));
  EXPECT_EQ(h.dialogs.infos, Names{"Select a Category first"});
  // OK without a selection is refused and the chooser stays open until Cancel.
  EXPECT_EQ(h.chooser.okResults, std::vector<bool>{false});
  EXPECT_EQ(ReadBack(h.dir), book);
  EXPECT_EQ(h.state().LastUsedTab, 1);
}

// The note becomes the last tab of the target and is shown there. Moving tab 0 within its own
// category of three shifts the others down and puts it at index 2. An only tab leaves its name
// behind with an empty note, as the name prompt is not answered here.
TEST(MoveToCategory, MovesTheNoteToTheEndOfTheTarget) {
  struct Case {
    const char* what;
    NotebookLayout before;
    int category, tab, target;
    NotebookLayout after;
    std::string shown;
  };
  const Case cases[] = {
      {"to another category", ThreeTabs(), 0, 1, 1,
       {{"A", {{"a", "text a"}, {"c", "text c"}}}, {"B", {{"x", "text x"}, {"b", "text b"}}}}, "text b"},
      {"to its own category", ThreeTabs(), 0, 0, 0,
       {{"A", {{"b", "text b"}, {"c", "text c"}, {"a", "text a"}}}, {"B", {{"x", "text x"}}}}, "text a"},
      {"the only tab: it stays with an empty note", ThreeTabs(), 1, 0, 0,
       {{"A", {{"a", "text a"}, {"b", "text b"}, {"c", "text c"}, {"x", "text x"}}}, {"B", {{"x", ""}}}}, "text x"},
      {"a tab without a note file", {{"A", {{"a", std::nullopt}, {"b", "text b"}}}, {"B", {{"x", "text x"}}}}, 0, 0, 1,
       {{"A", {{"b", "text b"}}}, {"B", {{"x", "text x"}, {"a", std::nullopt}}}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    StartOn(h, c.before, c.category, c.tab);
    h.chooser.okPresses = {c.target};
    h.Run("MoveToCategorie1");
    EXPECT_EQ(ReadBack(h.dir), c.after);
    EXPECT_EQ(h.state().CurrentCategory, c.target);
    EXPECT_EQ(h.state().CurrentTab, static_cast<int>(c.after[c.target].tabs.size()) - 1);
    EXPECT_EQ(h.categories.selected, c.target);
    EXPECT_EQ(h.tabs.tabs.back(), c.after[c.target].tabs.back().name);
    EXPECT_EQ(h.editor.text, c.shown);
    EXPECT_FALSE(h.state().NoteModified);
    EXPECT_TRUE(h.dialogs.errors.empty());
    // A move deletes nothing, so nothing may reach the trash, and the temporary file of the move
    // must be gone as well.
    EXPECT_TRUE(h.trash.items.empty());
    EXPECT_EQ(h.dir.Exists("98786726.945"), false);
  }
}

// The answer names the tab that stays behind in B; the moved tab keeps its name "x" in A.
TEST(MoveToCategory, TheOnlyTabPromptsForTheNameOfTheTabThatStays) {
  Harness h;
  StartOn(h, ThreeTabs(), 1, 0);
  h.chooser.okPresses = {0};
  h.dialogs.promptAnswers = {std::string("kept")};
  h.Run("MoveToCategorie1");
  ASSERT_EQ(h.dialogs.prompts.size(), 1u);
  EXPECT_EQ(h.dialogs.prompts[0].title, "Enter the name of the first Tab ");
  EXPECT_EQ(ReadBack(h.dir)[1], (CategoryLayout{"B", {{"kept", ""}}}));
  EXPECT_EQ(ReadBack(h.dir)[0].tabs.back(), (TabLayout{"x", "text x"}));
}

TEST(MoveToCategory, ATargetWithoutATabListGetsTheDefaultsFirst) {
  Harness h;
  StartOn(h, ThreeTabs(), 0, 2);
  // Adding C to the list after the start gives a category that has no tab2.tbs yet.
  h.dir.Write("categori", "A\r\nB\r\nC\r\n");
  h.core->session().LoadCategories();
  h.chooser.okPresses = {2};
  h.Run("MoveToCategorie1");
  // The three default names are written first, so the moved tab becomes entry 3 and its note
  // 2-3.txt.
  EXPECT_EQ(h.dir.Read("tab2.tbs"), "note1\r\nnote2\r\n...\r\nc\r\n");
  EXPECT_EQ(h.dir.Read("2-3.txt"), "text c");
  EXPECT_EQ(h.editor.text, "text c");
}

// The leftover stands at the name the note passes through on its way. It must be cleared first, or
// its text could end up in 1-1.txt in place of "text a".
TEST(MoveToCategory, ALeftoverMoveFileDoesNotReplaceTheMovedNote) {
  Harness h;
  h.dir.Write("98786726.945", "leftover");
  StartOn(h, ThreeTabs(), 0, 0);
  h.chooser.okPresses = {1};
  h.Run("MoveToCategorie1");
  EXPECT_EQ(h.dir.Read("1-1.txt"), "text a");
  EXPECT_FALSE(h.dir.Exists("98786726.945"));
  ASSERT_EQ(h.trash.items.size(), 1u);
  EXPECT_EQ(h.trash.items[0].bytes, "leftover");
}

// B has one tab, so the moved note goes to 1-1.txt, where a stray stands. The first name for
// keeping it aside is taken too, so the number 2 is added and the older stray stays untouched.
// Without a note of its own the moved tab must show nothing, not the stray's text.
TEST(MoveToCategory, AStrayFileAtTheTargetNameMovesAsideAndTheUserIsTold) {
  for (bool hasNote : {true, false}) {
    Harness h;
    NotebookLayout book = ThreeTabs();
    if (!hasNote) book[0].tabs[1].text.reset();
    StartOn(h, book, 0, 1);
    h.dir.Write("1-1.txt", "stray");
    h.dir.Write("1-1 stray.txt", "older stray");
    h.chooser.okPresses = {1};
    h.Run("MoveToCategorie1");
    EXPECT_EQ(ReadBack(h.dir)[1].tabs.back(), (TabLayout{"b", book[0].tabs[1].text}));
    EXPECT_EQ(h.editor.text, hasNote ? "text b" : "");
    EXPECT_EQ(h.dir.Read("1-1 stray.txt"), "older stray");
    EXPECT_EQ(h.dir.Read("1-1 stray 2.txt"), "stray");
    EXPECT_EQ(h.dialogs.infos,
              Names{"A file named 1-1.txt was in the way of the new tab's note.\rIt has been kept as 1-1 stray 2.txt."});
  }
}

TEST(DeleteTab, TheOnlyTabShownAsATableKeepsAnEmptyNote) {
  const std::string table = "1\r\n2\r\n__________\r\n3\r\n4\r\n__________\r\n";
  for (bool move : {false, true}) {
    SCOPED_TRACE(move ? "moved away" : "deleted");
    Harness h;
    StartOn(h, {{"A", {{"a", "text a"}}}, {"B", {{"t#", table}}}}, 1, 0);
    ASSERT_TRUE(h.core->table().IsShown());
    h.dialogs.confirmAnswers = {true};
    // Both queues are filled, and each command uses only its own. The name prompt gets no answer,
    // so the tab stays "t#" and is still a table.
    h.chooser.okPresses = {0};
    h.Run(move ? "MoveToCategorie1" : "DeleteTab2");
    // After a move A is shown, after a deletion B. Either pair of switches therefore leaves B
    // once, which is when its note is written.
    h.core->OnCategoryChosen(move ? 1 : 0);
    h.core->OnCategoryChosen(move ? 0 : 1);
    // The tab keeps an empty note file, not the written form of an empty grid.
    EXPECT_EQ(h.dir.Read("1-0.txt"), "");
    if (move) {
      EXPECT_EQ(h.dir.Read("0-1.txt"), table);
    }
  }
}

TEST(TabCommands, DoNothingWhenAFailedStartLeftNoTab) {
  Harness h;
  // Calls are counted from zero, so this fails the very first write.
  h.fs.failWriteAt = 0;  // the default tab list cannot be written
  h.Start();
  ASSERT_EQ(h.dialogs.errors.size(), 1u);
  ASSERT_TRUE(h.core->session().TabList().empty());
  // Answers are queued so that a command that went ahead would have something to act on; with
  // empty queues a cancelled dialog could pass for doing nothing.
  h.dialogs.promptAnswers = {std::string("x"), std::string("y")};
  h.dialogs.confirmAnswers = {true};
  for (const char* entry : {"RenameTab1", "DeleteTab1", "DuplicateNote1", "MoveToCategorie1", "Moveleft1", "Moveright1"})
    h.Run(entry);
  EXPECT_TRUE(h.core->session().TabList().empty());
  // The commands must stop before they ask anything, not merely drop the answer.
  EXPECT_TRUE(h.dialogs.prompts.empty());
  EXPECT_TRUE(h.dialogs.confirms.empty());
}
