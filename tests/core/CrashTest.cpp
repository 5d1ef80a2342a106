// A tab or category command cut short by a crash at any change to the disk:
// the next opening finds the notebook wholly as it was or wholly as the
// command leaves it, and every text is still in the notebook or the trash.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "Fakes.h"
#include "NotebookFixture.h"
#include "base/FileSteps.h"

using namespace kelp;
using namespace kelp::test;

namespace {

struct Command {
  const char* what;
  int category, tab;
  std::function<void(Harness&)> run;
  // Files no tab lists, laid out with the notebook.
  std::vector<std::pair<std::string, std::string>> strays = {};
  // What the command must have put on disk by itself (not at a later save).
  std::function<void(const NotebookLayout&)> doneHolds = {};
};

NotebookLayout Fixture() {
  NotebookLayout book = {{"A", {}}, {"B", {{"x", "B0"}}}, {"C", {{"y", "C0"}, {"z", "C1"}}}};
  for (int t = 0; t < 8; ++t) book[0].tabs.push_back({"a" + std::to_string(t), "A" + std::to_string(t)});
  return book;
}

std::multiset<std::string> Texts(const TempDir& notebook, const TempDir& trash) {
  std::multiset<std::string> out;
  for (const TempDir* dir : {&notebook, &trash})
    for (const auto& n : dir->Names())
      if (n != "categori" && !n.ends_with(".tbs") && !n.ends_with("journal")) out.insert(*dir->Read(n));
  return out;
}

void Prepare(Harness& h, const TempDir& trash, const Command& c) {
  Lay(h.dir, Fixture());
  for (const auto& [name, text] : c.strays) h.dir.Write(name, text);
  h.trash.folder = trash.path();
  h.state().LastUsedCategory = c.category;
  h.state().LastUsedTab = c.tab;
}

}  // namespace

TEST(Crash, ACommandCutShortIsFinishedAtTheNextOpening) {
  using Ed = FakeListEditor;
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
    const int start = clean.fs.changes;
    command.run(clean);
    ASSERT_TRUE(clean.dialogs.errors.empty()) << command.what;
    const int changes = clean.fs.changes - start;
    const NotebookLayout done = ReadBack(clean.dir);
    ASSERT_NE(done, before) << command.what;
    if (command.doneHolds) {
      SCOPED_TRACE(command.what);
      command.doneHolds(done);
    }

    for (int n = 0; n <= changes; ++n) {
      SCOPED_TRACE(std::string(command.what) + ", crash before change " + std::to_string(n));
      TempDir trash;
      Harness h;
      Prepare(h, trash, command);
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        h.Start();
        h.fs.crashAt = h.fs.changes + n;
        command.run(h);
        ::_exit(0);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      // The next opening.
      h.Start();
      const NotebookLayout after = ReadBack(h.dir);
      EXPECT_TRUE(after == before || after == done) << "neither done nor undone";
      EXPECT_FALSE(h.dir.Exists(std::string(kJournalName)));
      for (const auto& name : h.dir.Names()) EXPECT_FALSE(name.starts_with(kHeldPrefix)) << name;
      const auto textsAfter = Texts(h.dir, trash);
      for (const auto& t : textsBefore) EXPECT_TRUE(textsAfter.count(t)) << "lost: " << t;
    }
  }
}
