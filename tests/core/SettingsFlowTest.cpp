// What survives a restart, and the language file: through two windows on
// one settings store.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>

#include "Fakes.h"
#include "settings/LanguageChoice.h"

using namespace kelp;
using namespace kelp::test;

namespace {
constexpr const char* kRefusedWrite =
    "Failed to set data for 'settings'\rThe settings are not saved; your notes are, in the notebook folder.";
}  // namespace

TEST(SettingsFlow, OptionsAndPositionComeBackAtTheNextStart) {
  Harness first;
  first.dir.Write("categori", "a\r\nb\r\n");
  first.dir.Write("tab1.tbs", "x\r\ny\r\nz\r\n");
  first.Start();
  first.core->OnCategoryChosen(1);
  first.core->OnTabClicked(2);
  for (const char* e : {"Wraplines2", "Multilinetabs2", "LockTabsPosition1", "ShowVerticalLinesinthetable1"}) first.Run(e);
  first.dialogs.promptAnswers = {std::string("5")};
  first.Run("Sizeofthesubtabs1");
  first.colours.answer = 0x00FF00;
  first.Run("BackgroundColor2");
  EXPECT_TRUE(first.core->OnCloseRequested());
  EXPECT_EQ(first.settings.Value("WrapLines"), "1");
  EXPECT_EQ(first.settings.Value("Multilinetabs"), "0");
  EXPECT_EQ(first.settings.Value("LastUsedCategory"), "1");
  EXPECT_EQ(first.settings.Value("WorkingDir"), first.dir.path() + "/");
  EXPECT_EQ(first.settings.Value("FontName"), "Sans");  // the editor's font as it is
  EXPECT_EQ(first.settings.Value("FormHeight"), "350");  // what nothing changes is kept as read

  // Started elsewhere: the stored working folder opens, as it was left.
  Harness next;
  next.settings.values = first.settings.values;
  next.Start();
  EXPECT_EQ(next.state().WorkingDir, first.dir.path() + "/");
  EXPECT_EQ(next.state().CurrentCategory, 1);
  EXPECT_EQ(next.state().CurrentTab, 2);
  EXPECT_TRUE(next.editor.wrap);
  EXPECT_FALSE(next.tabs.multiRow);
  EXPECT_TRUE(next.Checked("LockTabsPosition1"));
  EXPECT_FALSE(next.Enabled("AddNewTab2"));
  EXPECT_TRUE(next.grid.vertical);
  EXPECT_EQ(next.core->subtabs().CharactersOnSubtabs(), 5);
  EXPECT_EQ(next.images.back, 0x00FF00u);
}

TEST(SettingsFlow, AStoredFolderThatIsGoneGivesTheStartFolder) {
  Harness h;
  h.settings.values = {{"WorkingDir", h.dir.path() + "/gone/"}};
  h.Start();
  EXPECT_EQ(h.state().WorkingDir, h.dir.path());
  EXPECT_TRUE(h.dir.Exists("tab0.tbs"));
}

TEST(SettingsFlow, AFailedWriteIsToldAndTheProgramStillEnds) {
  Harness h;
  h.Start();
  h.settings.failWrites = true;
  EXPECT_TRUE(h.core->OnCloseRequested());
  EXPECT_EQ(h.dialogs.errors, std::vector<std::string>{kRefusedWrite});
}

// A store that is there but cannot be read is said at the start, and the
// defaults the window then runs with never replace it.
TEST(SettingsFlow, AStoreThatCannotBeReadIsToldAndNeverWrittenOver) {
  Harness h;
  h.settings.values = {{"FontName", "Kept"}};
  h.settings.unreadable = "Cannot open file /cfg/KelpMark.ini: Permission denied";
  h.Start();
  ASSERT_EQ(h.dialogs.errors.size(), 1u);
  EXPECT_EQ(h.dialogs.errors[0].rfind(h.settings.unreadable + "\r", 0), 0u) << h.dialogs.errors[0];
  EXPECT_NE(h.dialogs.errors[0].find("notes are safe"), std::string::npos) << h.dialogs.errors[0];
  // Neither a moment after a command nor at the end.
  ASSERT_TRUE(h.Run("Wraplines1"));
  h.frame.RunSoon();
  EXPECT_TRUE(h.core->OnCloseRequested());
  EXPECT_EQ(h.settings.writes, 0);
  EXPECT_EQ(h.settings.Value("FontName"), "Kept");
  EXPECT_EQ(h.dialogs.errors.size(), 1u);
}

// The settings are written after every command: a store that refuses them
// is told once, not at every command, and again once it has taken them.
TEST(SettingsFlow, ARefusedWriteIsToldOnceUntilAWriteSucceeds) {
  Harness h;
  h.Start();
  h.settings.failWrites = true;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(h.Run("Wraplines1"));
    ASSERT_TRUE(h.frame.RunSoon());
  }
  EXPECT_EQ(h.dialogs.errors, std::vector<std::string>{kRefusedWrite});
  h.settings.failWrites = false;
  ASSERT_TRUE(h.Run("Wraplines1"));
  ASSERT_TRUE(h.frame.RunSoon());
  h.settings.failWrites = true;
  EXPECT_TRUE(h.core->OnCloseRequested());
  EXPECT_EQ(h.dialogs.errors.size(), 2u);
}

