// A tab or category command cut short by a crash at any change to the disk:
// the next opening finds the notebook wholly as it was or wholly as the
// command leaves it, and every text is still in the notebook or the trash.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "Fakes.h"
#include "NotebookFixture.h"
#include "base/FileSteps.h"
#include "base/FreedesktopTrash.h"
#include "base/HeldFiles.h"

using namespace kelp;
using namespace kelp::test;

namespace {

// Each command first runs to its end in a clean harness, which gives the notebook before, the
// notebook after and the number of disk changes between them. The command is then repeated once
// for each crash point in a forked child, and the parent opens the same folders afterwards and
// compares what it finds with those two states. Parent and child share only the folders on disk,
// so the parent's harness is still unstarted when it does the next opening. The second test works
// the same way, but counts changes inside the desktop trash and goes on until a child is no longer
// killed.
struct Command {
  const char* what;
  int category, tab;
  std::function<void(Harness&)> run;
  // Files no tab lists, laid out with the notebook.
  std::vector<std::pair<std::string, std::string>> strays = {};
  // What the command must have put on disk by itself (not at a later save).
  std::function<void(const NotebookLayout&)> doneHolds = {};
};

// Every text is different, so a lost one can be named. Category A has eight tabs, 0-0.txt to
// 0-7.txt, so the stray 0-8.txt lies exactly where a ninth tab's note would go. B has a single tab
// for the case that moves a category's only one.
NotebookLayout Fixture() {
  NotebookLayout book = {{"A", {}}, {"B", {{"x", "B0"}}}, {"C", {{"y", "C0"}, {"z", "C1"}}}};
  for (int t = 0; t < 8; ++t) book[0].tabs.push_back({"a" + std::to_string(t), "A" + std::to_string(t)});
  return book;
}

// Gathers the contents of every file in both folders except the category list, the tab lists and
// the journal. Names are ignored, so a note counts as kept wherever it was moved or renamed.
std::multiset<std::string> Texts(const TempDir& notebook, const TempDir& trash) {
  std::multiset<std::string> out;
  for (const TempDir* dir : {&notebook, &trash})
    for (const auto& n : dir->Names())
      if (n != "categori" && !n.ends_with(".tbs") && !n.ends_with("journal")) out.insert(*dir->Read(n));
  return out;
}

// Must come before Start, which opens the notebook at the last used category and tab. The clean
// run and the crash runs both use it, so a change number means the same step in each.
void Prepare(Harness& h, const TempDir& trash, const Command& c) {
  Lay(h.dir, Fixture());
  for (const auto& [name, text] : c.strays) h.dir.Write(name, text);
  h.trash.folder = trash.path();
  h.session().SetLastUsed(c.category, c.tab);
}

}  // namespace

TEST(Crash, ACommandCutShortIsFinishedAtTheNextOpening) {
  using Ed = FakeListEditor;
  // Declared before the commands because the import captures it by reference.
  TempDir outside;
  outside.Write("in.txt", "imported");
  const Command commands[] = {
      {"import a file", 0, 0, [&outside](Harness& h) { h.core->OnFilesDropped({outside.file("in.txt")}); },
       {{"0-8.txt", "stray"}},
       [](const NotebookLayout& done) {
         ASSERT_EQ(done[0].tabs.size(), 9u);
         EXPECT_EQ(done[0].tabs[8], (TabLayout{"in.txt", "imported"}));
       }},
      {"new tab", 0, 0, [](Harness& h) {
         h.dialogs.promptAnswers = {std::string("new")};
         h.Run("AddNewTab");
       }, {{"0-8.txt", "stray"}},
       [](const NotebookLayout& done) {
         ASSERT_EQ(done[0].tabs.size(), 9u);
         // The new tab has no text, so the stray's must not turn up as its note.
         EXPECT_EQ(done[0].tabs[8], (TabLayout{"new", std::nullopt}));
       }},
      {"delete the first of eight tabs", 0, 0, [](Harness& h) { h.dialogs.confirmAnswers = {true}; h.Run("DeleteTab2"); }},
      {"move right", 0, 3, [](Harness& h) { h.Run("MoveRight2"); }},
      {"move to another category", 0, 2, [](Harness& h) { h.chooser.okPresses = {2}; h.Run("MoveToCategorie1"); }},
      {"move the only tab", 1, 0, [](Harness& h) {
         h.chooser.okPresses = {2};
         h.dialogs.promptAnswers = {std::string("kept")};
         h.Run("MoveToCategorie1");
       }},
      {"duplicate", 0, 5, [](Harness& h) {
         h.dialogs.promptAnswers = {std::string("copy")};
         h.Run("DuplicateNote1");
       }},
      {"delete a category", 0, 0, [](Harness& h) {
         h.dialogs.confirmAnswers = {true};
         h.listEditor.script = {Ed::Delete(0), Ed::Close()};
         h.Run("Edit1");
       }},
  };
  for (const auto& command : commands) {
    TempDir cleanTrash;
    Harness clean;
    Prepare(clean, cleanTrash, command);
    const NotebookLayout before = ReadBack(clean.dir);
    const auto textsBefore = Texts(clean.dir, cleanTrash);
    clean.Start();
    // Changes made by the opening itself are left out of the count.
    const int start = clean.fs.changes;
    command.run(clean);
    ASSERT_TRUE(clean.dialogs.errors.empty()) << command.what;
    const int changes = clean.fs.changes - start;
    const NotebookLayout done = ReadBack(clean.dir);
    // Were the two states equal, the check after a crash could not tell done from undone.
    ASSERT_NE(done, before) << command.what;
    if (command.doneHolds) {
      SCOPED_TRACE(command.what);
      command.doneHolds(done);
    }

    // With 5 changes, n runs from 0 to 5. The last round reaches no crash point: the command
    // completes and the process ends without closing the notebook.
    for (int n = 0; n <= changes; ++n) {
      SCOPED_TRACE(std::string(command.what) + ", crash before change " + std::to_string(n));
      TempDir trash;
      Harness h;
      Prepare(h, trash, command);
      // The child works on a copy of the harness but on the same folders. It leaves through _exit,
      // so no destructors run in it and the folders remain for the parent.
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        h.Start();
        h.fs.crashAt = h.fs.changes + n;
        command.run(h);
        ::_exit(0);
      }
      int status = 0;
      // The status is not looked at, since the child may crash or finish; waiting ensures it is
      // gone before the folders are opened again.
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      // The next opening.
      h.Start();
      const NotebookLayout after = ReadBack(h.dir);
      EXPECT_TRUE(after == before || after == done) << "neither done nor undone";
      EXPECT_FALSE(h.dir.Exists(std::string(kJournalName)));
      for (const auto& name : h.dir.Names()) EXPECT_FALSE(name.starts_with(kHeldPrefix)) << name;
      const auto textsAfter = Texts(h.dir, trash);
      // Only presence counts, so a text found in both notebook and trash passes.
      for (const auto& t : textsBefore) EXPECT_TRUE(textsAfter.count(t)) << "lost: " << t;
    }
  }
}

