// The settings record and its file: first-run defaults, how stored texts
// are read by kind, exact round trips of odd texts, a refused save, and
// damaged or hand-edited files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "Fakes.h"
#include "ports/SettingsBackend.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsTable.h"
#include "settings/Utf8.h"

using namespace kelp;
using namespace std::string_literals;

namespace {

// The start folder handed to the records. It is the default WorkingDir, so two records can only be
// compared as equal when both were built on the same one.
constexpr const char* kStart = "/start/folder/";

// A config home inside a temp folder; the store's folder is not made until
// a test writes a file or saves.
struct Store {
  // The order of these members matters: they are initialised from top to bottom, configHome is
  // built from dir, and file is built from fs and configHome.
  test::TempDir dir;
  std::string configHome = dir.path() + "/config";
  PosixFileSystem fs;
  SettingsFile file{fs, configHome};

  // Replaces the file's whole content with these exact bytes. The folder has to be made first,
  // since an output stream creates a file but no folder, and binary mode keeps CR and LF as given.
  // The stream is a temporary, closed at the end of its statement, so a Load that follows sees all
  // the bytes.
  void Put(const std::string& bytes) {
    std::filesystem::create_directories(file.FolderPath());
    std::ofstream(file.FilePath(), std::ios::binary) << bytes;
  }
  // No value means that the file is not there, which differs from an empty file. Callers that
  // dereference the result directly do so after a save they have asserted.
  std::optional<std::string> Bytes() const {
    std::ifstream in(file.FilePath(), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Uses a second file system and a second store, so the values can only come from the disk and
  // not from anything the member file might hold in memory.
  SettingsLoad Load() {
    PosixFileSystem other;
    SettingsFile fresh(other, configHome);  // as the next run opens it
    return ReadSettingsRecord(fresh, kStart);
  }
};

// A record with every value other than its default.
SettingsRecord EveryValueChanged() {
  SettingsRecord r(kStart);
  int n = 0;
  // Walks the table instead of naming settings, so a setting added there is covered by the round
  // trip without a change here.
  for (const auto& row : SettingsTable()) {
    ++n;
    switch (row.kind) {
      case SettingKind::YesNo: r.SetYesNo(row.id, row.defaultNumber == 0); break;
      // One above the default while that stays within the range, otherwise one below the maximum:
      // CharactersOnSubtabs goes from 8 to 9, and a default equal to its maximum goes down by one.
      case SettingKind::Integer: r.SetInteger(row.id, row.defaultNumber < row.max ? row.defaultNumber + 1 : row.max - 1); break;
      // The row number makes the colour of one row differ from that of another, as the key does
      // for the texts below, so values saved under each other's keys would show.
      case SettingKind::Colour: r.SetColour(row.id, PlainColour(static_cast<uint8_t>(n), 2, 3)); break;
      case SettingKind::Text: r.SetText(row.id, "value of " + std::string(row.key)); break;
    }
  }
  return r;
}

}  // namespace

TEST(SettingsStore, FirstRunGivesTheDefaultsAndWritesNothing) {
  Store s;
  // Reads through the store's own file object; nothing has been put on disk yet, so what follows
  // are the table's defaults.
  const SettingsLoad load = ReadSettingsRecord(s.file, kStart);
  const SettingsRecord& r = load.record;
  EXPECT_TRUE(load.messages.empty());
  EXPECT_EQ(r.Integer(SettingId::FormWidth), 530);
  EXPECT_EQ(r.Integer(SettingId::FormHeight), 350);
  EXPECT_EQ(r.Integer(SettingId::FormLeft), 20);
  EXPECT_EQ(r.Integer(SettingId::FormTop), 20);
  EXPECT_FALSE(r.YesNo(SettingId::WindowMax));
  EXPECT_FALSE(r.YesNo(SettingId::WindowMin));
  EXPECT_TRUE(r.YesNo(SettingId::ShowMenu));
  EXPECT_TRUE(r.YesNo(SettingId::ShowToolbar));
  EXPECT_FALSE(r.YesNo(SettingId::ShowGoodies));
  EXPECT_TRUE(r.YesNo(SettingId::Multilinetabs));
  EXPECT_TRUE(r.YesNo(SettingId::SameColor));
  EXPECT_TRUE(IsSystemColour(r.Colour(SettingId::Color)));
  EXPECT_EQ(SystemColourIndex(r.Colour(SettingId::Color)), 5);
  // The stored form is a signed 32-bit decimal: 0x80000000 plus index 5 is 2147483653 unsigned,
  // and less 4294967296 that is -2147483643. FontColor is index 8 in the same way.
  EXPECT_EQ(r.Stored(SettingId::Color), "-2147483643");
  EXPECT_EQ(r.Stored(SettingId::FontColor), "-2147483640");
  EXPECT_EQ(r.Integer(SettingId::FontSize), 8);
  EXPECT_EQ(r.Text(SettingId::FontName), "MS Sans Serif");
  EXPECT_EQ(r.Integer(SettingId::CharactersOnSubtabs), 8);
  EXPECT_EQ(r.Text(SettingId::WorkingDir), kStart);
  EXPECT_EQ(r.Text(SettingId::Language), "built_in");
  // Not even the config home may appear: a read must leave no folder behind.
  EXPECT_FALSE(std::filesystem::exists(s.configHome));
}

TEST(SettingsStore, StoredTextsAreReadByTheKindOfTheirSetting) {
  // The third field is the value as the record would store it again, so it shows the normalised
  // form: 007 comes back as 7, and a yes as 1.
  struct Case { SettingId id; std::string stored; std::string read; };
  // Both $ and 0x introduce hexadecimal: $14 is 20, which CharactersOnSubtabs just allows, and
  // 0X1f is 31. Blanks before a number are accepted, blanks after it are not. A number outside an
  // option's range is clamped, but one that does not fit 32 bits is no number at all: 2147483648
  // gives FormTop its default 20, while -2147483648 still fits.
  const Case cases[] = {
      {SettingId::CharactersOnSubtabs, "1", "2"},     // clamped up
      {SettingId::CharactersOnSubtabs, "50", "20"},   // clamped down
      {SettingId::CharactersOnSubtabs, "abc", "8"},   // no number: the default
      {SettingId::CharactersOnSubtabs, "$14", "20"},
      {SettingId::FontSize, "0x0C", "12"},
      {SettingId::FontSize, "$C", "12"},
      {SettingId::FontSize, "0X1f", "31"},
      {SettingId::FontSize, "0x", "8"},
      {SettingId::FontSize, "0x-5", "8"},
      {SettingId::FontSize, "$", "8"},
      {SettingId::FontSize, "", "8"},
      {SettingId::FontSize, "12 ", "8"},
      {SettingId::FontSize, "1.5", "8"},
      {SettingId::FormTop, "  -5", "-5"},
      {SettingId::FormTop, "+7", "7"},
      {SettingId::FormTop, "2147483648", "20"},
      {SettingId::FormTop, "-2147483648", "-2147483648"},
      {SettingId::FormTop, "007", "7"},
      {SettingId::WrapLines, "2", "1"},      // any number but 0 is yes
      {SettingId::WrapLines, "-1", "1"},
      {SettingId::WrapLines, "yes", "0"},    // a word: the default
      {SettingId::ShowMenu, "yes", "1"},
      {SettingId::ShowMenu, "0x0", "0"},
      {SettingId::Color, "-2147483643", "-2147483643"},
      {SettingId::Color, "16711680", "16711680"},
      {SettingId::Color, "$FF", "255"},
      {SettingId::Color, "$80000005", "-2147483643"},  // beyond 32 bits signed: the default
      {SettingId::FontName, "", ""},         // an empty text stays empty
      {SettingId::FontName, " 12 ", " 12 "},
      {SettingId::Language, "LDeutsch.ini", "LDeutsch.ini"},
  };
  for (const auto& c : cases) {
    Store s;
    // The text is escaped because the reader strips blanks around a value. Written raw, "12 "
    // would arrive as 12 and pass as a number, and " 12 " would lose its blanks as a font name.
    s.Put(std::string(RowOf(c.id).key) + "=" + EscapeSettingText(c.stored) + "\n");
    const SettingsLoad load = s.Load();
    EXPECT_EQ(load.record.Stored(c.id), c.read) << RowOf(c.id).key << " stored as " << testing::PrintToString(c.stored);
    // Falling back to a default or clamping is silent. A message is kept for values whose text
    // cannot be decoded.
    EXPECT_TRUE(load.messages.empty());
  }
}

// Asking for the wrong kind is a mistake in the calling code, not in the stored data, so it throws
// instead of converting or giving a default.
TEST(SettingsStore, GettersRefuseASettingOfAnotherKind) {
  SettingsRecord r;
  EXPECT_THROW(r.YesNo(SettingId::FontSize), std::logic_error);
  EXPECT_THROW(r.Text(SettingId::Color), std::logic_error);
  EXPECT_THROW(r.SetInteger(SettingId::FontName, 1), std::logic_error);
  EXPECT_THROW(r.SetColour(SettingId::FormTop, 1), std::logic_error);
}

TEST(SettingsStore, EveryValueSurvivesASaveInTheReadingOrder) {
  Store s;
  const SettingsRecord saved = EveryValueChanged();
  // No value means success; otherwise the result is the message to show.
  ASSERT_EQ(WriteSettingsRecord(saved, s.file), std::nullopt);
  const SettingsLoad load = s.Load();
  EXPECT_TRUE(load.messages.empty());
  EXPECT_EQ(load.record, saved);
  // Guards the comparison above: if the changed record equalled the defaults, a save that wrote
  // nothing would pass too.
  EXPECT_NE(load.record, SettingsRecord(kStart));

  // One line per value, keys in the table's order.
  std::istringstream lines(*s.Bytes());
  std::string line;
  size_t i = 0;
  while (std::getline(lines, line)) {
    // Stops before the table is indexed past its end if the file has too many lines; the count
    // after the loop catches too few.
    ASSERT_LT(i, kSettingCount);
    EXPECT_EQ(line.substr(0, line.find('=')), SettingsTable()[i].key);
    ++i;
  }
  EXPECT_EQ(i, kSettingCount);
}

TEST(SettingsStore, OddTextsComeBackExactly) {
  // The s suffix keeps embedded zero bytes: "a\0b"s has three bytes, where a plain literal would
  // end at the first zero.
  const std::string texts[] = {
      "a\rb", "a\nb", "a\r\nb", "a=b", "=", "=start", "  leading", "trailing  ", " ", "\t", "\ttab\t",
      "back\\slash\\", "\\x41\\n\\", "a\0b"s, "\0"s, std::string(2000, 'x'), "\xff\xfe\x80 not UTF-8",
      "\xc3", "M\xc3\xbcller \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80", "", ";#[KelpMark]", "\x7f\x01\x1b",
      "\xef\xbb\xbf" "bom", "C:\\Users\\x\\", "/home/x/notes/",
  };
  for (const auto& text : texts) {
    Store s;
    SettingsRecord r(kStart);
    r.SetText(SettingId::FontName, text);
    // The same text goes into two settings, and the whole record is compared below, so a text that
    // spilled out of its line and disturbed a neighbour would be noticed.
    r.SetText(SettingId::WorkingDir, text);
    ASSERT_EQ(WriteSettingsRecord(r, s.file), std::nullopt);
    const SettingsLoad load = s.Load();
    EXPECT_EQ(load.record.Text(SettingId::FontName), text) << testing::PrintToString(text);
    EXPECT_EQ(load.record, r) << testing::PrintToString(text);
    // Still one line per value, and a file any text editor shows.
    const std::string bytes = *s.Bytes();
    // A line feed left unescaped in a value would raise this count above one per setting.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), static_cast<long>(kSettingCount));
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
    EXPECT_TRUE(IsValidUtf8(bytes));
  }
}

TEST(SettingsStore, EscapingKeepsEveryByteStringAndEveryLineWhole) {
  // A fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937 random(20240611);
  for (int round = 0; round < 2000; ++round) {
    std::string text(random() % 24, '\0');
    // Mostly from a small alphabet of the bytes that matter, so edges meet.
    const std::string interesting = " \t\r\n\\=x\xc3\xa9\x80\xff\x7f"s + '\0';
    // About two bytes in three come from that alphabet and the rest from all 256 values.
    for (auto& c : text)
      c = random() % 3 ? interesting[random() % interesting.size()] : static_cast<char>(random() % 256);
    const std::string escaped = EscapeSettingText(text);
    ASSERT_EQ(UnescapeSettingText(escaped), text) << testing::PrintToString(text);
    EXPECT_TRUE(IsValidUtf8(escaped));
    // The set is a std::string with its own length, so the zero byte at its end is searched for as
    // well.
    EXPECT_EQ(escaped.find_first_of("\r\n="s + '\0'), std::string::npos);
    // An empty text may stay empty, and front and back may not be called on it. Otherwise blanks
    // at the ends must be escaped, or the reader would strip them.
    if (!escaped.empty()) {
      EXPECT_NE(escaped.front(), ' ');
      EXPECT_NE(escaped.back(), ' ');
    }
  }
}

TEST(SettingsStore, ARefusedSaveLeavesTheOldFileAndSaysWhy) {
  Store s;
  SettingsRecord before(kStart);
  before.SetText(SettingId::FontName, "Before");
  ASSERT_EQ(WriteSettingsRecord(before, s.file), std::nullopt);
  const std::string old = *s.Bytes();
  SettingsRecord after = EveryValueChanged();

  {  // the write itself fails (as on a full disk)
    test::FaultyFileSystem faulty;
    faulty.failWriteAt = 0;
    // The failing file system is passed to a second store on the same path, so the save runs the
    // usual code up to the fault. The check of the old values afterwards goes through a working
    // file system.
    SettingsFile store(faulty, s.configHome);
    EXPECT_EQ(WriteSettingsRecord(after, store), "Failed to set data for '" + store.FilePath() + "'");
    EXPECT_EQ(s.Bytes(), old);
    EXPECT_EQ(s.Load().record, before);
  }
  {  // a file the user made read-only is kept as it is
    ::chmod(s.file.FilePath().c_str(), 0444);
    // Replacing a file by renaming another over it needs write permission on the folder alone, so
    // the file's own mode has to be respected for this save to be refused.
    EXPECT_EQ(WriteSettingsRecord(after, s.file), "Failed to set data for '" + s.file.FilePath() + "': Permission denied");
    EXPECT_EQ(s.Bytes(), old);
    ::chmod(s.file.FilePath().c_str(), 0644);
  }
  // No temporary file is left beside it.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(s.file.FolderPath())) names.push_back(e.path().filename());
  // The whole folder listing is compared, so a leftover of any name would fail here.
  EXPECT_EQ(names, std::vector<std::string>{"KelpMark.ini"});
}

TEST(SettingsStore, AFolderThatCannotBeMadeIsReportedAsTheKey) {
  test::TempDir dir;
  // A plain file in the folder's place makes the creation fail whatever rights the user running
  // the test has, unlike permission bits.
  dir.Write("config", "a file where the config folder should be");
  PosixFileSystem fs;
  SettingsFile store(fs, dir.file("config"));
  EXPECT_EQ(WriteSettingsRecord(SettingsRecord(kStart), store), "Failed to create key " + dir.file("config") + "/Brumex");
}

TEST(SettingsStore, TheFoldersAreMadeOnTheFirstSave) {
  Store s;
  s.configHome += "/two/deeper";  // $XDG_CONFIG_HOME and its parent may be missing
  // Built after the path was extended; s.file was constructed with the shorter one.
  SettingsFile store(s.fs, s.configHome);
  ASSERT_EQ(WriteSettingsRecord(EveryValueChanged(), store), std::nullopt);
  EXPECT_TRUE(std::filesystem::is_regular_file(s.configHome + "/Brumex/KelpMark.ini"));
}

TEST(SettingsStore, ADamagedOrHandEditedFileGivesWhatCanBeReadAndIsNotRewritten) {
  std::mt19937 random(7);
  std::string binary(4096, '\0');
  for (auto& c : binary) c = static_cast<char>(random() % 256);
  const std::string invalid = "Invalid data type for 'FontName'";

  struct Case { const char* what; std::string bytes; std::string fontName; std::vector<std::string> messages; };
  // FontSize=12 stands in each case, and 12 is not the default 8, so it proves that reading goes
  // on past the damage. A line without = is skipped silently, while a known key with an
  // undecodable value is reported. Some literals are split because a hex escape takes in all hex
  // digits that follow: "\x01b" would be one escape.
  const Case cases[] = {
      {"binary bytes", binary + "\nFontSize=12\n", "MS Sans Serif", {}},
      {"a 10 MB value", "FontName=" + std::string(10 << 20, 'x') + "\nFontSize=12\n", "MS Sans Serif", {invalid}},
      {"a line without =", "FontName\nFontSize=12\n", "MS Sans Serif", {}},
      {"an unknown escape", "FontName=a\\qb\nFontSize=12\n", "MS Sans Serif", {invalid}},
      {"a cut escape", "FontSize=12\nFontName=ab\\x4", "MS Sans Serif", {invalid}},
      {"a raw control byte", "FontName=a\x01" "b\nFontSize=12\n", "MS Sans Serif", {invalid}},
      {"bytes that are not UTF-8", "FontName=M\xfcller\nFontSize=12\n", "MS Sans Serif", {invalid}},
      {"blanks, case and CR LF", "  fontname =  Arial  \r\nFONTSIZE=12\r\n", "Arial", {}},
      {"CR line ends", "FontName=Arial\rFontSize=12\r", "Arial", {}},
      {"a byte-order mark", "\xef\xbb\xbf" "FontName=Arial\nFontSize=12\n", "Arial", {}},
      {"a key twice", "FontName=First\nFontName=Second\nFontSize=12\n", "First", {}},
      {"foreign lines", "[KelpMark]\n; comment\nOther=1\n=x\nFontSize=12\nFontName=Arial\n", "Arial", {}},
  };
  for (const auto& c : cases) {
    Store s;
    s.Put(c.bytes);
    const SettingsLoad load = s.Load();
    EXPECT_EQ(load.record.Text(SettingId::FontName), c.fontName) << c.what;
    EXPECT_EQ(load.record.Integer(SettingId::FontSize), 12) << c.what;
    EXPECT_EQ(load.messages, c.messages) << c.what;
    // Reading must not repair the file: the user's bytes stay as they were, damage included.
    EXPECT_EQ(s.Bytes(), c.bytes) << c.what;
  }
}

// A file that is there but cannot be read gives no values and says why; one
// that is missing is a first run and says nothing.
TEST(SettingsStore, AFileThatCannotBeReadSaysWhy) {
  Store s;
  // Nothing has been put yet, so this is the missing file of a first run.
  EXPECT_EQ(s.Load().unreadable, std::nullopt);
  s.Put("FontSize=12\n");
  {
    test::FaultyFileSystem faulty;
    faulty.failReadsOf = s.file.FilePath();
    SettingsFile store(faulty, s.configHome);
    // Called directly because Load would open the file with a working file system.
    const SettingsLoad load = ReadSettingsRecord(store, kStart);
    ASSERT_TRUE(load.unreadable.has_value());
    EXPECT_EQ(load.unreadable->rfind("Cannot open file " + s.file.FilePath(), 0), 0u) << *load.unreadable;
    // The file on disk says 12, yet the record holds nothing but defaults: an unreadable store
    // gives no partial values.
    EXPECT_EQ(load.record, SettingsRecord(kStart));
  }
  // Far larger than any store of ours: not read into memory, and told.
  std::filesystem::resize_file(s.file.FilePath(), uint64_t{65} << 20);
  // The file now has 65 MiB, 68157440 bytes, and is refused as a whole, whereas the 10 MB value in
  // the damaged-file test is still read and reported by its key.
  const SettingsLoad big = s.Load();
  ASSERT_TRUE(big.unreadable.has_value());
  EXPECT_NE(big.unreadable->find("larger than"), std::string::npos) << *big.unreadable;
}

// A file swollen with keys that are none of ours (a tool gone wrong, a
// merge of other programs' files) still gives the values among them.
TEST(SettingsStore, KeysOfNoSettingArePassedOver) {
  Store s;
  std::string bytes = "FontSize=12\n";
  for (int i = 0; i < 20000; ++i) bytes += "Stray" + std::to_string(i) + "=value " + std::to_string(i) + "\n";
  // Placed after the stray lines to show that none of the 20000 stops the search. The second
  // FontSize must lose to the first, and \q is an unknown escape.
  bytes += "fontname=Arial\nFontSize=14\nLastUsedTab=\\q\n";
  s.Put(bytes);
  const SettingsLoad load = s.Load();
  EXPECT_EQ(load.record.Integer(SettingId::FontSize), 12);  // the first line of a key wins
  EXPECT_EQ(load.record.Text(SettingId::FontName), "Arial");
  EXPECT_EQ(load.messages, std::vector<std::string>{"Invalid data type for 'LastUsedTab'"});
  EXPECT_EQ(load.unreadable, std::nullopt);
  PosixFileSystem fs;
  // Three entries remain: FontSize once despite its two lines, FontName, and LastUsedTab, which
  // counts although its value cannot be decoded.
  EXPECT_EQ(SettingsFile(fs, s.configHome).ReadAll().size(), 3u);
}

TEST(SettingsStore, ValuesThatAreNotTextAreReportedInOrderAndReadingGoesOn) {
  Store s;
  // Two different faults, an unknown escape and a \x without its digits, stand between two good
  // lines, which must both still be read.
  s.Put("Language=LFrancais.ini\nFontName=\\q\nColor=\\x\nLastUsedTab=3\n");
  const SettingsLoad load = s.Load();
  EXPECT_EQ(load.messages, (std::vector<std::string>{"Invalid data type for 'FontName'", "Invalid data type for 'Color'"}));
  EXPECT_EQ(load.record.Text(SettingId::FontName), "MS Sans Serif");
  EXPECT_EQ(load.record.Colour(SettingId::Color), kWindowColour);
  EXPECT_EQ(load.record.Integer(SettingId::LastUsedTab), 3);
  EXPECT_EQ(load.record.Text(SettingId::Language), "LFrancais.ini");
}

TEST(SettingsStore, TheConfigHomeFollowsXdg) {
  struct Case { const char* xdg; const char* home; std::optional<std::string> configHome; };
  // A null pointer stands for an unset variable, and an empty or relative one is treated alike.
  // The home folder must be absolute too, or there is no result. A slash at its end is not
  // doubled: /home/u/ gives /home/u/.config, and / gives /.config.
  const Case cases[] = {
      {"/xdg", "/home/u", "/xdg"},
      {nullptr, "/home/u", "/home/u/.config"},
      {"", "/home/u/", "/home/u/.config"},
      {"relative/dir", "/home/u", "/home/u/.config"},  // a relative one is ignored
      {nullptr, "/", "/.config"},
      {nullptr, nullptr, std::nullopt},
      {nullptr, "relative", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ConfigHomeFrom(c.xdg, c.home), c.configHome) << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
  // Caches are found the same way, under their own names.
  EXPECT_EQ(CacheHomeFrom("/xdg-cache", "/home/u"), "/xdg-cache");
  EXPECT_EQ(CacheHomeFrom("relative/dir", "/home/u/"), "/home/u/.cache");
  EXPECT_EQ(CacheHomeFrom(nullptr, nullptr), std::nullopt);
}

TEST(SettingsStore, ReadingOrWritingRemovesOnlyOurOwnAbandonedTemporaries) {
  using namespace std::chrono_literals;
  // Taken from the clock that file times use, and only once, so the ages below are measured from
  // one moment.
  const auto now = std::filesystem::file_time_type::clock::now();
  struct Temp { std::string name; std::filesystem::file_time_type::duration age; bool removed; };
  // A name counts as ours when exactly six characters follow the prefix: Ab12Cd qualifies, the
  // eight of Qr90StUv do not. Of those names, two hours old is abandoned and five minutes is not.
  // A time three hours ahead counts as abandoned as well, since otherwise such a file would stay
  // until the clock caught up.
  const Temp temps[] = {
      {".kelpmark-save-Ab12Cd", 2h, true},     // a save cut short
      {".kelpmark-save-Ef34Gh", -3h, true},    // made before the clock was set back
      {".kelpmark-save-Ij56Kl", 0s, false},    // may be another window's save right now
      {".kelpmark-save-Mn78Op", 5min, false},
      {".kelpmark-save-Qr90StUv", 2h, false},  // not a name our writes make
      {".kelpmark-save-", 2h, false},
      {".other-save-Wx12Yz", 2h, false},
      {"notes.txt", 2h, false},
  };
  // The assertion sits in a lambda that returns nothing, as ASSERT macros require; on failure it
  // leaves the lambda, not the test.
  const std::function<void(SettingsFile&)> uses[] = {
      [](SettingsFile& f) { f.ReadAll(); },
      [](SettingsFile& f) { ASSERT_EQ(WriteSettingsRecord(SettingsRecord(kStart), f), std::nullopt); },
  };
  for (size_t u = 0; u < std::size(uses); ++u) {
    SCOPED_TRACE(u == 0 ? "read" : "write");
    // A new folder for each use, because the first use removes files the second has to find.
    Store s;
    s.Put("FontSize=12\n");
    for (const auto& t : temps) {
      const std::string path = s.file.FolderPath() + "/" + t.name;
      std::ofstream(path) << "partial";
      // Set after the stream has closed, since writing would reset the time. A negative age gives
      // a time in the future.
      std::filesystem::last_write_time(path, now - t.age);
    }
    // The temporaries were made after s.file was constructed, so the clean-up has to happen during
    // the read or write itself.
    uses[u](s.file);
    for (const auto& t : temps)
      EXPECT_EQ(std::filesystem::exists(s.file.FolderPath() + "/" + t.name), !t.removed) << t.name;
    EXPECT_TRUE(std::filesystem::exists(s.file.FilePath()));
  }
}