TEST(SettingsFlow, LanguageFilesSetCaptionsAndHints) {
  Harness h;
  h.dir.Write("LTest.ini", "[MainMenu]\nFile=&Datei\n[HintButtons]\nSaveTheCurrentNote=Speichern|Die Notiz speichern\n[Dialogs]\nSearch=Suche\n");
  h.settings.values = {{"Language", "LTest.ini"}};
  h.Start();
  EXPECT_EQ(h.commands().Caption("File1"), "&Datei");
  EXPECT_EQ(h.commandView.hints["Save"], "Speichern|Die Notiz speichern");
  EXPECT_EQ(h.core->texts().Text(TextId::Dialogs_Search), "Suche");
  // Build in English takes effect at the next start; the name is stored at the end.
  h.Run("BuildinEnglish1");
  EXPECT_EQ(h.dialogs.infos.back(), "Restart the program to see the English version");
  h.core->OnCloseRequested();
  EXPECT_EQ(h.settings.Value("Language"), "none");
  // Load from File applies at once and is stored.
  Harness g;
  g.Start();
  g.dir.Write("LOther.ini", "[MainMenu]\nFile=&Fichier\n");
  g.fileDialogs.opens = {g.dir.file("LOther.ini")};
  g.Run("Loadfromfile1");
  EXPECT_EQ(g.commands().Caption("File1"), "&Fichier");
  g.core->OnCloseRequested();
  EXPECT_EQ(g.settings.Value("Language"), "LOther.ini");
}

namespace {

const std::filesystem::path kShipped =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "share" / "languages";

// The shipped language files in a folder of their own, as installed.
struct Installed {
  TempDir dir;
  Installed() {
    for (const char* name : {"LDeutsch.ini", "LFrancais.ini"})
      std::filesystem::copy_file(kShipped / name, dir.file(name));
  }
  LanguagePlaces For(std::vector<std::string> wishes) const { return {{dir.path()}, std::move(wishes)}; }
};

}  // namespace

