#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "Fakes.h"
#include "NotebookFixture.h"
#include "history/NoteHistory.h"

using namespace kelp;
using namespace kelp::test;

namespace {

// A notebook in nb/ of the harness's folder, its history in history/.
struct HistoryHarness : Harness {
  std::string notebook = dir.file("nb");
  std::string root = dir.file("history");

  explicit HistoryHarness(const NotebookLayout& book = Books(),
                          int tab = 0, std::function<void(HistoryHarness&)> before = {}) {
    std::filesystem::create_directory(notebook);
    Lay(dir, book, "nb/");
    if (before) before(*this);
    Open(tab);
  }
  void Open(int tab) {
    core->SetHistoryFolder(root);
    session().SetLastUsed(0, tab);
    core->Start(notebook);
  }
  // The program ends and starts again on the same notebook and history.
  void Restart() {
    ASSERT_TRUE(core->OnCloseRequested());
    core.reset();
    core = std::make_unique<WindowCore>(ports());
    Open(0);
  }
  NoteHistory& history() { return core->history(); }
  static NotebookLayout Books() { return {{"A", {{"a", "one"}, {"b", "two"}, {"c", "three"}}}}; }
  std::string Folder() { return session().Files().Folder(); }
  std::vector<NoteVersion> Versions(const std::string& name = {}) {
    return history().VersionsOf(Folder(), name.empty() ? session().CurrentNoteName() : name);
  }
  // The texts of a note's versions, newest first.
  std::vector<std::string> Texts(const std::string& name = {}) {
    std::vector<std::string> out;
    for (const auto& v : Versions(name)) out.push_back(history().Read(Folder(), v).value_or("<unreadable>"));
    return out;
  }
  void TypeAndSave(const std::string& text) {
    editor.SetText(text);
    ASSERT_TRUE(Run("Save1"));
  }
  void At(int day, int hour, int minute) { clock.Set(2024, 12, day, hour, minute); }
  // Files under the history root.
  std::vector<std::string> Stored() {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::recursive_directory_iterator(root))
      if (e.is_regular_file()) out.push_back(e.path().string());
    return out;
  }
  std::string IndexPath() {
    for (const auto& p : Stored())
      if (p.ends_with("/index")) return p;
    return {};
  }
};

}  // namespace

TEST(EarlierVersions, EverySaveIsRecordedAndTheFileAsItWasBeforeTheFirstOverwrite) {
  HistoryHarness h;
  h.At(21, 9, 0);
  h.TypeAndSave("first");
  h.At(21, 9, 1);
  h.TypeAndSave("second");
  // The text an earlier run (or another program) left comes first.
  EXPECT_EQ(h.Texts(), (std::vector<std::string>{"second", "first", "one"}));
  const auto v = h.Versions();
  EXPECT_EQ(v[0].size, 6u);
  EXPECT_EQ(FormatLocalSeconds(v[0].time), "2024-12-21 09:01:00");
  // A note never written has none.
  EXPECT_TRUE(h.Versions("0-1.txt").empty());
}

TEST(EarlierVersions, AnOutsideChangeBetweenSavesIsRecordedBeforeItIsReplaced) {
  HistoryHarness h;
  h.TypeAndSave("mine");
  h.history().Flush();
  // Another program writes the note; our next save keeps theirs as a
  // version, as well as beside the note.
  std::filesystem::last_write_time(h.notebook + "/0-0.txt",
                                   std::filesystem::last_write_time(h.notebook + "/0-0.txt") - std::chrono::hours(1));
  h.dir.Write("nb/0-0.txt", "theirs");
  h.TypeAndSave("mine again");
  EXPECT_EQ(h.Texts(), (std::vector<std::string>{"mine again", "theirs", "mine", "one"}));
}

TEST(EarlierVersions, TheSameTextIsStoredOnceAndASaveThatChangesNothingAddsNoVersion) {
  HistoryHarness h;
  h.At(21, 9, 0);
  h.TypeAndSave("same");
  h.At(21, 9, 1);
  h.TypeAndSave("same");  // Save writes again; the history has it already
  h.At(21, 9, 2);
  h.TypeAndSave("other");
  h.At(21, 9, 3);
  h.TypeAndSave("same");
  EXPECT_EQ(h.Texts(), (std::vector<std::string>{"same", "other", "same", "one"}));
  // Three contents ("one", "same", "other") and the index.
  EXPECT_EQ(h.Stored().size(), 4u);
}

