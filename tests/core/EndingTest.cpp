// The ending when the note cannot be saved, the text kept for the next start,
// a notebook folder that cannot be written, and a note holding a NUL.
#include <gtest/gtest.h>

#include <filesystem>

#include "Fakes.h"
#include "window/NoteRecovery.h"

using namespace kelp;
using namespace kelp::test;
using namespace std::string_literals;

namespace {

// A started window whose next write (the ending's save) fails, with its kept
// notes in a folder of their own.
struct FailingEnd : Harness {
  TempDir state;
  std::string kept() const { return state.path() + "/kelpmark"; }
  FailingEnd() {
    core->recovery().SetFolder(kept());
    dir.Write("0-0.txt", "old text");
    Start();
    editor.Type(" and more");
    fs.failWriteAt = fs.writes;
  }
  std::vector<std::string> KeptFiles() const {
    std::vector<std::string> out;
    if (!std::filesystem::exists(kept())) return out;
    for (const auto& e : std::filesystem::directory_iterator(kept())) out.push_back(e.path().string());
    return out;
  }
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

TEST(FailedEnding, TheUserChoosesWhereTheTextGoes) {
  struct Case {
    const char* what;
    std::deque<std::string> answers;
    bool fileChosen;  // the Save As dialog gives a file
    bool closes;
    bool savedAside;
  };
  const Case cases[] = {
      {"cancel keeps the window", {"Cancel"}, false, false, false},
      {"discard ends without writing", {"Discard changes"}, false, true, false},
      {"save as writes the text elsewhere", {"Save As..."}, true, true, true},
      {"a cancelled save as asks again", {"Save As...", "Cancel"}, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FailingEnd h;
    TempDir elsewhere;
    h.dialogs.chooseAnswers = c.answers;
    if (c.fileChosen) h.fileDialogs.saves = {SaveChoice{elsewhere.file("saved.txt"), 1}};
    const int settingsWrites = h.settings.writes;
    EXPECT_EQ(h.core->OnCloseRequested(), c.closes);
    ASSERT_EQ(h.dialogs.choices.size(), c.answers.size());
    EXPECT_TRUE(h.dialogs.choices[0].message.starts_with("Cannot create file " + h.dir.file("0-0.txt")));
    EXPECT_EQ(h.dialogs.choices[0].buttons, (std::vector<std::string>{"Save As...", "Discard changes", "Cancel"}));
    EXPECT_EQ(h.dir.Read("0-0.txt"), "old text");
    EXPECT_EQ(elsewhere.Read("saved.txt"), c.savedAside ? std::optional<std::string>("old text and more") : std::nullopt);
    // The settings go on every way out, and only then.
    EXPECT_EQ(h.settings.writes, settingsWrites + (c.closes ? 1 : 0));
    EXPECT_TRUE(h.KeptFiles().empty());
  }
}

TEST(FailedEnding, WithNobodyToAskTheTextIsKeptWithWhereItCameFrom) {
  FailingEnd h;
  h.clock.now = FakeClock::At(2025, 3, 4, 5, 6, 7);
  const int settingsWrites = h.settings.writes;
  EXPECT_TRUE(h.core->OnCloseRequested(false));
  EXPECT_TRUE(h.dialogs.choices.empty());
  EXPECT_EQ(h.settings.writes, settingsWrites + 1);
  const auto files = h.KeptFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0], h.kept() + "/kept-20250304-050607-0-0.txt");
  const auto kept = ParseKeptNote(ReadAll(files[0]));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->folder, h.dir.path() + "/");
  EXPECT_EQ(kept->note, "0-0.txt");
  EXPECT_EQ(kept->category, "category1");
  EXPECT_EQ(kept->tab, "note1");
  EXPECT_EQ(kept->when, "2025-03-04 05:06:07");
  EXPECT_EQ(kept->text, "old text and more");
}

TEST(FailedEnding, WithNowhereToKeepTheTextTheWindowStays) {
  FailingEnd h;
  // A file where the folder should be.
  std::filesystem::create_directories(h.state.path());
  h.state.Write("kelpmark", "in the way");
  const int settingsWrites = h.settings.writes;
  EXPECT_FALSE(h.core->OnCloseRequested(false));
  ASSERT_EQ(h.dialogs.errors.size(), 1u);
  EXPECT_NE(h.dialogs.errors[0].find("Nor could the text be kept"), std::string::npos);
  EXPECT_EQ(h.settings.writes, settingsWrites);
  EXPECT_EQ(h.editor.text, "old text and more");
}

TEST(KeptNote, FileNamesWithLineBreaksComeBackExactly) {
  const KeptNote kept{"/home/a/odd\nfolder=x/", "2-3.txt", "c\\at", " tab ", "2025-01-01 00:00:00",
                      "first\r\n\r\nKept=no\r\n"s + '\0'};
  const auto back = ParseKeptNote(KeptNoteBytes(kept));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->folder, kept.folder);
  EXPECT_EQ(back->note, kept.note);
  EXPECT_EQ(back->category, kept.category);
  EXPECT_EQ(back->tab, kept.tab);
  EXPECT_EQ(back->text, kept.text);
  EXPECT_FALSE(ParseKeptNote("some other file\n\ntext"));
}

