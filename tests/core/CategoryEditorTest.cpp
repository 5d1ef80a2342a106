/*
 * Runs the category list editor from a script and checks what reaches the window, the notebook
 * folder and the trash. Each test lays a small notebook, starts a Harness on it, queues dialog
 * answers and editor steps, and then runs a menu entry that plays them; the queues must be filled
 * before that run. Adding and renaming change only the editor's working copy until Close writes
 * the list. A confirmed delete moves files at once, while the window keeps showing the old list
 * until Close.
 */
#include <gtest/gtest.h>

#include "Fakes.h"
#include "NotebookFixture.h"

using namespace kelp;
using namespace kelp::test;

namespace {

using Names = std::vector<std::string>;
using Ed = FakeListEditor;

// Each text is its tab's name in capitals, so a text alone tells which note ended up where. B has
// one tab more than its neighbours, so tab 2 exists only there.
NotebookLayout ABC() {
  return {{"A", {{"a0", "A0"}, {"a1", "A1"}}},
          {"B", {{"b0", "B0"}, {"b1", "B1"}, {"b2", "B2"}}},
          {"C", {{"c0", "C0"}, {"c1", "C1"}}}};
}

// The files and the last used position must be in place before Start, which opens the notebook at
// that position.
void StartOn(Harness& h, const NotebookLayout& book, int category, int tab) {
  Lay(h.dir, book);
  h.session().SetLastUsed(category, tab);
  h.Start();
}

}  // namespace

TEST(ListEditor, OpensWithTheCaptionsAndAWorkingCopy) {
  Harness h;
  StartOn(h, ABC(), 1, 2);
  h.editor.Type(" typed");
  h.listEditor.script = {Ed::Close()};
  // Reached from the tool button, the popup and the menu alike.
  for (const char* entry : {"categorBt", "EditCategories1", "Edit1"}) {
    h.listEditor.script = {Ed::Close()};
    ASSERT_TRUE(h.Run(entry)) << entry;
  }
  EXPECT_EQ(h.listEditor.opened, 3);
  EXPECT_EQ(h.listEditor.captions.title, "Categories");
  EXPECT_EQ(h.listEditor.captions.add, "Add");
  EXPECT_EQ(h.listEditor.captions.remove, "Delete");
  EXPECT_EQ(h.listEditor.captions.rename, "Rename");
  EXPECT_EQ(h.listEditor.captions.close, "Close");
  EXPECT_EQ(h.listEditor.items, (Names{"A", "B", "C"}));
  EXPECT_EQ(h.dir.Read("1-2.txt"), "B2 typed");  // saved when it opened
  // Close writes the list and shows the same position again.
  EXPECT_EQ(h.dir.Read("categori"), "A\r\nB\r\nC\r\n");
  EXPECT_EQ(h.state().CurrentCategory, 1);
  EXPECT_EQ(h.state().CurrentTab, 2);
  // StartOn had set the last used tab to 2; it is 0 now although tab 2 is still shown, so the two
  // values must not be taken for one another.
  EXPECT_EQ(h.state().LastUsedTab, 0);
  EXPECT_EQ(h.editor.text, "B2 typed");
}

TEST(ListEditor, RenameAndDeleteNeedASelection) {
  Harness h;
  StartOn(h, ABC(), 0, 0);
  // nullopt is a click with no row selected: each gives the message and stops before any prompt or
  // confirmation.
  h.listEditor.script = {Ed::Rename(std::nullopt), Ed::Delete(std::nullopt), Ed::Close()};
  h.Run("Edit1");
  EXPECT_EQ(h.dialogs.infos, (Names{"Select a Category first", "Select a Category first"}));
  EXPECT_TRUE(h.dialogs.prompts.empty());
  EXPECT_TRUE(h.dialogs.confirms.empty());
  EXPECT_EQ(ReadBack(h.dir), ABC());
}

TEST(ListEditor, AddAndRenameTouchNoFileUntilClose) {
  Harness h;
  StartOn(h, ABC(), 0, 1);
  // Answers are used in the order of the prompts: "D" for Add, "C%40" for Rename. Add appends at
  // index 3, so index 2 is still C. The script has no Close, which leaves the editor open.
  h.dialogs.promptAnswers = {std::string("D"), std::string("C%40")};
  h.listEditor.script = {Ed::Add(), Ed::Rename(2)};
  h.Run("Edit1");
  ASSERT_TRUE(h.listEditor.leftOpen);
  EXPECT_EQ(h.dialogs.prompts[0].title, "New");
  EXPECT_EQ(h.dialogs.prompts[0].label, "Enter the Name of the new Item");
  EXPECT_EQ(h.dialogs.prompts[0].text, "");
  EXPECT_EQ(h.dialogs.prompts[1].title, "Rename the Category");
  EXPECT_EQ(h.dialogs.prompts[1].text, "C");
  EXPECT_EQ(h.listEditor.items, (Names{"A", "B", "C%40", "D"}));
  EXPECT_EQ(ReadBack(h.dir), ABC());
  EXPECT_EQ(h.categories.items, (Names{"A", "B", "C"}));  // the window shows the old list meanwhile

  // Close: the new category is shown, its tab list made at that moment.
  h.listEditor.script = {Ed::Close()};
  h.Run("Edit1");  // reopening refills the copy from the list, which Close never wrote
  EXPECT_EQ(h.dir.Read("categori"), "A\r\nB\r\nC\r\n");
}

