// What survives a restart, and the language file: through two windows on
// one settings store.
#include <gtest/gtest.h>

#include "Fakes.h"

using namespace kelp;
using namespace kelp::test;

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
  EXPECT_EQ(h.dialogs.errors, std::vector<std::string>{"Failed to set data for 'settings'"});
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
