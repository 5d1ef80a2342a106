// The INI reader answers as GetPrivateProfileString: names without case,
// blanks and quotes stripped, the 1023-character cut, defaults for what is
// missing, and files in UTF-8, Windows-1252 or UTF-16.
#include <gtest/gtest.h>

#include "settings/IniFile.h"

using namespace kelp;
using namespace std::string_literals;

TEST(IniFile, ValuesAreFoundAndTrimmedAsWindowsDoes) {
  struct Case { std::string file, section, key, fallback, value; };
  const Case cases[] = {
      {"[Dialogs]\nSearch=Suche\n", "Dialogs", "Search", "d", "Suche"},
      {"[dialogs]\nSEARCH=Suche\n", "DIALOGS", "search", "d", "Suche"},                // names without case
      {"[Dialogs]\n  Search   =   Suche  \n", "Dialogs", "Search", "d", "Suche"},      // blanks around
      {"[Dialogs]\n\tSearch\t=\tSuche\t\n", "Dialogs", "Search", "d", "Suche"},
      {"  [ Dialogs ]  \nSearch=Suche\n", "Dialogs", "Search", "d", "Suche"},
      {"[Dialogs]\nSearch=\"  Suche  \"\n", "Dialogs", "Search", "d", "  Suche  "},  // quotes keep blanks
      {"[Dialogs]\nSearch='Suche'\n", "Dialogs", "Search", "d", "Suche"},
      {"[Dialogs]\nSearch=\"Suche'\n", "Dialogs", "Search", "d", "\"Suche'"},        // not a pair
      {"[Dialogs]\nSearch=\"\n", "Dialogs", "Search", "d", "\""},
      {"[Dialogs]\nSearch=\"\"\n", "Dialogs", "Search", "d", ""},
      {"[Dialogs]\nSearch=\"a\" b \"c\"\n", "Dialogs", "Search", "d", "a\" b \"c"},   // the outer pair only
      {"[Dialogs]\nSearch=a=b\n", "Dialogs", "Search", "d", "a=b"},                  // the first "=" splits
      {"[Dialogs]\nSearch=\n", "Dialogs", "Search", "d", ""},                        // empty, not the default
      {"[Dialogs]\nSearch=first\nSearch=second\n", "Dialogs", "Search", "d", "first"},
      {"[Dialogs]\nSearch=a\n[Dialogs]\nSearch=b\nOther=c\n", "Dialogs", "Other", "d", "d"},  // first section only
      {"[Dialogs]\r\nA=1\r\nSearch=Suche\r\n", "Dialogs", "Search", "d", "Suche"},
      {"[Dialogs]\rA=1\rSearch=Suche", "Dialogs", "Search", "d", "Suche"},
      {"[Dialogs]\n;Search=comment\n", "Dialogs", "Search", "d", "d"},
      {"[Dialogs]\nSearch\n", "Dialogs", "Search", "d", "d"},                        // no "=": no value
      {"Search=outside\n[Dialogs]\n", "Dialogs", "Search", "d", "d"},                // before any section
      {"[Dialogs]\nSearch=Suche\n", "MainMenu", "Search", "d", "d"},                 // another section
      {"[Dialogs]\nSearch=Suche\n", "Dialogs", "Find", "Find  ", "Find"},             // the default loses trailing blanks
      {"[Dialogs]\nSearch=Suche\n", "Dialogs", "Find", "  Find", "  Find"},           // but not leading ones
      {"", "Dialogs", "Search", "&<- Move Left ", "&<- Move Left"},
      {"[Dialogs]\nSearch=Su\0che\nNext=x\n"s, "Dialogs", "Next", "d", "x"},         // a NUL ends its line only
      {"[Dialogs]\nSearch=Su\0che\n"s, "Dialogs", "Search", "d", "Su"},
      {"[Dialogs\nSearch=x\n", "Dialogs", "Search", "d", "d"},
  };
  for (const auto& c : cases) {
    const IniFile ini(c.file);
    EXPECT_EQ(ini.Get(c.section, c.key, c.fallback), c.value) << testing::PrintToString(c.file) << " " << c.key;
  }
}

TEST(IniFile, AValueIsCutAt1023Characters) {
  const IniFile ini("[S]\nascii=" + std::string(2000, 'a') + "\nwide=" + [] {
    std::string s;
    for (int i = 0; i < 2000; ++i) s += "\xc3\xa9";  // é, two bytes each
    return s;
  }() + "\nquoted=\"" + std::string(1500, 'q') + "\"\n");
  EXPECT_EQ(ini.Get("S", "ascii", ""), std::string(1023, 'a'));
  std::string wide;
  for (size_t i = 0; i < kIniValueMaxChars; ++i) wide += "\xc3\xa9";
  EXPECT_EQ(ini.Get("S", "wide", ""), wide);  // characters, never half of one
  EXPECT_EQ(ini.Get("S", "quoted", ""), std::string(1023, 'q'));
  EXPECT_EQ(ini.Get("S", "missing", std::string(1500, 'd')), std::string(1023, 'd'));
  EXPECT_EQ(ini.Get("S", "exact", std::string(1023, 'e')), std::string(1023, 'e'));
}

TEST(IniFile, FilesAreReadAsUtf8OrElseAsWindows1252) {
  struct Case { const char* what; std::string bytes; std::string value; };
  const Case cases[] = {
      {"UTF-8", "[S]\nk=M\xc3\xbcller \xe2\x82\xac\n", "M\xc3\xbcller \xe2\x82\xac"},
      {"UTF-8 with BOM", "\xef\xbb\xbf[S]\nk=x\n", "x"},
      {"Windows-1252", "[S]\nk=M\xfcller \x80 \x93q\x94 \x9f\n",
       "M\xc3\xbcller \xe2\x82\xac \xe2\x80\x9cq\xe2\x80\x9d \xc5\xb8"},
      // one stray byte makes the whole file 1252, other lines included
      {"mixed", "[S]\nk=\xc3\xbc\nother=\xfc\n", "\xc3\x83\xc2\xbc"},
      {"1252 undefined byte", "[S]\nk=\x81\n", "\xc2\x81"},
      {"UTF-16 LE", "\xff\xfe[\0S\0]\0\n\0k\0=\0\xfc\0\xac\x20\n\0"s, "\xc3\xbc\xe2\x82\xac"},
      {"UTF-16 BE", "\xfe\xff\0[\0S\0]\0\n\0k\0=\0\xfc\x20\xac\0\n"s, "\xc3\xbc\xe2\x82\xac"},
      {"UTF-16 surrogate pair", "\xff\xfe[\0S\0]\0\n\0k\0=\0\x3d\xd8\x00\xde"s, "\xf0\x9f\x98\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(IniFile(c.bytes).Get("S", "k", "default"), c.value) << c.what;
}

TEST(IniFile, FindTellsAMissingKeyFromAnEmptyOne) {
  const IniFile ini("[S]\nempty=\n");
  EXPECT_EQ(ini.Find("S", "empty"), "");
  EXPECT_EQ(ini.Find("S", "none"), std::nullopt);
  EXPECT_EQ(ini.Find("T", "empty"), std::nullopt);
}