TEST(ListEditor, AddedCategoryIsShownAfterCloseAndSuffixSetsTheWidth) {
  Harness h;
  StartOn(h, ABC(), 0, 1);
  h.dialogs.promptAnswers = {std::string("C%40"), std::string("D")};
  h.listEditor.script = {Ed::Rename(2), Ed::Add(), Ed::Close()};
  h.Run("Edit1");
  EXPECT_EQ(h.dir.Read("categori"), "A\r\nB\r\nC%40\r\nD\r\n");
  EXPECT_EQ(h.categories.items, (Names{"A", "B", "C%40", "D"}));
  EXPECT_EQ(h.state().CurrentCategory, 3);
  EXPECT_EQ(h.categories.selected, 3);
  // D has index 3, hence tab3.tbs; a new category starts with these three default tabs.
  EXPECT_EQ(h.dir.Read("tab3.tbs"), "note1\r\nnote2\r\n...\r\n");
  // The number after the percent sign in "C%40" becomes the tab width, 40, once that category is
  // chosen.
  h.core->OnCategoryChosen(2);
  EXPECT_EQ(h.tabs.width, 40);
  EXPECT_EQ(h.dir.Read("2-0.txt"), "C0");  // a rename moves no file
}

TEST(ListEditor, DeleteConfirmsWithTheNameRightAfterTheText) {
  Harness h;
  StartOn(h, {{"Work", {}}}, 0, 0);
  h.dialogs.confirmAnswers = {false};
  h.listEditor.script = {Ed::Delete(0), Ed::Close()};
  h.Run("Edit1");
  EXPECT_EQ(h.dialogs.confirms, Names{"Delete the CategoryWork\rand the Corresponding Notes into it?"});
  EXPECT_EQ(h.dir.Read("categori"), "Work\r\n");
}

TEST(ListEditor, DeletingACategoryRenumbersTheLaterOnes) {
  // The last three fields are what is expected after Close. Third case: B is deleted while its tab
  // 2 is shown, C moves to index 1 but has only tabs 0 and 1, so tab 0 with "C0" is shown.
  struct Case { int shownCategory, shownTab, deleted; int category, tab; std::string text; };
  const Case cases[] = {
      {0, 1, 1, 0, 1, "A1"},  // an earlier category stays shown
      {1, 1, 1, 1, 1, "C1"},  // the shown one: the next one at the same index and tab
      {1, 2, 1, 1, 0, "C0"},  // ... or its first tab when it has fewer
      {2, 1, 2, 0, 1, "A1"},  // the shown last one: category 0, at the same tab
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("delete " + std::to_string(c.deleted) + " shown " + std::to_string(c.shownCategory));
    Harness h;
    StartOn(h, ABC(), c.shownCategory, c.shownTab);
    h.dialogs.confirmAnswers = {true};
    NotebookLayout expected = ABC();
    expected.erase(expected.begin() + c.deleted);
    h.listEditor.script = {Ed::Delete(c.deleted), Ed::Close()};
    // These checks hold only between Delete and Close; after Close the category box has two items
    // as well.
    h.listEditor.afterStep = [&](size_t) {
      // The files change at once; the window waits for Close.
      EXPECT_FALSE(h.dir.Exists("tab2.tbs"));
      EXPECT_EQ(h.listEditor.items.size(), 2u);
      EXPECT_EQ(h.categories.items.size(), 3u);
      EXPECT_EQ(h.state().CurrentCategory, c.shownCategory);
    };
    h.Run("Edit1");
    EXPECT_EQ(ReadBack(h.dir), expected);
    EXPECT_EQ(h.categories.items, (Names{expected[0].name, expected[1].name}));
    // Whichever category goes, the later ones move down, so number 2 is free: with B deleted,
    // 2-0.txt has become 1-0.txt.
    EXPECT_FALSE(h.dir.Exists("tab2.tbs"));
    EXPECT_FALSE(h.dir.Exists("2-0.txt"));
    EXPECT_EQ(h.state().CurrentCategory, c.category);
    EXPECT_EQ(h.state().CurrentTab, c.tab);
    EXPECT_EQ(h.editor.text, c.text);
    // The deleted category's notes and tab list are in the trash.
    Names trashed;
    for (const auto& t : h.trash.items) trashed.push_back(t.bytes);
    const NotebookLayout all = ABC();
    const auto& gone = all[c.deleted];
    Names want;
    for (const auto& t : gone.tabs) want.push_back(*t.text);
    std::vector<std::string> names;
    for (const auto& t : gone.tabs) names.push_back(t.name);
    // The trash order is fixed: the notes by tab, then the tab list. Deleting C gives "C0", "C1"
    // and the joined names c0 and c1.
    want.push_back(JoinListEntries(names));
    EXPECT_EQ(trashed, want);
  }
}