// A kill inside the desktop trash, between writing a note's .trashinfo and
// moving the note, while a category is deleted: after the next opening each
// info has its file and each file its info; a stranger's leftovers stay.
TEST(Crash, AKillWhileTrashingLeavesNoInfoWithoutItsFile) {
  using Ed = FakeListEditor;
  namespace fs = std::filesystem;
  int kills = 0;
  // The number of trash changes is not known beforehand. If there are 27, rounds 0 to 26 are
  // killed, round 27 ends by itself and kills finishes at 28.
  for (bool killed = true; killed; ++kills) {
    const int n = kills;
    SCOPED_TRACE("killed before trash change " + std::to_string(n));
    TempDir data;
    const std::string trashDir = data.path() + "/Trash";
    fs::create_directories(trashDir + "/info");
    fs::create_directories(trashDir + "/files");
    // Another program's: an info whose file is gone, a file without info.
    std::ofstream(trashDir + "/info/photo.jpg.trashinfo") << "[Trash Info]\nPath=/x/photo.jpg\n";
    std::ofstream(trashDir + "/files/lonely.txt") << "lonely";
    FreedesktopTrash trash(TrashEnvironment{data.path(), "", ::getuid()}, FreedesktopTrash::LocalNow, PosixMounts(),
                           IsOwnTrashedName);
    Harness h;
    h.trash.passOn = &trash;
    Lay(h.dir, Fixture());
    std::multiset<std::string> textsBefore;
    for (const auto& name : h.dir.Names())
      if (name.ends_with(".txt")) textsBefore.insert(*h.dir.Read(name));

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      h.Start();
      int changes = 0;
      // Set only in the child and after its Start, so neither the first opening nor the parent's
      // recovery is counted or killed.
      trash.SetBeforeChange([&] {
        if (changes++ == n) ::kill(::getpid(), SIGKILL);
      });
      h.dialogs.confirmAnswers = {true};
      h.listEditor.script = {Ed::Delete(0), Ed::Close()};
      h.Run("Edit1");
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    // A child that ended in some other way, such as by another signal, fails the test instead of
    // ending the loop as if all changes had been tried.
    ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0));

    h.Start();  // the next opening
    EXPECT_TRUE(h.dialogs.errors.empty());
    EXPECT_FALSE(h.dir.Exists(std::string(kJournalName)));
    for (const auto& name : h.dir.Names()) EXPECT_FALSE(name.starts_with(kHeldPrefix)) << name;
    std::multiset<std::string> textsAfter;
    for (const auto& name : h.dir.Names())
      if (name.ends_with(".txt")) textsAfter.insert(*h.dir.Read(name));
    for (const auto& e : fs::directory_iterator(trashDir + "/files")) {
      const std::string entry = e.path().filename();
      if (entry == "lonely.txt") continue;
      EXPECT_TRUE(fs::exists(trashDir + "/info/" + entry + ".trashinfo")) << "no info for " << entry;
      std::ifstream in(e.path(), std::ios::binary);
      textsAfter.insert(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    for (const auto& e : fs::directory_iterator(trashDir + "/info")) {
      const std::string info = e.path().filename();
      if (info == "photo.jpg.trashinfo") continue;
      // The suffix .trashinfo has 10 characters: 0-0.txt.trashinfo, 17 long, gives the first 7,
      // 0-0.txt.
      EXPECT_TRUE(fs::exists(trashDir + "/files/" + info.substr(0, info.size() - 10))) << "no file for " << info;
    }
    EXPECT_TRUE(fs::exists(trashDir + "/info/photo.jpg.trashinfo"));
    EXPECT_TRUE(fs::exists(trashDir + "/files/lonely.txt"));
    for (const auto& t : textsBefore) EXPECT_TRUE(textsAfter.count(t)) << "lost: " << t;
  }
  // Nine files go to the trash (eight notes and their tab list), each in three changes.
  EXPECT_GE(kills, 27);
}
