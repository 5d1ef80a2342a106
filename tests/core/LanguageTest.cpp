// The language texts: the table against the command table, LoadLanguage's
// defaults (what a missing file, section or key gives), a file read after
// another, the name stored for a chosen file, and the German and French
// files that ship with the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "Fakes.h"
#include "base/CommandTable.h"
#include "settings/IniFile.h"
#include "settings/LanguageChoice.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsTable.h"
#include "settings/Texts.h"
#include "settings/Utf8.h"

using namespace kelp;

namespace {

// Three parent_path steps lead from tests/core/LanguageTest.cpp to the folder above tests. If the
// compiler was given a relative path, __FILE__ is relative too, and the files are found only from
// the matching working folder.
const std::filesystem::path kLanguageFolder =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "share" / "languages";

// A file that cannot be opened gives an empty string and no error, so a test that depends on the
// content has to check for that itself. Binary mode keeps the line breaks as they are stored.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// What each command-table entry shows: its design caption, then what the
// language gives it.
std::map<std::string, std::string> Captions(const Language& language) {
  std::map<std::string, std::string> out;
  // The name is the map's key, so entries without one are left out; they would all land on the
  // same empty key.
  for (const auto& e : CommandTable())
    if (!e.name.empty()) out[std::string(e.name)] = std::string(e.caption);
  // This pass runs second so that the language's caption replaces the design one. An entry the
  // language says nothing about keeps its design caption, and at() still finds it.
  for (const auto& t : EntryTexts(language))
    if (t.use == TextUse::Caption) out[std::string(t.entry)] = std::string(t.text);
  return out;
}

// Unlike Captions, this starts from no design texts: an entry for which the language gives no hint
// is missing from the map, and at() throws for it.
std::map<std::string, std::string> Hints(const Language& language) {
  std::map<std::string, std::string> out;
  for (const auto& t : EntryTexts(language))
    if (t.use == TextUse::Hint) out[std::string(t.entry)] = std::string(t.text);
  return out;
}

// Each call begins with a new Language, so nothing of an earlier file can show through. Tests
// about one file read after another call LoadLanguage on the same object instead.
Language Loaded(const std::string& ini) {
  Language l;
  LoadLanguage(l, ini);
  return l;
}

// Only A to Z change. Bytes from 0x80 up pass through, so a UTF-8 character is never damaged, but
// an upper and a lower case umlaut stay different.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

TEST(LanguageTable, EveryTextNamesARealEntryAndStartsAsItsDesignText) {
  std::map<std::string, int> perSection;
  std::set<std::string> names;
  for (const auto& t : TextTable()) {
    ++perSection[std::string(t.section)];
    // Names are compared in lower case because the INI reader ignores case: two keys that differ
    // only in case would both read the same value from a file.
    EXPECT_TRUE(names.insert(Lower(t.section) + "/" + Lower(t.key)).second) << t.section << "/" << t.key << " twice";
    // Held texts are fetched by their id through Language::Text and belong to no menu entry or
    // button, so a row of this kind must name neither an entry nor a twin.
    if (t.use == TextUse::Held) {
      EXPECT_TRUE(t.section == "Dialogs" || t.section == "DialogButt") << t.key;
      EXPECT_TRUE(t.entry.empty() && t.also.empty()) << t.key;
      continue;
    }
    const CommandEntry* entry = FindEntry(t.entry);
    // This has to be an ASSERT, since entry is dereferenced just below.
    ASSERT_NE(entry, nullptr) << t.section << "/" << t.key << ": no entry " << t.entry;
    if (t.use == TextUse::Caption) {
      EXPECT_EQ(t.section, "MainMenu");
      // The English text stands both here and in the command table. Were they to drift apart, the
      // design caption and the text used when a file lacks the key would differ.
      EXPECT_EQ(t.english, entry->caption) << t.key;
      EXPECT_TRUE(entry->kind == EntryKind::Item || entry->kind == EntryKind::Submenu) << t.key;
    } else {
      EXPECT_EQ(t.section, "HintButtons");
      EXPECT_EQ(t.english, entry->hint) << t.key;
    }
    if (!t.also.empty()) {
      const CommandEntry* also = FindEntry(t.also);
      ASSERT_NE(also, nullptr) << t.key << ": no entry " << t.also;
      // A twin is a second entry with the same command id. With another id, one translated text
      // would label two different commands.
      EXPECT_EQ(also->id, entry->id) << t.key << ": " << t.also << " is not a twin of " << t.entry;
      EXPECT_TRUE(also->kind == EntryKind::Item || also->kind == EntryKind::Submenu) << t.also;
    }
  }
  // The tables of the design, plus our own strong encryption entry, the
  // save while typing, the first start's bar and Earlier Versions.
  EXPECT_EQ(perSection["MainMenu"], 92 + 2 + 1);
  EXPECT_EQ(perSection["HintButtons"], 23);
  EXPECT_EQ(perSection["Dialogs"] + perSection["DialogButt"], 35 + 4 + 4);
  // A misspelt section name would appear here as a fifth section, even if the counts above still
  // matched.
  EXPECT_EQ(perSection.size(), 4u);
}

TEST(LoadLanguage, WithoutAFileTwinsTakeTheirMainMenuCaption) {
  const Language english = Loaded("");
  const auto captions = Captions(english);
  struct Case { const char* entry; const char* caption; };
  const Case cases[] = {
      {"MoveLeft2", "&<- Move Left"},  // the trailing blank is dropped
      {"Moveleft1", "&<- Move Left"},
      {"Moveright1", "Move Right -&>"},
      {"RenameTab1", "&Rename Tab..."},
      {"ShowMenu1", "&Menu"},
      {"ShowToolbar1", "&Toolbar"},
      {"Multilinetabs1", "Multi-&Row tabs"},
      {"StayonTop1", "&Stay on Top"},
      {"Fonts1", "F&onts..."},
      {"Color2", "Same &Color..."},
      {"Randomcolor1", "&Random color"},
      {"About1", "&About..."},
      {"ShowasTable1", "&Show The  Note as a Table"},
      {"InsertPageBreak1", "Create Subtab"},
      {"EditCategories1", "Edit Categories..."},
      {"File1", "&File"},
  };
  for (const auto& c : cases) EXPECT_EQ(captions.at(c.entry), c.caption) << c.entry;
  EXPECT_EQ(Hints(english).at("UndoButton"), "Undo|Undo the last action");
  for (const auto& t : TextTable()) {
    if (t.use == TextUse::Held) {
      EXPECT_EQ(english.Text(t.id), t.english) << t.key;
    }
  }
  // Reading again with no file changes nothing more.
  Language again = english;
  // The second read starts from captions already filled in, not from a new object, so equal maps
  // show that reading without a file leaves its own earlier result alone.
  LoadLanguage(again, "");
  EXPECT_EQ(Captions(again), captions);
}

// The expected values come from a second Language loaded with no file, so every row of the table
// but one is compared with what the defaults give, menu captions and hints included.
TEST(LoadLanguage, AFileWithOnlyTheSearchTitleChangesOnlyThat) {
  const Language english = Loaded("");
  const Language l = Loaded("[Dialogs]\nSearch=Suche\n");
  EXPECT_EQ(l.Text(TextId::Dialogs_Search), "Suche");
  for (const auto& t : TextTable()) {
    if (t.id != TextId::Dialogs_Search) {
      EXPECT_EQ(l.Text(t.id), english.Text(t.id)) << t.section << "/" << t.key;
    }
  }
}

TEST(LoadLanguage, AFileReadAfterAnotherKeepsMenusButGivesBackEnglishDialogs) {
  Language l = Loaded(ReadFile(kLanguageFolder / "LDeutsch.ini"));
  // These two checks prove that the German file was really read. With an empty string from
  // ReadFile, the later lines would be comparing English with English.
  ASSERT_EQ(Captions(l).at("File1"), "&Datei");
  ASSERT_EQ(l.Text(TextId::Dialogs_Search), "Suchen");
  // B lacks MainMenu/File, HintButtons/Save and Dialogs/Search.
  LoadLanguage(l, "[MainMenu]\nEditMenu=B-Edit\n[HintButtons]\nHelp=B-Help\n[Dialogs]\nNameOfTab=B-Name\n");
  const auto captions = Captions(l);
  EXPECT_EQ(captions.at("File1"), "&Datei");    // A's caption stays
  EXPECT_EQ(captions.at("Edit3"), "B-Edit");
  EXPECT_EQ(captions.at("Exit1"), "&Beenden");  // a twin too
  EXPECT_EQ(Hints(l).at("Save"), "Aktuelle Notiz speichern");
  EXPECT_EQ(Hints(l).at("HelpB"), "B-Help");
  EXPECT_EQ(l.Text(TextId::Dialogs_Search), "Search");  // English again
  EXPECT_EQ(l.Text(TextId::Dialogs_NameOfTab), "B-Name");
  // The second text has no DialogButt section at all, so a missing section falls back to English
  // just as a missing key does.
  EXPECT_EQ(l.Text(TextId::DialogButt_CloseButton), "Close");
}

// An empty value counts as given: "File=" blanks the caption, while a missing File key would have
// left the earlier one. The long value is plain ASCII, so 1023 characters are also 1023 bytes and
// substr can build the expected text.
TEST(LoadLanguage, ValuesAreCutAndMayBeEmpty) {
  const std::string long2000(2000, 'w');
  const Language l = Loaded("[MainMenu]\nFile=\nSave=" + long2000 + "\n[HintButtons]\nCreateSubtab=\"  Neu  \"\n"
                            "[Dialogs]\nSearch=" + long2000 + "\nAddNewTab=\n");
  const auto captions = Captions(l);
  EXPECT_EQ(captions.at("File1"), "");
  EXPECT_EQ(captions.at("Save1"), long2000.substr(0, 1023));
  EXPECT_EQ(captions.at("Save2"), long2000.substr(0, 1023));
  EXPECT_EQ(captions.at("InsertPageBreak1"), "  Neu  ");
  // One key, CreateSubtab of HintButtons, feeds both a menu caption and this hint; the quotes keep
  // the blanks in both.
  EXPECT_EQ(Hints(l).at("line"), "  Neu  ");
  EXPECT_EQ(l.Text(TextId::Dialogs_Search), long2000.substr(0, 1023));
  EXPECT_EQ(l.Text(TextId::Dialogs_AddNewTab), "");
}

TEST(LanguageFiles, AStoredNameIsLookedForBesideTheStartThenInTheInstalledFolders) {
  test::TempDir start, own, installed, elsewhere;
  PosixFileSystem fs;
  start.Write("LStart.ini", "[Dialogs]\nSearch=S\n");
  start.Write("LBoth.ini", "[Dialogs]\nSearch=S\n");
  own.Write("LMine.ini", "[Dialogs]\nSearch=M\n");
  installed.Write("LBoth.ini", "[Dialogs]\nSearch=I\n");
  installed.Write("LMine.ini", "[Dialogs]\nSearch=I\n");
  installed.Write("LDeutsch.ini", "[Dialogs]\nSearch=I\n");
  elsewhere.Write("LDeutsch.ini", "[Dialogs]\nSearch=E\n");
  elsewhere.Write("LAway.ini", "[Dialogs]\nSearch=E\n");
  // The second member, the list of wished languages, stays empty, as a stored name is looked up by
  // file name and not by locale.
  const LanguagePlaces places{{own.path(), installed.path()}, {}};
  const std::string startFolder = start.path() + "/";

  // The struct serves both tables, but in opposite directions. In reads, stored is the name from
  // the settings and path the file it finds; in stores, stored is the chosen file and path the
  // name expected to be saved.
  struct Case { std::string stored, path; };
  const Case reads[] = {
      {"LStart.ini", start.file("LStart.ini")},
      {"LBoth.ini", start.file("LBoth.ini")},    // the start folder first, as ever
      {"LMine.ini", own.file("LMine.ini")},      // the user's own before the installed
      {"LDeutsch.ini", installed.file("LDeutsch.ini")},
      {elsewhere.file("LAway.ini"), elsewhere.file("LAway.ini")},  // a whole path as it is
      {"../x/LStart.ini", start.file("LStart.ini")},  // a relative folder part is dropped
      {"LNowhere.ini", ""},
      {elsewhere.file("LNowhere.ini"), ""},
      {"built_in", ""},
      {std::string(kBuiltInEnglishName), ""},
      {"", ""},
  };
  for (const auto& c : reads) EXPECT_EQ(StoredLanguagePath(fs, startFolder, places, c.stored), c.path) << c.stored;

  // What Load from File stores: the bare name when it finds the very file
  // chosen, so a notebook moved or a program reinstalled still finds it.
  const Case stores[] = {
      {installed.file("LDeutsch.ini"), "LDeutsch.ini"},
      {installed.path() + "/./LDeutsch.ini", "LDeutsch.ini"},
      {start.file("LStart.ini"), "LStart.ini"},
      {elsewhere.file("LAway.ini"), elsewhere.file("LAway.ini")},
      {elsewhere.file("LDeutsch.ini"), elsewhere.file("LDeutsch.ini")},  // its name finds another file
      {installed.file("LMine.ini"), installed.file("LMine.ini")},        // hidden by the user's own
  };
  // The "/./" row shows that the comparison is between files and not between spellings. The rows
  // that keep a whole path are those whose bare name finds nothing, or finds another file first.
  for (const auto& c : stores)
    EXPECT_EQ(LanguageNameToStore(fs, startFolder, places, c.stored), c.path) << c.stored;
}

TEST(LanguageFiles, AFileThatCannotBeUsedSaysWhy) {
  test::TempDir d;
  PosixFileSystem fs;
  d.Write("LNotes.ini", "just some notes\n[Other]\nk=v\n");
  d.Write("LOk.ini", "[language]\nlocale=pt_BR, pt\n[dialogs]\nSearch=Procurar\n");
  std::filesystem::create_directory(d.file("LFolder.ini"));
  struct Case { std::string name, reason; };
  const Case cases[] = {
      {"LGone.ini", "No such file or directory"},
      {"LNotes.ini", "it is not a language file"},
      {"LFolder.ini", "it is a folder"},
  };
  // Only FileError is caught, so an exception of another type escapes the loop and fails the test.
  // ADD_FAILURE covers the case where the call returns normally.
  for (const auto& c : cases) {
    try {
      ReadLanguageFile(fs, d.file(c.name));
      ADD_FAILURE() << c.name << " was read";
    } catch (const FileError& err) {
      const std::string what = err.what();
      // rfind with position 0 can match only at the start, so the message must begin with the full
      // path; the reason may stand anywhere after it.
      EXPECT_EQ(what.rfind("Cannot open file " + d.file(c.name), 0), 0u) << what;
      EXPECT_NE(what.find(c.reason), std::string::npos) << what;
    }
  }
  // Section and key are found in lower case too, and of several codes in one value the first is
  // the one reported.
  EXPECT_EQ(ReadLanguageFile(fs, d.file("LOk.ini")).code, "pt_BR");
}

TEST(ShippedLanguages, HoldEveryKeyOnceAndNothingElse) {
  for (const char* name : {"LDeutsch.ini", "LFrancais.ini"}) {
    const std::string bytes = ReadFile(kLanguageFolder / name);
    ASSERT_FALSE(bytes.empty()) << name;
    // The INI reader falls back to Windows-1252 for the whole file when one byte is not valid
    // UTF-8. Without this check a stray byte would garble every accented letter and raise no
    // error.
    EXPECT_TRUE(IsValidUtf8(bytes)) << name;
    const IniFile ini(bytes);
    // The locale it is for, beside the texts.
    std::set<std::string> known = {"language/locale"};
    EXPECT_EQ(LanguageCodes(ini), std::vector<std::string>{std::string(name) == "LDeutsch.ini" ? "de" : "fr"});
    for (const auto& t : TextTable()) {
      known.insert(Lower(t.section) + "/" + Lower(t.key));
      const auto value = ini.Find(t.section, t.key);
      ASSERT_TRUE(value.has_value()) << name << ": " << t.section << "/" << t.key << " missing";
      EXPECT_FALSE(value->empty()) << name << ": " << t.section << "/" << t.key;
      // The bar separates a short hint from a long one, as in "Undo|Undo the last action". A
      // translation without it would have only one of the two.
      if (t.english.find('|') != std::string_view::npos) {
        EXPECT_NE(value->find('|'), std::string::npos) << name << ": " << t.key << " lost its long hint";
      }
    }
    size_t entries = 0;
    for (const auto& section : ini.Sections())
      for (const auto& [key, value] : section.entries) {
        ++entries;
        EXPECT_TRUE(known.count(Lower(section.name) + "/" + Lower(key))) << name << ": unknown " << section.name << "/" << key;
      }
    // Every table key is present and every entry is known, so a total of one per table row plus
    // the locale leaves no room for a key written twice.
    EXPECT_EQ(entries, TextTable().size() + 1) << name;
  }
}

TEST(ShippedLanguages, AccessKeysAreUniqueInEveryMenuOfTheMenuBar) {
  // The letter after a single "&", as UTF-8, lower case for ASCII.
  auto accessKey = [](const std::string& caption) -> std::optional<std::string> {
    // The bound i + 1 keeps a lone "&" at the end from being read past. A doubled "&&" stands for
    // a plain ampersand, so both characters are skipped: "A && &B" gives b.
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
      if (caption[i] != '&') continue;
      if (caption[i + 1] == '&') {
        ++i;
        continue;
      }
      const std::string_view rest = std::string_view(caption).substr(i + 1);
      // The whole UTF-8 character is taken, so an accented letter counts as one key, and lower
      // case makes "&D" and "&d" clash.
      return Lower(FirstUtf8Chars(rest, 1));
    }
    return std::nullopt;
  };
  auto inMenuBar = [](const CommandEntry& e) {
    // The walk goes up from parent to parent and ends when FindEntry knows no further one, which
    // leaves out entries of popup menus.
    for (const CommandEntry* p = &e; p; p = FindEntry(p->parent))
      if (p->kind == EntryKind::MenuBar) return true;
    return false;
  };
  // (The English design itself shares a few keys, as in Goodies "&Time Stamp"
  // and "Date Stamp compac&t"; it is kept as designed.)
  for (const char* name : {"LDeutsch.ini", "LFrancais.ini"}) {
    const auto captions = Captions(Loaded(ReadFile(kLanguageFolder / name)));
    std::map<std::string, std::map<std::string, std::string>> used;  // menu -> key -> entry
    for (const auto& e : CommandTable()) {
      if (e.name.empty() || (e.kind != EntryKind::Item && e.kind != EntryKind::Submenu) || !inMenuBar(e)) continue;
      const auto key = accessKey(captions.at(std::string(e.name)));
      if (!key) continue;
      // Keys need to be unique only within one menu, hence the map per parent. emplace keeps the
      // first holder, so the failure message can name both entries.
      const auto [it, fresh] = used[std::string(e.parent)].emplace(*key, e.name);
      EXPECT_TRUE(fresh) << name << ": " << e.name << " and " << it->second << " in "
                         << e.parent << " share the key " << *key;
    }
  }
}
