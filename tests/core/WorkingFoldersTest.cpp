// Switching notebooks: by the folder chooser or the last three folders,
// the history rule, and the menu captions.
#include <gtest/gtest.h>

#include "Fakes.h"
#include "window/WorkingFolders.h"

using namespace kelp;
using namespace kelp::test;

// Runs notebook switching through a Harness, whose scripted dialogs and recorded menu, caption and
// editor state stand in for the window. The first two tests set the folder history directly and
// check its ordering and the captions made from it. The last two run menu commands by name and
// compare the working folder, the files on disk and the history afterwards. Start() comes before
// any folder call in each test.
TEST(WorkingFolders, HistoryRule) {
  struct Case {
    const char* what;
    WorkingFolders::History before;
    std::string previous;
    WorkingFolders::History after;
  };
  const Case cases[] = {
      {"another folder goes first", {"A", "B", "C"}, "X", {"X", "A", "B"}},
      {"first stays first", {"X", "A", "B"}, "X", {"X", "A", "B"}},
      {"second swaps with first", {"A", "X", "B"}, "X", {"X", "A", "B"}},
      {"the third moves up", {"A", "B", "X"}, "X", {"X", "A", "B"}},
      {"first start", {"", "", ""}, "X", {"X", "", ""}},
      {"paths compared exactly", {"/a/", "", ""}, "/a", {"/a", "/a/", ""}},
  };
  for (const auto& c : cases) {
    // A fresh harness for each case keeps one history from leaking into the next.
    Harness h;
    h.Start();
    h.core->folders().SetPrevious(c.before);
    h.core->folders().PushPreviousFolder(c.previous);
    EXPECT_EQ(h.core->folders().Previous(), c.after) << c.what;
  }
}

TEST(WorkingFolders, MenuCaptionsShortenLongPathsAndHideEmptyEntries) {
  const std::string p33 = "/home/ann/notes/" + std::string(17, 'x');
  const std::string p40 = "/home/ann/notes/" + std::string(4, 'y') + std::string(20, 'z');
  // 16 characters of prefix and 17 of x make 33, which still fits uncut.
  EXPECT_EQ(ShortenPath(p33), p33);
  // 40 characters are cut to the first 10, three dots and the last 20, so the result is again 33
  // long.
  EXPECT_EQ(ShortenPath(p40), "/home/ann/..." + std::string(20, 'z'));
  // Characters, not bytes: an accented name is not cut inside a letter.
  const std::string accented = "/home/" + std::string(30, 'a') + "\xC3\xA9";  // 37 characters
  EXPECT_EQ(ShortenPath(accented), "/home/aaaa..." + std::string(19, 'a') + "\xC3\xA9");
  Harness h;
  h.Start();
  h.core->folders().SetPrevious({p40, "", ""});
  // SetPrevious alone brings the menu up to date; no command has run in between.
  EXPECT_EQ(h.commandView.captions["LastWorkingDir11"], "/home/ann/..." + std::string(20, 'z'));
  EXPECT_TRUE(h.commandView.visible["LastWorkingDir11"]);
  EXPECT_FALSE(h.commandView.visible["LastWorkingDir21"]);
  EXPECT_FALSE(h.commandView.visible["LastWorkingDir31"]);
}

TEST(WorkingFolders, SwitchingSavesIntoTheOldFolderAndOpensTheNewOne) {
  Harness h;
  TempDir other;
  other.Write("categori", "Elsewhere\r\n");
  other.Write("tab0.tbs", "there\r\n");
  other.Write("0-0.txt", "their note");
  h.Start();
  const std::string first = h.state().WorkingDir;
  h.editor.Type("typed here");
  // The chooser hands back the path without a trailing slash, while the working folder and caption
  // checked below carry one.
  h.fileDialogs.folders.push_back(other.path());
  ASSERT_TRUE(h.Run("Changeworkingfolder1"));
  // The old folder is read after the switch, so the typed text must have been written there before
  // the new note replaced it in the editor.
  EXPECT_EQ(h.dir.Read("0-0.txt"), "typed here");
  EXPECT_EQ(h.state().WorkingDir, other.path() + "/");
  EXPECT_EQ(h.frame.caption, "Kelpmark " + other.path() + "/");
  EXPECT_EQ(h.editor.text, "their note");
  EXPECT_EQ(h.core->folders().Previous(), (WorkingFolders::History{first, "", ""}));
}

