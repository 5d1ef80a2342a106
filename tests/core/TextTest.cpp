#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "text/ByteEscape.h"
#include "text/Integer.h"
#include "text/Lines.h"

using namespace kelp;
using namespace std::string_literals;

TEST(ListFiles, ReadingSplitsAtEveryKindOfLineBreak) {
  struct Case { std::string bytes; std::vector<std::string> entries; };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb", {"a", "b"}},
      {"a\n\rb", {"a", "", "b"}},  // LF then CR is two breaks
      {"\r\n", {""}},
      {"a\r\nb\0c\r\nd"s, {"a", "b"}},  // everything after a NUL is ignored
      {"\0a"s, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitListEntries(c.bytes), c.entries) << testing::PrintToString(c.bytes);
}

TEST(ListFiles, WritingEndsEveryEntryWithCrLf) {
  EXPECT_EQ(JoinListEntries({}), "");
  EXPECT_EQ(JoinListEntries({"a", "", "b"}), "a\r\n\r\nb\r\n");
  EXPECT_EQ(SplitListEntries(JoinListEntries({"x", "", "y#"})), (std::vector<std::string>{"x", "", "y#"}));
}

TEST(NoteFiles, ReadingTurnsLoneBreaksIntoCrLfAndStopsAtNul) {
  struct Case { std::string bytes, text; };
  const Case cases[] = {
      {"", ""},
      {"one\r\ntwo", "one\r\ntwo"},
      {"one\ntwo\n", "one\r\ntwo\r\n"},
      {"one\rtwo", "one\r\ntwo"},
      {"a\n\rb", "a\r\n\r\nb"},
      {"\r\r\n\n", "\r\n\r\n\r\n"},
      {"ab\0cd"s, "ab"},
      {"a\r\nb\r\n\r\nc\r\n", "a\r\nb\r\n\r\nc\r\n"},
      {"a\r\nb\r", "a\r\nb\r\n"},
      {"a\r\n\0\r\n"s, "a\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NormalizeNoteText(std::string_view(c.bytes)), c.text) << testing::PrintToString(c.bytes);
    // Handed over whole, as a read file is: the same text.
    EXPECT_EQ(NormalizeNoteText(std::string(c.bytes)), c.text) << testing::PrintToString(c.bytes);
  }
}

// The word-at-a-time check that lets a read file through as it is, against
// the copying form: CR, LF and NUL at every place in and around a word.
TEST(NormalizeNoteText, KeptAsReadOnlyWhenAlreadyNormal) {
  std::mt19937 rng(11);
  const char bytes[] = {'a', '\r', '\n', '\0', '\x8d', '\x8a'};
  for (int round = 0; round < 20000; ++round) {
    std::string s(static_cast<size_t>(round % 35), 'x');
    for (char& c : s) c = bytes[std::uniform_int_distribution<int>(0, round % 2 ? 5 : 2)(rng)];
    ASSERT_EQ(NormalizeNoteText(std::string(s)), NormalizeNoteText(std::string_view(s))) << testing::PrintToString(s);
  }
}

// The word-at-a-time search against a byte-by-byte one: every break byte
// at every place in and around an eight-byte word, from every start, with
// bytes near CR and LF (0x0C, 0x0B, 0x0E, 0x8A, 0x8D) about.
TEST(FindLineBreak, FindsTheFirstCrOrLfFromAnyStart) {
  auto slow = [](std::string_view s, size_t from) {
    for (size_t i = from; i < s.size(); ++i)
      if (s[i] == '\r' || s[i] == '\n') return i;
    return s.size();
  };
  std::mt19937 rng(3);
  const char bytes[] = {'a', '\x0b', '\x0c', '\x0e', '\x8a', '\x8d', '\x00', '\xff', '\r', '\n'};
  for (int round = 0; round < 2000; ++round) {
    std::string s(static_cast<size_t>(round % 40), 'x');
    const int breaks = round % 3;
    for (char& c : s) c = bytes[std::uniform_int_distribution<int>(0, breaks ? 9 : 7)(rng)];
    for (size_t from = 0; from <= s.size(); ++from) ASSERT_EQ(FindLineBreak(s, from), slow(s, from)) << round << " " << from;
  }
}

// The skipping search against std::string_view::find, on texts of runs of
// every length near the one asked for, from every start.
TEST(FindByteRun, FindsTheFirstRunFromAnyStart) {
  std::mt19937 rng(5);
  for (int round = 0; round < 3000; ++round) {
    const size_t length = 1 + static_cast<size_t>(round % 12);
    std::string s;
    while (s.size() < static_cast<size_t>(round % 60)) {
      s.append(std::uniform_int_distribution<size_t>(0, length + 2)(rng), '_');
      s += std::uniform_int_distribution<int>(0, 1)(rng) ? 'x' : '\n';
    }
    const std::string run(length, '_');
    for (size_t from = 0; from <= s.size(); ++from)
      ASSERT_EQ(FindByteRun(s, from, '_', length), s.find(run, from)) << round << " " << from << " " << s;
  }
}

TEST(SingleLine, CutsAtTheFirstBreakOrNul) {
  EXPECT_EQ(SingleLine("plain"), "plain");
  EXPECT_EQ(SingleLine("first\nsecond"), "first");
  EXPECT_EQ(SingleLine("first\r\nsecond"), "first");
  EXPECT_EQ(SingleLine(std::string("a\0b", 3)), "a");
  EXPECT_EQ(SingleLine("\nrest"), "");
}

TEST(TextLines, LastBreakEndsTheLastLine) {
  EXPECT_EQ(TextLines(""), std::vector<std::string>{});
  EXPECT_EQ(TextLines("a\r\nb"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(TextLines("a\r\n"), (std::vector<std::string>{"a"}));
  EXPECT_EQ(TextLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(JoinLines({"a", "", "b"}), "a\r\n\r\nb");
}

TEST(ReadingIntegers, FollowsTheOneRule) {
  struct Case { const char* text; std::optional<int32_t> value; };
  const Case cases[] = {
      {"0", 0},          {"42", 42},        {"  42", 42},     {"+7", 7},
      {"-7", -7},        {"$1F", 31},       {"$ff", 255},     {"  $10", 16},
      {"2147483647", 2147483647},           {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},         {"99999999999", std::nullopt},
      {"$80000000", std::nullopt},          {"", std::nullopt},
      {"   ", std::nullopt},                {"+", std::nullopt},
      {"-$1", std::nullopt},                {"$", std::nullopt},
      {"42 ", std::nullopt},                {"4 2", std::nullopt},
      {"abc", std::nullopt},                {"12abc", std::nullopt},
      {"\t5", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseInteger(c.text), c.value) << '"' << c.text << '"';
  EXPECT_EQ(TextToInt("x", 9), 9);
}

TEST(ByteEscape, EveryByteSequenceSurvivesTheEditorRoundTrip) {
  // Windows-1252 text: e acute, euro sign, quotes; plus bytes that look like
  // our own escape code points and a paragraph separator written as UTF-8.
  const std::string cases[] = {
      "caf\xE9 \x80 \x93quoted\x94\r\n",
      "valid UTF-8: caf\xC3\xA9 \xE2\x82\xAC",
      "\xEF\x9E\x80 looks like an escape",
      "para\xE2\x80\xA9sep",
      "\xEF\xBB\xBFstarts with a byte-order mark",
      "cell\xEF\xB7\x90inner\xEF\xB7\x91noncharacters",
      "\xC3",            // truncated sequence
      "\xED\xA0\x80",    // encoded surrogate
      "\xF4\x90\x80\x80" // beyond U+10FFFF
  };
  for (const auto& bytes : cases) {
    const std::string shown = BytesToDisplayUtf8(bytes);
    EXPECT_EQ(DisplayUtf8ToBytes(shown), bytes) << testing::PrintToString(bytes);
  }
  EXPECT_EQ(BytesToDisplayUtf8("caf\xC3\xA9"), "caf\xC3\xA9");  // valid text is shown as it is
  EXPECT_NE(BytesToDisplayUtf8("caf\xE9"), "caf\xE9");
  // Qt drops a leading byte-order mark and breaks lines at U+FDD0: neither
  // may reach a widget as itself. A mark inside the text is kept as it is.
  EXPECT_EQ(BytesToDisplayUtf8("\xEF\xBB\xBFx").find("\xEF\xBB\xBF"), std::string::npos);
  EXPECT_EQ(BytesToDisplayUtf8("a\xEF\xB7\x90").find("\xEF\xB7\x90"), std::string::npos);
  EXPECT_EQ(BytesToDisplayUtf8("a\xEF\xBB\xBF"), "a\xEF\xBB\xBF");
}

TEST(ByteEscape, EachEscapedByteIsShownAsItsOwnCodePoint) {
  // Byte b is shown as U+F700 + b: EF 9E xx for 80..BF, EF 9F xx for C0..FF.
  struct Case { std::string bytes, shown; };
  const Case cases[] = {
      {"", ""},
      {"ok caf\xC3\xA9\r\n", "ok caf\xC3\xA9\r\n"},
      {"caf\xE9!", "caf\xEF\x9F\xA9!"},
      {"\x80\xBF\xC0\xFF", "\xEF\x9E\x80\xEF\x9E\xBF\xEF\x9F\x80\xEF\x9F\xBF"},
      {"a\xE2\x82", "a\xEF\x9F\xA2\xEF\x9E\x82"},                               // cut sequence
      {"\xE2\x80\xA9", "\xEF\x9F\xA2\xEF\x9E\x80\xEF\x9E\xA9"},                  // U+2029
      {"\xEF\xB7\x91", "\xEF\x9F\xAF\xEF\x9E\xB7\xEF\x9E\x91"},                  // U+FDD1
      {"\xEF\xBB\xBFx\xEF\xBB\xBF", "\xEF\x9F\xAF\xEF\x9E\xBB\xEF\x9E\xBFx\xEF\xBB\xBF"},  // only a leading BOM
      {"\xEF\x9E\x80", "\xEF\x9F\xAF\xEF\x9E\x9E\xEF\x9E\x80"},                  // looks like an escape
      {"\xF0\x9F\x99\x82\xF0\x9F\x99", "\xF0\x9F\x99\x82\xEF\x9F\xB0\xEF\x9E\x9F\xEF\x9E\x99"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BytesToDisplayUtf8(c.bytes), c.shown) << testing::PrintToString(c.bytes);
    EXPECT_EQ(DisplayUtf8ToBytes(c.shown), c.bytes) << testing::PrintToString(c.shown);
  }
  // Text that is not valid UTF-8 cannot come from the editor; its stray
  // bytes stay as they are, and whole escapes around them are restored.
  const Case odd[] = {
      {"\xFF", "\xFF"},
      {"a\xEF\x9E", "a\xEF\x9E"},
      {"\x80\x80", "\xEF\x9E\x80\x80"},
      {"\xC3\xE9", "\xC3\xEF\x9F\xA9"},
  };
  for (const auto& c : odd) EXPECT_EQ(DisplayUtf8ToBytes(c.shown), c.bytes) << testing::PrintToString(c.shown);
}

namespace {

// Byte strings made of pieces that sit on the edges of the escaping rules,
// glued in random order so they also meet each other and the line breaks.
std::string RandomBytes(std::mt19937& rng) {
  static const std::string pieces[] = {
      "a", " ", "\r", "\n", "\r\n", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x99\x82",
      "\xE0\xA0\x80", "\xE4\xBD\xA0", "\xED\x9F\xBF", "\xEE\x80\x80",  // U+0800, U+4F60, U+D7FF, U+E000
      "\xE2\x80\xA8", "\xE2\x80\xA9", "\xC2\x85",                // U+2028, U+2029, U+0085
      "\xEF\xBB\xBF", "\xEF\xB7\x90", "\xEF\xB7\x91",            // BOM, U+FDD0, U+FDD1
      "\xEF\x9E\x80", "\xEF\x9F\xBF", "\xEF\xBF\xBD",            // escape code points, U+FFFD
      "\xC2", "\xD0", "\xE2\x82", "\xE4\xBD", "\xEF\x9E",           // cut sequences
      "\x80", "\xFF",                                                // stray bytes
      "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",  // overlong, surrogate, too large
  };
  std::uniform_int_distribution<int> count(0, 40), piece(0, int(std::size(pieces))), byte(0, 255);
  std::string s;
  for (int n = count(rng); n > 0; --n) {
    const int p = piece(rng);
    s += p == int(std::size(pieces)) ? std::string(1, static_cast<char>(byte(rng))) : pieces[p];
  }
  return s;
}

std::string Replace(std::string s, std::string_view from, std::string_view to) {
  for (size_t i = s.find(from); i != std::string::npos; i = s.find(from, i + to.size())) s.replace(i, from.size(), to);
  return s;
}

}  // namespace

TEST(ByteEscape, BulkChecksSayExactlyWhenAConversionChangesSomething) {
  // The fast paths skip a conversion when these say it would change nothing,
  // so they must agree with the conversions on every input.
  std::mt19937 rng(20240611);
  for (int i = 0; i < 20000; ++i) {
    const std::string bytes = RandomBytes(rng);
    const std::string shown = BytesToDisplayUtf8(bytes);
    ASSERT_EQ(NeedsDisplayEscape(bytes), shown != bytes) << testing::PrintToString(bytes);
    ASSERT_EQ(HoldsEscapedBytes(bytes), DisplayUtf8ToBytes(bytes) != bytes) << testing::PrintToString(bytes);
    ASSERT_EQ(HoldsEscapedBytes(shown), shown != bytes) << testing::PrintToString(bytes);
    ASSERT_EQ(DisplayUtf8ToBytes(shown), bytes) << testing::PrintToString(bytes);
  }
  // Past the eight-byte ASCII steps: a bad byte at every offset of a long line.
  for (size_t at = 0; at < 40; ++at) {
    std::string line(40, 'x');
    line[at] = '\xFF';
    EXPECT_TRUE(NeedsDisplayEscape(line)) << at;
    EXPECT_FALSE(NeedsDisplayEscape(line.substr(0, at))) << at;
  }
}

TEST(ByteEscape, DisplayCharactersAreTheCodePointsShown) {
  // Counting a line's characters for the editor goes by the same rule as
  // the escaping: one character per code point of the shown text.
  const auto codePoints = [](std::string_view utf8) {
    return std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  };
  std::mt19937 rng(3);
  for (int i = 0; i < 20000; ++i) {
    const std::string bytes = RandomBytes(rng);
    size_t chars = 0;
    for (size_t at = 0; at < bytes.size(); at += DisplayCharLength(bytes, at)) ++chars;
    ASSERT_EQ(chars, size_t(codePoints(BytesToDisplayUtf8(bytes)))) << testing::PrintToString(bytes);
    const std::string_view head = FirstDisplayChars(bytes, chars / 2);
    ASSERT_EQ(size_t(codePoints(BytesToDisplayUtf8(head))), chars / 2) << testing::PrintToString(bytes);
  }
}

TEST(EditorBreaks, CrLfToLfDropsOnlyTheCrOfAPair) {
  struct Case { std::string text, lf; };
  const Case cases[] = {
      {"", ""},           {"a", "a"},           {"a\r\nb", "a\nb"},    {"\r\n\r\n", "\n\n"},
      {"a\r\n", "a\n"},   {"\r\na", "\na"},     {"a\rb", "a\rb"},     {"a\r", "a\r"},
      {"a\nb", "a\nb"},   {"a\r\r\nb", "a\r\nb"}, {"a\n\r\nb", "a\n\nb"}, {"\r\r\n\n", "\r\n\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(CrLfToLf(c.text), c.lf) << testing::PrintToString(c.text);
}

TEST(EditorBreaks, ParagraphSeparatorsBecomeCrLf) {
  struct Case { std::string utf8, text; };
  const Case cases[] = {
      {"", ""},
      {"a\xE2\x80\xA9" "b", "a\r\nb"},
      {"\xE2\x80\xA9\xE2\x80\xA9", "\r\n\r\n"},
      {"\xE2\xE2\x80\xA9", "\xE2\r\n"},                   // a stray lead byte before one
      {"\xE2\x80\xA8 \xE2\x82\xAC \xE2\x80", "\xE2\x80\xA8 \xE2\x82\xAC \xE2\x80"},  // U+2028, euro, cut
  };
  for (const auto& c : cases) EXPECT_EQ(ParagraphsToCrLf(c.utf8), c.text) << testing::PrintToString(c.utf8);
}

TEST(EditorBreaks, ANoteComesBackFromTheEditorsForm) {
  // The editor holds a note with LF breaks and escapes, and gives its text
  // back with a U+2029 between blocks.
  std::mt19937 rng(7);
  for (int i = 0; i < 20000; ++i) {
    const std::string note = NormalizeNoteText(RandomBytes(rng));
    const std::string raw = Replace(BytesToDisplayUtf8(CrLfToLf(note)), "\n", "\xE2\x80\xA9");
    ASSERT_EQ(DisplayUtf8ToBytes(ParagraphsToCrLf(raw)), note) << testing::PrintToString(note);
  }
}
