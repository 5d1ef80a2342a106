#include <gtest/gtest.h>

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
  };
  for (const auto& c : cases) EXPECT_EQ(NormalizeNoteText(c.bytes), c.text) << testing::PrintToString(c.bytes);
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