// The next start offers what was kept: restored, shown or kept for later,
// never dropped without a word.
TEST(KeptNote, IsOfferedAtTheNextStart) {
  struct Case {
    const char* what;
    std::string answer;
    bool sameNotebook;
    bool restored;
  };
  const Case cases[] = {
      {"kept for later", "Keep it for later", true, false},
      {"shown", "Show the file", true, false},
      {"restored", "Restore", true, true},
      {"from another notebook: no restore", "Keep it for later", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    TempDir state, other;
    const std::string folder = state.path() + "/kelpmark";
    std::filesystem::create_directories(folder);
    h.dir.Write("tab0.tbs", "a\r\nb\r\n");
    h.dir.Write("0-1.txt", "newer text");
    const std::string keptPath = folder + "/kept-20250101-000000-0-1.txt";
    std::ofstream(keptPath, std::ios::binary)
        << KeptNoteBytes({(c.sameNotebook ? h.dir.path() : other.path()) + "/", "0-1.txt", "category1", "b",
                          "2025-01-01 00:00:00", "kept text"});
    h.core->recovery().SetFolder(folder);
    h.dialogs.chooseAnswers = {c.answer};
    h.Start();
    ASSERT_EQ(h.dialogs.choices.size(), 1u);
    const auto& asked = h.dialogs.choices[0];
    EXPECT_NE(asked.message.find(keptPath), std::string::npos) << asked.message;
    EXPECT_NE(asked.message.find("\"b\""), std::string::npos) << asked.message;
    EXPECT_EQ(std::find(asked.buttons.begin(), asked.buttons.end(), "Restore") != asked.buttons.end(), c.sameNotebook);
    EXPECT_EQ(h.shell.opened, c.answer == "Show the file" ? std::vector<std::string>{"file://" + keptPath}
                                                          : std::vector<std::string>{});
    EXPECT_EQ(std::filesystem::exists(keptPath), !c.restored);
    EXPECT_EQ(h.dir.Read("0-1.txt"), c.restored ? "kept text" : "newer text");
    if (c.restored) {
      // The note's text before the restore is kept beside it, and the
      // restored note is the one shown.
      EXPECT_EQ(h.dir.Read("0-1 (before restore 20241221-090507).txt"), "newer text");
      EXPECT_EQ(h.state().CurrentTab, 1);
      EXPECT_EQ(h.editor.text, "kept text");
    }
  }
}

TEST(ReadOnlyFolder, OpensReadOnlyWithANoticeAndWritesNothing) {
  Harness h;
  h.dir.Write("0-0.txt", "text");
  h.fs.unwritableDirs = {h.dir.path()};
  h.Start();
  EXPECT_EQ(h.frame.caption, "Kelpmark " + h.dir.path() + "/ [read-only]");
  ASSERT_EQ(h.dialogs.infos.size(), 1u);
  EXPECT_NE(h.dialogs.infos[0].find("cannot be written"), std::string::npos) << h.dialogs.infos[0];
  EXPECT_TRUE(h.editor.readOnly);
  h.editor.Type(" typed");
  h.core->OnTabClicked(1);
  EXPECT_TRUE(h.core->OnCloseRequested());
  EXPECT_TRUE(h.dialogs.choices.empty());
  EXPECT_TRUE(h.fs.written.empty());
  EXPECT_EQ(h.dir.Names(), std::vector<std::string>{"0-0.txt"});
}

// A note is read up to its first NUL: what follows would be lost by a save,
// so it is shown read-only and never written. List files keep their rule.
TEST(NulNote, IsShownReadOnlyAndNeverWritten) {
  Harness h;
  const std::string bytes = "before\r\nthe NUL\0after it"s;
  h.dir.Write("0-0.txt", bytes);
  h.dir.Write("tab0.tbs", "a\r\nb\0ignored\r\nc\r\n"s);
  h.Start();
  EXPECT_EQ(h.tabs.tabs, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(h.editor.readOnly);
  EXPECT_TRUE(h.editor.text.starts_with(h.dir.file("0-0.txt") + " holds a NUL byte")) << h.editor.text;
  EXPECT_TRUE(h.editor.text.ends_with("before\r\nthe NUL")) << h.editor.text;
  h.editor.Type(" typed");
  h.Run("Save1");
  h.core->OnTabClicked(1);
  h.core->OnTabClicked(0);
  EXPECT_TRUE(h.core->OnCloseRequested());
  EXPECT_EQ(h.dir.Read("0-0.txt"), bytes);
  // Another note of the same window is edited as ever.
  h.core->OnTabClicked(1);
  EXPECT_FALSE(h.editor.readOnly);
}