TEST(DesktopLanguage, IsUsedUntilTheUserChoosesOne) {
  const Installed installed;
  struct Case {
    const char* what;
    std::string stored;  // the Language setting; empty: none stored
    std::vector<std::string> wishes;
    std::string file, toolkit;
  };
  const Case cases[] = {
      {"German desktop, first start", "", {"de_DE.UTF-8"}, "&Datei", "de"},
      {"the default name follows the desktop", "built_in", {"fr"}, "&Fichier", "fr"},
      {"English desktop", "", {"en_US.UTF-8"}, "&File", ""},
      {"no language wished", "", {}, "&File", ""},
      {"Build in English wins", "none", {"de"}, "&File", ""},
      {"a chosen file wins", "LFrancais.ini", {"de"}, "&Fichier", "fr"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    if (!c.stored.empty()) h.settings.values = {{"Language", c.stored}};
    h.core->settingsFlow().SetLanguagePlaces(installed.For(c.wishes));
    h.Start();
    EXPECT_EQ(h.commands().Caption("File1"), c.file);
    EXPECT_EQ(h.frame.toolkitLanguages, std::vector<std::string>{c.toolkit});
    EXPECT_TRUE(h.dialogs.errors.empty());
    // What the desktop gave is not stored: a change of desktop language
    // shows at the next start.
    h.core->OnCloseRequested();
    EXPECT_EQ(h.settings.Value("Language"), c.stored.empty() ? "built_in" : c.stored);
  }
}

TEST(LoadFromFile, TakesAFileFromAnyFolderAndTheNextStartReadsItAgain) {
  const Installed installed;
  TempDir elsewhere;
  elsewhere.Write("LEigen.ini", "[Language]\nLocale=de\n[MainMenu]\nFile=&Eigen\n");
  struct Case {
    const char* what;
    std::string chosen, stored, file;
  };
  const Case cases[] = {
      {"the installed file in its own folder", installed.dir.file("LDeutsch.ini"), "LDeutsch.ini", "&Datei"},
      {"a file elsewhere, kept by its path", elsewhere.file("LEigen.ini"), elsewhere.file("LEigen.ini"), "&Eigen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    h.core->settingsFlow().SetLanguagePlaces(installed.For({}));
    h.Start();
    // Build in English first: the file loaded after it is what is kept.
    h.Run("BuildinEnglish1");
    h.fileDialogs.opens = {c.chosen};
    h.Run("Loadfromfile1");
    EXPECT_EQ(h.fileDialogs.openCalls.back().folder, installed.dir.path());
    EXPECT_EQ(h.commands().Caption("File1"), c.file);
    EXPECT_EQ(h.frame.toolkitLanguages.back(), "de");
    EXPECT_EQ(h.state().WorkingDir, h.dir.path() + "/");
    h.core->OnCloseRequested();
    EXPECT_EQ(h.settings.Value("Language"), c.stored);

    Harness next;
    next.settings.values = h.settings.values;
    next.core->settingsFlow().SetLanguagePlaces(installed.For({"fr"}));
    next.Start();
    EXPECT_EQ(next.commands().Caption("File1"), c.file);
    EXPECT_TRUE(next.dialogs.errors.empty());
  }
}

TEST(LoadFromFile, AFileThatCannotBeLoadedIsToldAndChangesNothing) {
  const Installed installed;
  TempDir elsewhere;
  elsewhere.Write("LNotes.ini", "some notes\n");
  for (const std::string& chosen : {elsewhere.file("LNotes.ini"), elsewhere.file("LGone.ini")}) {
    SCOPED_TRACE(chosen);
    Harness h;
    h.settings.values = {{"Language", "LFrancais.ini"}};
    h.core->settingsFlow().SetLanguagePlaces(installed.For({}));
    h.Start();
    h.fileDialogs.opens = {chosen};
    h.Run("Loadfromfile1");
    ASSERT_EQ(h.dialogs.errors.size(), 1u);
    EXPECT_EQ(h.dialogs.errors[0].rfind("Cannot open file " + chosen + ": ", 0), 0u) << h.dialogs.errors[0];
    EXPECT_EQ(h.commands().Caption("File1"), "&Fichier");
    h.core->OnCloseRequested();
    EXPECT_EQ(h.settings.Value("Language"), "LFrancais.ini");
  }
}

TEST(LoadFromFile, AChosenFileThatIsGoneAtTheStartIsToldAndTheTextsAreEnglish) {
  const Installed installed;
  Harness h;
  h.settings.values = {{"Language", "LGone.ini"}};
  h.core->settingsFlow().SetLanguagePlaces(installed.For({"de"}));
  h.Start();
  EXPECT_EQ(h.commands().Caption("File1"), "&File");
  ASSERT_EQ(h.dialogs.errors.size(), 1u);
  EXPECT_NE(h.dialogs.errors[0].find("Cannot open file LGone.ini: No such file in " + h.dir.path() + "/, " +
                                     installed.dir.path()),
            std::string::npos)
      << h.dialogs.errors[0];
}

// A start reads the settings store once: each read of a settings file is a
// parse of the whole file, and two could disagree if it changed between them.
TEST(SettingsFlow, AStartReadsTheStoreOnce) {
  Harness h;
  h.settings.values = {{"WrapLines", "1"}, {"FontSize", "12"}};
  h.Start();
  EXPECT_EQ(h.settings.reads, 1);
  EXPECT_TRUE(h.Checked("Wraplines1"));
}

// Each default is held once, in the settings table: a first start that
// ends at once writes back every option as the table gives it, so no
// feature starts from a default of its own.
TEST(SettingsFlow, AFirstStartWritesEveryOptionAtTheTablesDefault) {
  Harness h;
  h.Start();
  ASSERT_TRUE(h.core->OnCloseRequested());
  const SettingsRecord defaults(h.state().StartFolder);
  for (const SettingRow& row : SettingsTable()) {
    // The window's place, the font and the position are the desktop's or
    // the session's, not options.
    if (row.kind != SettingKind::YesNo && row.kind != SettingKind::Integer) continue;
    if (row.id == SettingId::FontSize || row.id == SettingId::FormHeight || row.id == SettingId::FormWidth ||
        row.id == SettingId::FormTop || row.id == SettingId::FormLeft)
      continue;
    const std::string expected =
        std::to_string(row.kind == SettingKind::YesNo ? (defaults.YesNo(row.id) ? 1 : 0) : defaults.Integer(row.id));
    EXPECT_EQ(h.settings.Value(std::string(row.key)), expected) << row.key;
  }
}

// A crash loses no option or place changed in the session: the settings are
// written a moment after a change (once for a burst of changes), not only
// at the end.
TEST(SettingsFlow, ChangesAreWrittenAMomentLaterNotOnlyAtTheEnd) {
  Harness h;
  h.dir.Write("tab0.tbs", "a\r\nb\r\nc\r\n");
  h.Start();
  const int before = h.settings.writes;
  ASSERT_TRUE(h.Run("Wraplines1"));
  h.core->OnTabClicked(2);
  EXPECT_EQ(h.settings.writes, before) << "written at once, not a moment later";
  ASSERT_TRUE(h.frame.RunSoon());
  EXPECT_EQ(h.settings.writes, before + 1);
  EXPECT_EQ(h.settings.Value("WrapLines"), "1");
  EXPECT_EQ(h.settings.Value("LastUsedTab"), "2");
  EXPECT_FALSE(h.frame.RunSoon()) << "one write for the burst";
  // A later start opens where the user was.
  Harness again;
  again.dir.Write("tab0.tbs", "a\r\nb\r\nc\r\n");
  again.settings.values = h.settings.values;
  again.settings.values.erase(std::remove_if(again.settings.values.begin(), again.settings.values.end(),
                                             [](const auto& kv) { return kv.first == "WorkingDir"; }),
                              again.settings.values.end());
  again.Start();
  EXPECT_EQ(again.state().CurrentTab, 2);
  EXPECT_TRUE(again.Checked("Wraplines1"));
}