TEST(ListEditor, StrayFilesInATargetsWayGoToTheTrash) {
  Harness h;
  // Category A has no tab list but a stray note; B has a stray note above its count.
  h.dir.Write("0-0.txt", "stray in A");
  h.dir.Write("1-1.txt", "stray above B");
  StartOn(h, {{"A", {}}, {"B", {{"b0", "B0"}}}, {"C", {{"c0", "C0"}, {"c1", "C1"}}}}, 2, 0);
  h.dialogs.confirmAnswers = {true};
  // Deleting A moves B to index 0 and C to index 1. So 1-0.txt needs the name 0-0.txt and 2-1.txt
  // needs 1-1.txt, both held by the strays.
  h.listEditor.script = {Ed::Delete(0), Ed::Close()};
  h.Run("Edit1");
  EXPECT_EQ(ReadBack(h.dir), (NotebookLayout{{"B", {{"b0", "B0"}}}, {"C", {{"c0", "C0"}, {"c1", "C1"}}}}));
  Names trashed;
  for (const auto& t : h.trash.items) trashed.push_back(t.bytes);
  EXPECT_EQ(trashed, (Names{"stray in A", "stray above B"}));
}

TEST(ListEditor, AddThenDeleteBeforeCloseTouchesNoFileAndShowsCategoryZero) {
  Harness h;
  StartOn(h, ABC(), 1, 0);
  // Taken after the start, so that files made by starting do not count as changes.
  const auto before = h.dir.Names();
  h.dialogs.promptAnswers = {std::string("D")};
  h.dialogs.confirmAnswers = {true};
  h.listEditor.script = {Ed::Add(), Ed::Delete(3), Ed::Close()};
  h.Run("Edit1");
  EXPECT_EQ(h.dir.Names(), before);
  EXPECT_EQ(ReadBack(h.dir), ABC());
  EXPECT_TRUE(h.trash.items.empty());
  EXPECT_EQ(h.state().CurrentCategory, 0);
}

TEST(ListEditor, DeletingEveryCategoryLeavesAnEmptyListAndFreshDefaultTabs) {
  Harness h;
  StartOn(h, ABC(), 2, 1);
  h.dialogs.confirmAnswers = {true, true, true};
  // Index 0 three times, since the remaining categories move down after each delete.
  h.listEditor.script = {Ed::Delete(0), Ed::Delete(0), Ed::Delete(0), Ed::Close()};
  h.Run("Edit1");
  EXPECT_EQ(h.dir.Read("categori"), "");
  EXPECT_TRUE(h.categories.items.empty());
  EXPECT_EQ(h.tabs.tabs, (Names{"note1", "note2", "..."}));
  EXPECT_EQ(h.dir.Names(), (Names{"categori", "tab0.tbs"}));
  h.editor.Type("new note");
  // Changing the tab saves the typed text, which goes to category 0 even with an empty list.
  h.Run("NextTab1");
  EXPECT_EQ(h.dir.Read("0-0.txt"), "new note");
  // The next start reads the empty list as the two default categories.
  Harness next;
  for (const auto& n : h.dir.Names()) next.dir.Write(n, *h.dir.Read(n));
  next.Start();
  EXPECT_EQ(next.categories.items, (Names{"category1", "Category1"}));
  EXPECT_EQ(next.editor.text, "new note");
}

TEST(ListEditor, AFailedCloseKeepsTheEditorOpen) {
  Harness h;
  StartOn(h, ABC(), 0, 0);
  // Set to the count of writes so far, so the very next one fails. It must come after StartOn,
  // whose own writes count too; Add writes nothing, so the first Close meets the failure.
  h.fs.failWriteAt = h.fs.writes;  // the write of categori
  h.dialogs.promptAnswers = {std::string("D")};
  h.listEditor.script = {Ed::Add(), Ed::Close(), Ed::Close()};
  h.Run("Edit1");
  EXPECT_EQ(h.listEditor.closeResults, (std::vector<bool>{false, true}));
  ASSERT_EQ(h.dialogs.errors.size(), 1u);
  EXPECT_EQ(h.dialogs.errors[0], "Cannot create file " + h.dir.file("categori"));
  // The working copy survived the failed Close, so the second one still writes D.
  EXPECT_EQ(h.dir.Read("categori"), "A\r\nB\r\nC\r\nD\r\n");
  EXPECT_EQ(h.state().CurrentCategory, 3);
}