TEST(EarlierVersions, OlderVersionsThinToOneAnHourThenOneADay) {
  HistoryHarness h;
  struct Save { int day, hour, minute; std::string text; };
  // "Now" ends at 21 Dec 12:00.
  const Save saves[] = {
      {18, 8, 0, "18 morning"}, {18, 20, 0, "18 evening"},  // days ago: the newest of the day stays
      {19, 9, 0, "19 early"},   {19, 9, 30, "19 late"},     // one day: the same
      {20, 14, 10, "20 14:10"}, {20, 14, 50, "20 14:50"},   // within a day: the newest of each hour
      {20, 15, 5, "20 15:05"},
      {21, 11, 5, "11:05"},     {21, 11, 10, "11:10"},      // the last hour: every save
      {21, 12, 0, "12:00"},
  };
  for (const auto& s : saves) {
    h.At(s.day, s.hour, s.minute);
    h.TypeAndSave(s.text);
  }
  // The file as it stood before the first save ("one") is dated no later
  // than that save: the 18th's newest replaces it too.
  EXPECT_EQ(h.Texts(), (std::vector<std::string>{"12:00", "11:10", "11:05", "20 15:05", "20 14:50", "19 late",
                                             "18 evening"}));
}

TEST(EarlierVersions, TheOldestGoFirstOnceTheHistoryOutgrowsItsBoundAndTheirFilesGoWithThem) {
  HistoryHarness h;
  h.history().SetLimit(2500);
  const std::string kb(1000, 'x');
  for (int i = 0; i < 5; ++i) {
    h.At(21, 9, i);
    h.TypeAndSave(kb + std::to_string(i));
  }
  // Two of about 1 KB fit beside "one": the newest two.
  EXPECT_EQ(h.Texts(), (std::vector<std::string>{kb + "4", kb + "3"}));
  // What the index no longer names is not kept either: two contents and the index.
  EXPECT_EQ(h.Stored().size(), 3u);
  // A note's newest version stays, however large.
  h.history().SetLimit(10);
  h.At(21, 9, 9);
  h.TypeAndSave(kb + kb);
  EXPECT_EQ(h.Texts(), (std::vector<std::string>{kb + kb}));
}

TEST(EarlierVersions, TheBoundIsASettingOfItsOwn) {
  HistoryHarness h(HistoryHarness::Books(), 0, [](HistoryHarness& h) { h.settings.values = {{"HistoryLimitMB", "1"}}; });
  std::string big;
  for (int line = 0; line < 600; ++line) big += std::string(1022, 'x') + "\r\n";
  for (int i = 0; i < 3; ++i) {
    h.At(21, 9, i);
    h.TypeAndSave(big + std::to_string(i));
  }
  EXPECT_EQ(h.Texts(), (std::vector<std::string>{big + "2"}));
  h.Restart();
  EXPECT_EQ(h.settings.Value("HistoryLimitMB"), "1");
  // The preview is the version's first lines; a restore takes all of it.
  h.editor.SetText("");
  h.versionsDialog.answer = 0;
  ASSERT_TRUE(h.Run("EarlierVersions1"));
  ASSERT_EQ(h.versionsDialog.previews.size(), 2u);  // with the empty text just saved
  EXPECT_EQ(h.versionsDialog.previews[1], big.substr(0, 256 * 1024) + "[...]");
  h.versionsDialog.answer = 1;
  ASSERT_TRUE(h.Run("EarlierVersions1"));
  EXPECT_EQ(h.editor.text, big + "2");
}

TEST(EarlierVersions, VersionsFollowATabMovedOrDeletedAndADeletedNoteCanComeBack) {
  HistoryHarness h({{"A", {{"a", "one"}, {"b", "two"}, {"c", "three"}}}}, 0);
  h.TypeAndSave("a edited");
  h.core->OnTabClicked(1);
  h.TypeAndSave("b edited");
  // b moves right: its note is 0-2.txt now, and its versions with it.
  ASSERT_TRUE(h.Run("MoveRight2"));
  ASSERT_EQ(h.session().CurrentNoteName(), "0-2.txt");
  EXPECT_EQ(h.Texts("0-2.txt"), (std::vector<std::string>{"b edited", "two"}));
  EXPECT_TRUE(h.Texts("0-1.txt").empty());  // c had none
  EXPECT_EQ(h.Texts("0-0.txt"), (std::vector<std::string>{"a edited", "one"}));

  // b emptied and then deleted: its versions stay, as the category's
  // deleted note's.
  h.TypeAndSave("");
  h.dialogs.confirmAnswers = {true};
  ASSERT_TRUE(h.Run("DeleteTab2"));
  EXPECT_TRUE(h.Texts("0-2.txt").empty());
  h.core->OnTabClicked(0);
  h.versionsDialog.answer = std::nullopt;
  ASSERT_TRUE(h.Run("EarlierVersions1"));
  ASSERT_EQ(h.versionsDialog.rows.size(), 5u);
  // The shown note's first, then the deleted tab's, newest first.
  EXPECT_EQ(h.versionsDialog.previews,
            (std::vector<std::string>{"a edited", "one", "", "b edited", "two"}));
  EXPECT_EQ(h.versionsDialog.rows[0].whose, "");
  EXPECT_EQ(h.versionsDialog.rows[3].whose, "deleted tab b");

  // Restored into the shown note.
  h.versionsDialog.answer = 3;
  ASSERT_TRUE(h.Run("EarlierVersions1"));
  EXPECT_EQ(h.editor.text, "b edited");
}

