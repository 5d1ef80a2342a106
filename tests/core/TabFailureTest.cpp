// Every tab and category command under an injected failure of its n-th
// rename, delete, write, read, copy or move to the trash: the command either completes or
// leaves the notebook as it was, and no note's text is lost.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "Fakes.h"
#include "NotebookFixture.h"

using namespace kelp;
using namespace kelp::test;

namespace {

enum class Fail { Rename, Remove, Write, Read, Copy, Trash };
const char* Name(Fail f) {
  switch (f) {
    case Fail::Rename: return "rename";
    case Fail::Remove: return "delete";
    case Fail::Write: return "write";
    case Fail::Read: return "read";
    case Fail::Copy: return "copy";
    case Fail::Trash: return "trash";
  }
  return "";
}

struct Command {
  const char* what;
  int category, tab;
  std::function<void(Harness&)> run;
  // Texts the command is asked to delete.
  std::set<std::string> deleted;
};

NotebookLayout Fixture() {
  return {{"A", {{"a", "A0"}, {"b", "A1"}, {"c", "A2"}, {"d", "A3"}}},
          {"B", {{"x", "B0"}}},
          {"C", {{"y", "C0"}, {"z", "C1"}}}};
}

// Files that are not notes of a tab but hold text all the same.
void AddStrays(const TempDir& dir) {
  dir.Write("27121968.987", "leftover swap");
  dir.Write("98786726.945", "leftover move");
  dir.Write("2-2.txt", "stray in C");
  dir.Write("0-4.txt", "stray in A");
}

// The texts of every file but the lists, and of the trash.
std::multiset<std::string> AllTexts(const TempDir& dir, const FakeTrash& trash) {
  std::multiset<std::string> out;
  for (const auto& n : dir.Names())
    if (n != "categori" && !n.ends_with(".tbs")) out.insert(*dir.Read(n));
  for (const auto& t : trash.items) out.insert(t.bytes);
  return out;
}

void SetFailure(FaultyFileSystem& fs, FakeTrash& trash, Fail kind, int n) {
  switch (kind) {
    case Fail::Rename: fs.failRenameAt = fs.renames + n; break;
    case Fail::Remove: fs.failRemoveAt = fs.removes + n; break;
    case Fail::Write: fs.failWriteAt = fs.writes + n; break;
    case Fail::Read: fs.failReadAt = fs.reads + n; break;
    case Fail::Copy: fs.failCopyAt = fs.copies + n; break;
    case Fail::Trash: trash.failAt = trash.calls + n; break;
  }
}

void StartOn(Harness& h, const Command& c) {
  Lay(h.dir, Fixture());
  AddStrays(h.dir);
  h.session().SetLastUsed(c.category, c.tab);
  h.Start();
}

}  // namespace

TEST(InjectedFailures, NoCommandLosesANoteOrLeavesItHalfDone) {
  using Ed = FakeListEditor;
  TempDir outside;
  outside.Write("in.txt", "imported");
  const Command commands[] = {
      // Both at the stray "0-4.txt".
      {"new tab", 0, 1, [](Harness& h) {
         h.dialogs.promptAnswers = {std::string("new")};
         h.Run("AddNewTab");
       }, {}},
      {"import a file", 0, 1, [&outside](Harness& h) { h.core->OnFilesDropped({outside.file("in.txt")}); }, {}},
      {"delete a middle tab", 0, 1, [](Harness& h) { h.dialogs.confirmAnswers = {true}; h.Run("DeleteTab2"); }, {"A1"}},
      {"delete the only tab", 1, 0, [](Harness& h) {
         h.dialogs.confirmAnswers = {true};
         h.dialogs.promptAnswers = {std::string("renamed")};
         h.Run("DeleteTab2");
       }, {"B0"}},
      {"move left", 0, 2, [](Harness& h) { h.Run("MoveLeft2"); }, {"leftover swap"}},
      {"move right", 0, 0, [](Harness& h) { h.Run("Moveright1"); }, {"leftover swap"}},
      {"move to another category", 0, 1, [](Harness& h) { h.chooser.okPresses = {2}; h.Run("MoveToCategorie1"); },
       {"leftover move"}},
      {"move to its own category", 0, 0, [](Harness& h) { h.chooser.okPresses = {0}; h.Run("MoveToCategorie1"); },
       {"leftover move"}},
      {"move the only tab", 1, 0, [](Harness& h) {
         h.chooser.okPresses = {0};
         h.dialogs.promptAnswers = {std::string("kept")};
         h.Run("MoveToCategorie1");
       }, {"leftover move"}},
      {"duplicate", 0, 3, [](Harness& h) {
         h.dialogs.promptAnswers = {std::string("copy")};
         h.Run("DuplicateNote1");
       }, {}},
      {"duplicate, then Cancel", 0, 3, [](Harness& h) { h.Run("DuplicateNote1"); }, {}},
      {"delete a category", 0, 2, [](Harness& h) {
         h.dialogs.confirmAnswers = {true};
         // A failed Close keeps the editor open: Close again.
         h.listEditor.script = {Ed::Delete(0), Ed::Close(), Ed::Close()};
         h.Run("Edit1");
       }, {"A0", "A1", "A2", "A3", "stray in A"}},
  };

  for (const auto& command : commands) {
    // The clean run gives the result a failed command may also have reached.
    Harness clean;
    StartOn(clean, command);
    command.run(clean);
    ASSERT_TRUE(clean.dialogs.errors.empty()) << command.what << ": " << clean.dialogs.errors[0];
    clean.Run("Save1");
    const NotebookLayout done = ReadBack(clean.dir);

    for (Fail kind : {Fail::Rename, Fail::Remove, Fail::Write, Fail::Read, Fail::Copy, Fail::Trash}) {
      for (int n = 0;; ++n) {
        SCOPED_TRACE(std::string(command.what) + ", " + Name(kind) + " " + std::to_string(n) + " fails");
        Harness h;
        StartOn(h, command);
        const NotebookLayout before = ReadBack(h.dir);
        const auto textsBefore = AllTexts(h.dir, h.trash);
        SetFailure(h.fs, h.trash, kind, n);
        command.run(h);
        h.fs.failRenameAt = h.fs.failRemoveAt = h.fs.failWriteAt = h.fs.failReadAt = h.fs.failCopyAt = -1;
        h.trash.failAt = -1;
        if (h.dialogs.errors.empty()) {
          h.Run("Save1");
          EXPECT_EQ(ReadBack(h.dir), done);  // past the last step of that kind
          break;
        }
        EXPECT_TRUE(h.dialogs.errors[0].starts_with("Cannot ")) << h.dialogs.errors[0];
        // Whatever the editor still holds goes where the window says it belongs.
        EXPECT_FALSE(h.listEditor.leftOpen);
        h.Run("Save1");
        const NotebookLayout after = ReadBack(h.dir);

        EXPECT_TRUE(after == before || after == done) << "neither done nor undone";
        // The tab strip shows the tab list of the shown category.
        if (h.state().CurrentCategory < static_cast<int>(after.size())) {
          std::vector<std::string> names;
          for (const auto& t : after[h.state().CurrentCategory].tabs) names.push_back(t.name);
          EXPECT_EQ(h.tabs.tabs, names);
        }
        // No text is gone but those the command was asked to delete.
        const auto textsAfter = AllTexts(h.dir, h.trash);
        for (const auto& t : textsBefore) {
          if (!command.deleted.count(t) && !t.empty()) {
            EXPECT_TRUE(textsAfter.count(t)) << "lost: " << t;
          }
        }
        ASSERT_LT(n, 200);
      }
    }
  }
}
