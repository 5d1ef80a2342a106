// Which language the desktop asks for, where installed language files are,
// and which of them a desktop language finds.
#include <gtest/gtest.h>

#include <filesystem>

#include "Fakes.h"
#include "settings/LanguageChoice.h"

using namespace kelp;

namespace {

const std::filesystem::path kShipped =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "share" / "languages";

using Strings = std::vector<std::string>;

}  // namespace

TEST(DesktopLanguage, WishesComeInGettextsOrder) {
  struct Case { const char *language, *lcAll, *lcMessages, *lang; Strings wishes; };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "de_DE.UTF-8", {"de_DE.UTF-8"}},
      {"de", nullptr, nullptr, "en_US.UTF-8", {"de"}},                  // LANGUAGE before the locale
      {"fr_CA:de::", nullptr, nullptr, "en_US.UTF-8", {"fr_CA", "de"}},  // a list; empty items skipped
      {"", "", "de_AT.UTF-8", "fr_FR.UTF-8", {"de_AT.UTF-8"}},           // LC_MESSAGES before LANG
      {nullptr, "fr_FR", "de_DE", "de_DE", {"fr_FR"}},                    // LC_ALL before both
      // The C locale speaks English, whatever LANGUAGE says.
      {"de", nullptr, nullptr, nullptr, {}},
      {"de", "C", nullptr, "de_DE.UTF-8", {}},
      {"de", nullptr, nullptr, "POSIX", {}},
      {"de", nullptr, nullptr, "C.UTF-8", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DesktopLanguageWishes(c.language, c.lcAll, c.lcMessages, c.lang), c.wishes)
        << (c.language ? c.language : "-") << " " << (c.lcAll ? c.lcAll : "-") << " " << (c.lang ? c.lang : "-");
}

TEST(DesktopLanguage, LanguageFoldersFollowTheProgramAndTheDataFolders) {
  struct Case { const char *bin, *dataHome, *home, *dataDirs; Strings folders; };
  const Case cases[] = {
      // Installed under /opt: beside the program, never a fixed /usr/share.
      {"/opt/k/bin", nullptr, "/home/u", nullptr,
       {"/home/u/.local/share/kelpmark/languages", "/opt/k/share/kelpmark/languages"}},
      {"/usr/bin", "/data", "/home/u", "/usr/local/share/:/usr/share:relative:",
       {"/data/kelpmark/languages", "/usr/share/kelpmark/languages", "/usr/local/share/kelpmark/languages"}},
      {"", "relative", nullptr, "/x", {"/x/kelpmark/languages"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LanguageFolders(c.bin, c.dataHome, c.home, c.dataDirs), c.folders) << c.bin;
  EXPECT_EQ(LanguageFolders("/b", nullptr, nullptr, nullptr, "/src/share/languages"),
            (Strings{"/share/kelpmark/languages", "/src/share/languages"}));
}

TEST(DesktopLanguage, TheFirstWishWithAFileFindsIt) {
  test::TempDir own, installed;
  PosixFileSystem fs;
  for (const char* name : {"LDeutsch.ini", "LFrancais.ini"})
    std::filesystem::copy_file(kShipped / name, installed.file(name));
  installed.Write("LNoCode.ini", "[Dialogs]\nSearch=x\n");
  installed.Write("LBroken.ini", "[Language]\nLocale=es\n");  // no texts
  struct Case { Strings wishes; std::string file, code; };
  const Case cases[] = {
      {{"de"}, "LDeutsch.ini", "de"},
      {{"de_AT.UTF-8@euro"}, "LDeutsch.ini", "de"},  // the territory, codeset and modifier dropped
      {{"FR-ca"}, "LFrancais.ini", "fr"},
      {{"it", "fr"}, "LFrancais.ini", "fr"},         // no Italian: the next wish
      {{"en_GB.UTF-8", "de"}, "", ""},                // English first: built in
      {{"es"}, "", ""},                               // a file without texts is none
      {{"it"}, "", ""},
      {{}, "", ""},
  };
  for (const auto& c : cases) {
    const auto found = DesktopLanguageFile(fs, {{own.path(), installed.path()}, c.wishes});
    EXPECT_EQ(found ? found->path : "", c.file.empty() ? "" : installed.file(c.file)) << c.wishes.size();
    EXPECT_EQ(found ? found->code : "", c.code);
    if (found) {
      EXPECT_NE(found->bytes.find("[MainMenu]"), std::string::npos);
    }
  }
  // A file of the user's own comes before the installed one.
  own.Write("LMeins.ini", "[Language]\nLocale=de_CH de\n[Dialogs]\nSearch=Suech\n");
  const auto mine = DesktopLanguageFile(fs, {{own.path(), installed.path()}, {"de_DE"}});
  ASSERT_TRUE(mine);
  EXPECT_EQ(mine->path, own.file("LMeins.ini"));
  EXPECT_EQ(mine->code, "de_CH");
}