TEST(EarlierVersions, VersionsFollowTheShownTabsRenameAndAMoveToAnotherCategory) {
  HistoryHarness h({{"A", {{"a", "one"}, {"b", "two"}}}, {"B", {{"x", "ex"}}}}, 1);
  h.TypeAndSave("b edited");
  h.dialogs.promptAnswers = {std::string("bee")};
  ASSERT_TRUE(h.Run("RenameTab2"));
  h.chooser.okPresses = {1};
  ASSERT_TRUE(h.Run("MoveToCategorie1"));
  // b is tab 1 of category B now.
  EXPECT_EQ(h.Texts("1-1.txt"), (std::vector<std::string>{"b edited", "two"}));
  EXPECT_TRUE(h.Texts("0-1.txt").empty());
}

TEST(EarlierVersions, RestoreIsOneUndoStepAndIsSavedAsTypingIs) {
  HistoryHarness h;
  h.At(21, 9, 0);
  h.TypeAndSave("first");
  h.At(21, 9, 1);
  h.TypeAndSave("second");
  h.editor.Type(" typed");
  h.versionsDialog.answer = 2;  // "one": the unsaved typing was saved first, so "second typed" is row 0
  ASSERT_TRUE(h.Run("EarlierVersions1"));
  EXPECT_EQ(h.versionsDialog.previews, (std::vector<std::string>{"second typed", "second", "first", "one"}));
  EXPECT_EQ(h.editor.text, "first");
  EXPECT_TRUE(h.state().NoteModified);
  ASSERT_TRUE(h.Run("Save1"));
  EXPECT_EQ(h.dir.Read("nb/0-0.txt"), "first");
  h.editor.Undo();
  EXPECT_EQ(h.editor.text, "second typed");
}

TEST(EarlierVersions, NothingIsRestoredIntoALockedNoteOrWhenCancelled) {
  HistoryHarness h;
  h.TypeAndSave("first");
  h.versionsDialog.answer = std::nullopt;
  ASSERT_TRUE(h.Run("EarlierVersions1"));
  EXPECT_EQ(h.editor.text, "first");
  ASSERT_TRUE(h.Run("LockText1"));
  h.versionsDialog.answer = 1;
  ASSERT_TRUE(h.Run("EarlierVersions1"));
  EXPECT_EQ(h.editor.text, "first");
  EXPECT_EQ(h.dialogs.infos.size(), 1u);
}

TEST(EarlierVersions, AHistoryThatCannotBeWrittenNeverStopsASaveAndIsSaidOnce) {
  // The history's folder would be inside a file: nothing can be made there.
  HistoryHarness h(HistoryHarness::Books(), 0, [](HistoryHarness& h) {
    h.dir.Write("blocked", "");
    h.root = h.dir.file("blocked/history");
  });
  h.TypeAndSave("first");
  EXPECT_EQ(h.dir.Read("nb/0-0.txt"), "first");
  h.history().Flush();
  h.TypeAndSave("second");
  h.core->OnTabClicked(1);
  EXPECT_EQ(h.dir.Read("nb/0-0.txt"), "second");
  ASSERT_EQ(h.dialogs.infos.size(), 1u);
  EXPECT_NE(h.dialogs.infos[0].find("Earlier versions of notes cannot be kept"), std::string::npos);
  EXPECT_TRUE(h.dialogs.errors.empty());
}