TEST(WorkingFolders, PreviousFolderAndTheFailuresThatChangeNothingElse) {
  Harness h;
  TempDir other;
  h.Start();
  const std::string first = h.state().WorkingDir;
  // Cancel: nothing changes.
  ASSERT_TRUE(h.Run("Changeworkingfolder1"));
  // Run returned true although no folder was queued, so its result does not tell whether a switch
  // took place.
  EXPECT_EQ(h.state().WorkingDir, first);
  EXPECT_EQ(h.core->folders().Previous(), (WorkingFolders::History{"", "", ""}));

  // The menu entry takes the full path back; the folder left goes first.
  h.core->folders().SetPrevious({other.path() + "/", "", ""});
  ASSERT_TRUE(h.Run("LastWorkingDir11"));
  EXPECT_EQ(h.state().WorkingDir, other.path() + "/");
  EXPECT_TRUE(other.Exists("tab0.tbs"));  // an empty folder became a fresh notebook
  // The opened folder is not removed from the history: pushing the one left behind only moves it
  // from first to second.
  EXPECT_EQ(h.core->folders().Previous(), (WorkingFolders::History{first, other.path() + "/", ""}));

  // A folder gone since: the window stays where it is, the history moves.
  h.core->folders().SetPrevious({first, "/nowhere/at/all/", ""});
  ASSERT_TRUE(h.Run("LastWorkingDir21"));
  EXPECT_EQ(h.state().WorkingDir, other.path());
  EXPECT_EQ(h.core->folders().Previous()[0], other.path() + "/");
}

TEST(NamedFolder, OpensInPlaceOfTheStoredOneAndIsStored) {
  // h.dir is where the program starts; "stored" the notebook open at the
  // last end; a named folder wins over it.
  struct Case {
    const char* what;
    std::string named;  // relative to the start folder unless absolute
    bool storedFolder;  // the settings name a working folder
    std::string opens;  // relative to the start folder; "stored" for the stored one
    bool told;
    std::string previous;  // first previous folder afterwards
  };
  const Case cases[] = {
      {"an existing folder", "other", true, "other/", false, "stored/"},
      {"a relative path, tidied", "./other/../other/", true, "other/", false, "stored/"},
      {"a new folder is made", "new", true, "new/", false, "stored/"},
      {"the stored one named again", "stored", true, "stored/", false, ""},
      {"a first start keeps no start folder as previous", "other", false, "other/", false, ""},
      {"not named: the stored one", "", true, "stored/", false, ""},
      {"a missing parent is not made", "gone/deeper", true, "stored/", true, ""},
      {"a file is no folder", "afile", true, "stored/", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    std::filesystem::create_directories(h.dir.file("stored"));
    std::filesystem::create_directories(h.dir.file("other"));
    h.dir.Write("afile", "x");
    const std::string start = h.dir.path() + "/";
    if (c.storedFolder) h.settings.values = {{"WorkingDir", start + "stored/"}};
    h.core->Start(h.dir.path(), "", c.named);
    EXPECT_EQ(h.state().WorkingDir, start + c.opens);
    EXPECT_EQ(h.frame.caption, "Kelpmark " + start + c.opens);
    EXPECT_TRUE(std::filesystem::exists(start + c.opens + "tab0.tbs"));
    EXPECT_EQ(h.dialogs.errors.size(), c.told ? 1u : 0u);
    if (c.told) {
      EXPECT_EQ(h.dialogs.errors[0], "The notebook folder " + c.named + " cannot be found, made or entered.\rOpening " +
                                         start + "stored/ instead.");
    }
    EXPECT_FALSE(std::filesystem::exists(h.dir.file("gone")));
    EXPECT_EQ(h.core->folders().Previous()[0], c.previous.empty() ? "" : start + c.previous);
    // It is the notebook the next start without a name opens.
    EXPECT_TRUE(h.core->OnCloseRequested());
    EXPECT_EQ(h.settings.Value("WorkingDir"), start + c.opens);
  }
}

TEST(NamedFolder, ARelativeNameWithoutAKnownCurrentFolderIsTold) {
  Harness h;
  const std::string own = h.dir.path() + "/Kelpmark";
  h.core->Start("", own, "notes");
  EXPECT_EQ(h.state().WorkingDir, own + "/");
  ASSERT_EQ(h.dialogs.errors.size(), 1u);
  EXPECT_EQ(h.dialogs.errors[0].rfind("The notebook folder notes cannot be found", 0), 0u) << h.dialogs.errors[0];
}
