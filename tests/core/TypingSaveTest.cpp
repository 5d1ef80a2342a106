// Save while typing: the timers driven by hand on the fake frame's clock,
// the writes on real files; the worker is run inline, held back to race a
// save against it, or a real thread.
#include <sys/stat.h>

#include "Fakes.h"
#include "NotebookFixture.h"
#include "base/NotebookLock.h"

namespace kelp::test {
namespace {

struct TypingSave : ::testing::Test {
  Harness h;

  void SetUp() override {
    Lay(h.dir, {{"cat", {{"note1", "hello"}, {"note2", "second"}, {"grid#", "a\r\nb\r\n__________\r\nc\r\nd"}}}});
  }
  std::string Note(const std::string& name = "0-0.txt") const { return h.dir.Read(name).value_or("<missing>"); }
  long WritesOf(const std::string& name = "0-0.txt") const {
    return std::count(h.fs.written.begin(), h.fs.written.end(), h.dir.file(name));
  }
  int OutsideCopies() const {
    int n = 0;
    for (const auto& name : h.dir.Names()) n += name.find("(changed outside") != std::string::npos;
    return n;
  }
  void ExpectNoBoxes() const {
    EXPECT_TRUE(h.dialogs.errors.empty()) << h.dialogs.errors.front();
    EXPECT_TRUE(h.dialogs.infos.empty()) << h.dialogs.infos.front();
  }
};

TEST_F(TypingSave, APauseWritesTheNoteOnceASecondAfterTheLastKey) {
  h.Start();
  h.editor.Type(" wor");
  h.frame.Advance(400);
  h.editor.Type("ld");  // the pause starts again here
  h.frame.Advance(999);
  EXPECT_EQ(Note(), "hello");
  h.frame.Advance(1);
  EXPECT_EQ(Note(), "hello world");
  h.frame.Advance(10000);
  EXPECT_EQ(WritesOf(), 1);
  // A save of the user's own, unlike this one, ends a write of the flag.
  EXPECT_TRUE(h.state().NoteModified);
  ExpectNoBoxes();
}

TEST_F(TypingSave, TypingThatGoesOnIsWrittenAtLeastEveryTwoSeconds) {
  constexpr int kDue = kelp::TypingSave::kDueMs / 100;  // in steps of 100 ms
  static_assert(kDue <= 20);
  h.Start();
  std::vector<size_t> typedBy;  // the text's length at each step
  for (int step = 0; step <= 100; ++step) {
    h.frame.Advance(step == 0 ? 0 : 100);
    // Whatever stood that long ago is on disk now.
    if (step >= kDue) EXPECT_GE(Note().size(), typedBy[step - kDue]) << "at " << step * 100 << " ms";
    h.editor.Type("x");
    typedBy.push_back(h.editor.text.size());
  }
  // Not a write per key: one each time the longest wait runs out.
  EXPECT_EQ(WritesOf(), 100 / kDue);
  h.frame.Advance(1000);
  EXPECT_EQ(Note(), h.editor.text);
  EXPECT_EQ(WritesOf(), 100 / kDue + 1);
}

TEST_F(TypingSave, NothingIsWrittenWhenTheTextIsWhatWasLastWritten) {
  struct Case {
    const char* name;
    std::function<void(Harness&)> act;
    long writes;
  };
  const Case cases[] = {
      {"typed, then put back as loaded", [](Harness& h) { h.editor.Type(" x"), h.editor.SetText("hello"); }, 0},
      {"typed, then saved by the user", [](Harness& h) { h.editor.Type(" x"), h.Run("Save1"); }, 1},
      {"written, then an edit that changes nothing",
       [](Harness& h) {
         h.editor.Type(" x");
         h.frame.Advance(1000);
         h.editor.SetText("hello x");
       },
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness fresh;
    Lay(fresh.dir, {{"cat", {{"note1", "hello"}}}});
    fresh.Start();
    c.act(fresh);
    fresh.frame.Advance(5000);
    EXPECT_EQ(std::count(fresh.fs.written.begin(), fresh.fs.written.end(), fresh.dir.file("0-0.txt")), c.writes);
  }
}

TEST_F(TypingSave, ANoteShownReadOnlyIsNeverWritten) {
  struct Case {
    const char* name;
    std::function<void(Harness&)> before, after;
  };
  NotebookLock otherWindow;
  const Case cases[] = {
      {"Lock Text", [](Harness&) {}, [](Harness& h) { h.Run("LockText1"); }},
      {"the option off", [](Harness&) {}, [](Harness& h) { h.Run("SaveWhileTyping1"); }},
      {"unreadable", [](Harness& h) { h.fs.failReadsOf = h.dir.file("0-0.txt"); }, [](Harness&) {}},
      {"too large", [](Harness& h) { h.dir.Write("0-0.txt", std::string(kMaxEditableLine + 10, 'a')); }, [](Harness&) {}},
      {"another window's", [&otherWindow](Harness& h) { otherWindow.Take(h.dir.path()); }, [](Harness&) {}},
      {"in a folder that cannot be written", [](Harness& h) { h.fs.unwritableDirs = {h.dir.path()}; },
       [](Harness&) {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness fresh;
    Lay(fresh.dir, {{"cat", {{"note1", "hello"}}}});
    c.before(fresh);
    const auto before = fresh.dir.Read("0-0.txt");
    fresh.Start();
    c.after(fresh);
    fresh.editor.Type(" typed");
    fresh.frame.Advance(5000);
    EXPECT_EQ(fresh.dir.Read("0-0.txt"), before);
    EXPECT_EQ(fresh.worker.jobs, 0);
    otherWindow.Release();
  }
}

TEST_F(TypingSave, TheSwitchAfterAWriteWhileTypingWritesAsItAlwaysHas) {
  h.Start();
  h.editor.Type(" world");
  h.frame.Advance(1000);
  ASSERT_EQ(WritesOf(), 1);
  // The flag stays set: the switch writes the note again, as it would have,
  // and takes the file just written for ours, not another program's.
  h.core->OnTabClicked(1);
  EXPECT_EQ(WritesOf(), 2);
  EXPECT_EQ(Note(), "hello world");
  EXPECT_EQ(h.editor.text, "second");
  // Save, then a switch: two writes, as before.
  h.editor.Type(" more");
  h.frame.Advance(1000);
  h.Run("Save1");
  h.core->OnTabClicked(0);
  EXPECT_EQ(WritesOf("0-1.txt"), 3);
  EXPECT_EQ(Note("0-1.txt"), "second more");
  EXPECT_EQ(OutsideCopies(), 0);
  ExpectNoBoxes();
}

TEST_F(TypingSave, ASaveThatMeetsAWriteStillGoingLosesNothing) {
  struct Case {
    const char* name;
    bool runBeforeSave;  // the worker has written, its word not yet back
    std::function<void(Harness&)> save;
  };
  const Case cases[] = {
      {"Save while the write waits", false, [](Harness& h) { h.Run("Save1"); }},
      {"Save after the write, before its word", true, [](Harness& h) { h.Run("Save1"); }},
      {"a switch while the write waits", false, [](Harness& h) { h.core->OnTabClicked(1); }},
      {"a switch after the write, before its word", true, [](Harness& h) { h.core->OnTabClicked(1); }},
      {"a new tab while the write waits", false,
       [](Harness& h) {
         h.dialogs.promptAnswers.push_back("added");
         h.Run("AddNewTab2");
       }},
      {"the ending after the write, before its word", true, [](Harness& h) { h.core->OnCloseRequested(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness fresh;
    Lay(fresh.dir, {{"cat", {{"note1", "hello"}, {"note2", "second"}}}});
    fresh.Start();
    fresh.worker.hold = true;
    fresh.editor.Type(" one");
    fresh.frame.Advance(1000);
    ASSERT_EQ(fresh.worker.held.size(), 1u);
    if (c.runBeforeSave) fresh.worker.RunHeld();
    fresh.editor.Type(" two");
    c.save(fresh);
    EXPECT_EQ(fresh.dir.Read("0-0.txt"), "hello one two");
    // The word coming late changes nothing.
    fresh.frame.RunPosted();
    fresh.frame.Advance(5000);
    fresh.worker.RunHeld();
    EXPECT_EQ(fresh.dir.Read("0-0.txt"), "hello one two");
    for (const auto& name : fresh.dir.Names()) EXPECT_EQ(name.find("(changed outside"), std::string::npos) << name;
    EXPECT_TRUE(fresh.dialogs.infos.empty());
    EXPECT_TRUE(fresh.dialogs.errors.empty());
  }
}

TEST_F(TypingSave, OneWriteAtATimeAndTheNewestTextWins) {
  h.Start();
  h.worker.hold = true;
  h.editor.Type(" one");
  h.frame.Advance(1000);
  h.editor.Type(" two");
  h.frame.Advance(1000);  // the pause and the longest wait end meanwhile
  h.editor.Type(" three");
  h.frame.Advance(1000);
  EXPECT_EQ(h.worker.jobs, 1);
  h.worker.RunHeld();
  h.frame.RunPosted();  // the first write is back: the text as it is now goes
  EXPECT_EQ(h.worker.jobs, 2);
  h.worker.RunHeld();
  h.frame.RunPosted();
  EXPECT_EQ(Note(), "hello one two three");
  EXPECT_EQ(WritesOf(), 2);
  h.frame.Advance(5000);
  EXPECT_EQ(h.worker.jobs, 2);
}

TEST_F(TypingSave, AFailedWriteIsToldOnceOnTheNoticeLineAndChangesNothing) {
  h.Start();
  // Nobody may write it: refused even to root.
  ::chmod(h.dir.file("0-0.txt").c_str(), 0444);
  for (const char* typed : {" a", " b", " c"}) {
    h.editor.Type(typed);
    h.frame.Advance(1000);
  }
  EXPECT_EQ(Note(), "hello");
  ASSERT_EQ(h.frame.notices.size(), 1u);
  EXPECT_NE(h.frame.notices[0].find("Cannot create file " + h.dir.file("0-0.txt")), std::string::npos)
      << h.frame.notices[0];
  ExpectNoBoxes();
  EXPECT_TRUE(h.state().NoteModified);
  // Writable again: the next pause writes, and the notice goes.
  ::chmod(h.dir.file("0-0.txt").c_str(), 0644);
  h.editor.Type(" d");
  h.frame.Advance(1000);
  EXPECT_EQ(Note(), "hello a b c d");
  EXPECT_EQ(h.frame.notices.back(), "");
  EXPECT_EQ(OutsideCopies(), 0);
}

TEST_F(TypingSave, AnotherProgramsChangeIsKeptOnceAsForAnySave) {
  h.Start();
  h.dir.Write("0-0.txt", "theirs, longer");
  h.editor.Type(" mine");
  h.frame.Advance(1000);
  EXPECT_EQ(Note(), "hello mine");
  ASSERT_EQ(OutsideCopies(), 1);
  ASSERT_EQ(h.frame.notices.size(), 1u);
  EXPECT_NE(h.frame.notices[0].find("was changed by another program"), std::string::npos) << h.frame.notices[0];
  for (const auto& name : h.dir.Names())
    if (name.find("(changed outside") != std::string::npos) EXPECT_EQ(h.dir.Read(name), "theirs, longer");
  // Not again at the next keys, nor at the switch.
  h.editor.Type(" and more");
  h.frame.Advance(1000);
  h.core->OnTabClicked(1);
  EXPECT_EQ(Note(), "hello mine and more");
  EXPECT_EQ(OutsideCopies(), 1);
  EXPECT_EQ(h.frame.notices.size(), 2u);  // the next note takes the notice away
  EXPECT_TRUE(h.dialogs.infos.empty());
}

TEST_F(TypingSave, TableNotesAndWrappedNotesAreWrittenTheSameWay) {
  h.Start();
  h.Run("Wraplines2");
  h.editor.Type(" wrapped and long enough to wrap");
  h.frame.Advance(1000);
  EXPECT_EQ(Note(), "hello wrapped and long enough to wrap");
  // The table holds its text in the core; a cell edit is written from there.
  h.core->OnTabClicked(2);
  h.core->OnCellEdited(0, 1, "changed");
  h.frame.Advance(1000);
  EXPECT_EQ(Note("0-2.txt"), "a\r\nb\r\n__________\r\nchanged\r\nd\r\n__________\r\n");
  h.core->OnCellEdited(1, 1, "too");
  h.frame.Advance(1000);
  EXPECT_EQ(Note("0-2.txt"), "a\r\nb\r\n__________\r\nchanged\r\ntoo\r\n__________\r\n");
  ExpectNoBoxes();
}

TEST_F(TypingSave, TheOptionIsOnAtFirstAndKeptInTheSettings) {
  h.Start();
  EXPECT_TRUE(h.Checked("SaveWhileTyping1"));
  EXPECT_TRUE(h.commandView.checked["SaveWhileTyping1"]);
  h.Run("SaveWhileTyping1");
  h.frame.RunSoon();
  EXPECT_EQ(h.settings.Value("SaveWhileTyping"), "0");

  Harness next;
  next.settings.values = {{"SaveWhileTyping", h.settings.Value("SaveWhileTyping")}};
  Lay(next.dir, {{"cat", {{"note1", "hello"}}}});
  next.Start();
  EXPECT_FALSE(next.Checked("SaveWhileTyping1"));
  next.editor.Type(" off");
  next.frame.Advance(5000);
  EXPECT_EQ(next.dir.Read("0-0.txt"), "hello");
  // On again: what was typed meanwhile goes at the next pause.
  next.Run("SaveWhileTyping1");
  next.frame.Advance(1000);
  EXPECT_EQ(next.dir.Read("0-0.txt"), "hello off");
}

TEST_F(TypingSave, OnARealThreadTheFileIsAlwaysATextThatWasShown) {
  h.worker.thread = std::make_unique<WorkerThread>();
  h.Start();
  std::string big(1 << 20, 'b');
  h.editor.SetText(big);  // a write that takes a moment
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    h.editor.Type(" r" + std::to_string(round));
    const std::string shown = h.editor.text;
    h.frame.Advance(1000);
    if (round % 2 == 0) {
      // Its word comes back from the thread (Advance may have taken it
      // already, when the write was quick).
      h.worker.thread->Wait();
      h.frame.RunPosted();
      EXPECT_EQ(Note(), shown);
    } else {
      // A save of the user's own meets the write.
      h.editor.Type("+");
      h.Run("Save1");
      EXPECT_EQ(Note(), h.editor.text);
    }
  }
  h.worker.thread->Wait();
  h.frame.RunPosted();
  EXPECT_EQ(OutsideCopies(), 0);
  ExpectNoBoxes();
}

}  // namespace
}  // namespace kelp::test