TEST(EarlierVersions, ADamagedIndexOrContentGivesASafeDefault) {
  struct Case { std::string name; std::function<void(HistoryHarness&, const std::string& index)> damage; size_t kept; };
  const Case cases[] = {
      {"not an index", [](HistoryHarness& h, const std::string& i) { h.dir.Write(i.substr(h.dir.path().size() + 1), "\x7f" "ELF\0\0"); }, 0},
      {"bad lines among good ones",
       [](HistoryHarness& h, const std::string& i) {
         std::string text = *h.dir.Read(i.substr(h.dir.path().size() + 1));
         text += "v\t1\tlater\t5\tabc\nv\t99\t1\t1\t00000000000000000000000000000000\nn\t-3\t0-0.txt\t\t\nv\t1\t5\t5\t../../../etc/passwd\n\n\t\t\t\n";
         h.dir.Write(i.substr(h.dir.path().size() + 1), text);
       },
       2},
      {"a content missing or changed",
       [](HistoryHarness& h, const std::string&) {
         for (const auto& p : h.Stored())
           if (p.find("/objects/") != std::string::npos) std::ofstream(p, std::ios::binary) << "changed";
       },
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HistoryHarness h;
    h.TypeAndSave("first");
    h.history().Flush();
    const std::string index = h.IndexPath();
    ASSERT_FALSE(index.empty());
    c.damage(h, index);
    // The next run reads the damaged history.
    h.Restart();
    EXPECT_EQ(h.Versions("0-0.txt").size(), c.kept);
    h.versionsDialog.previews.clear();
    h.versionsDialog.answer = 0;
    ASSERT_TRUE(h.Run("EarlierVersions1"));
    // Unreadable versions preview as such and restore nothing.
    for (const auto& p : h.versionsDialog.previews)
      EXPECT_TRUE(p == "first" || p == "one" || p.find("cannot be read") != std::string::npos) << p;
    if (c.name == "not an index") {
      // Set aside, not lost.
      const std::string aside = index.substr(0, index.rfind('/')) + "/index.damaged";
      EXPECT_TRUE(std::filesystem::exists(aside));
    }
    if (c.name == "a content missing or changed") {
      EXPECT_EQ(h.editor.text, "first");
    }
    // And it goes on recording.
    h.editor.SetText("after");
    ASSERT_TRUE(h.Run("Save1"));
    EXPECT_EQ(h.Texts("0-0.txt").front(), "after");
  }
}

TEST(EarlierVersions, SavesFromAnotherThreadAreRecordedBesideTheWindowsOwn) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("nb"));
  const std::string folder = dir.file("nb") + "/";
  int64_t clock = 1000;
  NoteHistory history([&clock] { return clock; });
  history.SetRoot(dir.file("history"));
  // As a save while typing would: the note written and the history told,
  // on a thread of its own, while the window writes and renames others.
  auto save = [&](const std::string& name, int n) {
    for (int i = 0; i < n; ++i) {
      const std::string text = name + " " + std::to_string(i);
      history.BeforeWrite(folder, name);
      dir.Write("nb/" + name, text);
      history.Written(folder, name, text);
    }
  };
  std::thread worker(save, "0-0.txt", 50);
  save("0-1.txt", 50);
  history.Renamed(folder, "0-1.txt", "0-2.txt");
  worker.join();
  EXPECT_EQ(history.VersionsOf(folder, "0-0.txt").size(), 50u);
  const auto moved = history.VersionsOf(folder, "0-2.txt");
  ASSERT_EQ(moved.size(), 50u);
  EXPECT_EQ(history.Read(folder, moved.front()), "0-1.txt 49");
}

TEST(EarlierVersions, TheNotesOfADeletedCategoryAreListedWithItsName) {
  HistoryHarness h({{"A", {{"a", "one"}}}, {"B", {{"x", "ex"}}}}, 0);
  h.core->OnCategoryChosen(1);
  h.TypeAndSave("x edited");
  h.dialogs.confirmAnswers = {true};
  h.listEditor.script = {FakeListEditor::Delete(1), FakeListEditor::Close()};
  ASSERT_TRUE(h.Run("Edit1"));
  ASSERT_EQ(h.session().CategoryList(), std::vector<std::string>{"A"});
  ASSERT_TRUE(h.Run("EarlierVersions1"));
  EXPECT_EQ(h.versionsDialog.previews, (std::vector<std::string>{"x edited", "ex"}));
  ASSERT_EQ(h.versionsDialog.rows.size(), 2u);
  EXPECT_EQ(h.versionsDialog.rows[0].whose, "deleted tab x (category B)");
}
