// The plain-text page layout over a printer with fixed metrics: unless a
// case says otherwise a character is 10 wide and a page 100 x 100, so a
// printed line holds 10 characters; text is 10 high, so a line with text
// moves down 12 and an empty one 10; after a line with text a position
// below 100 - 2 * 12 = 76 starts a new page, which makes 7 text lines a page.
#include <gtest/gtest.h>

#include "FakePrinter.h"
#include "files/PageLayout.h"

using namespace kelp;
using namespace kelp::test;

namespace {

struct Metrics {
  int pageWidth = 100;
  int pageHeight = 100;
  int averageWidth = 10;
};

void PrintLines(FakePrinter& printer, const std::vector<std::string>& lines) {
  printer.BeginDoc("job");
  PageLayout page(printer);
  for (const auto& line : lines) page.PrintLine(line);
  printer.EndDoc();
}

std::vector<std::string> Numbered(int n) {
  std::vector<std::string> out;
  for (int i = 1; i <= n; ++i) out.push_back(std::to_string(i));
  return out;
}

// `first`, `empties` empty lines, then `last`.
std::vector<std::string> Around(const std::string& first, int empties, const std::string& last) {
  std::vector<std::string> out{first};
  out.insert(out.end(), static_cast<size_t>(empties), "");
  out.push_back(last);
  return out;
}

using D = FakePrinter::Draw;

}  // namespace

TEST(PageLayout, PlacesTextAsThePrintingRulesSay) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<D> draws;
    int pages;
    Metrics m = {};
  };
  std::vector<D> sevenLines;
  for (int i = 0; i < 7; ++i) sevenLines.push_back({0, 0, 12 * i, std::to_string(i + 1)});
  std::vector<D> eightLines = sevenLines;
  eightLines.push_back({1, 0, 0, "8"});

  const Case cases[] = {
      {"a short line", {"abc"}, {{0, 0, 0, "abc"}}, 1},
      {"a line as wide as the page", {"abcdefghij"}, {{0, 0, 0, "abcdefghij"}}, 1},
      {"a longer line goes on below, broken inside words",
       {"hello wonderful world"},
       {{0, 0, 0, "hello wond"}, {0, 0, 12, "erful worl"}, {0, 0, 24, "d"}},
       1},
      {"an empty line is as high as the font", {"a", "", "b"}, {{0, 0, 0, "a"}, {0, 0, 22, "b"}}, 1},
      {"the seventh text line fills a page", Numbered(7), sevenLines, 1},
      {"the eighth starts the next", Numbered(8), eightLines, 2},
      {"empty lines go on to the page height", Around("a", 7, "b"), {{0, 0, 0, "a"}, {0, 0, 82, "b"}}, 1},
      {"past the page height they start a new page", Around("a", 9, "b"), {{0, 0, 0, "a"}, {1, 0, 0, "b"}}, 2},
      {"text that would reach below the page goes to the next",
       Around("a", 8, "b"),
       {{0, 0, 0, "a"}, {1, 0, 0, "b"}},
       2},
      {"a tab moves to the next stop", {"a\tb", "\tc"}, {{0, 0, 0, "a"}, {0, 80, 0, "b"}, {0, 80, 12, "c"}}, 1},
      {"from a stop to the one after", {"12345678\tx"}, {{0, 0, 0, "12345678"}, {0, 160, 0, "x"}}, 1, {200, 100, 10}},
      {"a stop beyond the page width starts a new line",
       {"12345678\tx"},
       {{0, 0, 0, "12345678"}, {0, 0, 12, "x"}},
       1},
      {"text after a tab breaks at the page width",
       {"a\tbcd"},
       {{0, 0, 0, "a"}, {0, 80, 0, "bc"}, {0, 0, 12, "d"}},
       1},
      {"stops without an average width stay 8 apart", {"a\tb"}, {{0, 0, 0, "a"}, {0, 16, 0, "b"}}, 1, {100, 100, 0}},
      {"a form feed starts a new page", {"a\fb", "c"}, {{0, 0, 0, "a"}, {1, 0, 0, "b"}, {1, 0, 12, "c"}}, 2},
      {"after a form feed the rest of its line is empty", {"a\f", "b"}, {{0, 0, 0, "a"}, {1, 0, 10, "b"}}, 2},
      {"a form feed at the end prints no blank page", {"a\f"}, {{0, 0, 0, "a"}}, 1},
      {"a carriage return alone does nothing", {"ab\rcd"}, {{0, 0, 0, "ab"}, {0, 20, 0, "cd"}}, 1},
      {"a line feed starts a new line", {"ab\ncd"}, {{0, 0, 0, "ab"}, {0, 0, 12, "cd"}}, 1},
      {"a UTF-8 sequence is one character",
       {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xE2\x82\xAC\xC3\xA9"},
       {{0, 0, 0, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xE2\x82\xAC"},
        {0, 0, 12, "\xC3\xA9"}},
       1},
      {"a byte that is not UTF-8 is one character",
       {"\xF0\x9F\x98\x80" "aaaaaaaaa\xC3" "b"},
       {{0, 0, 0, "\xF0\x9F\x98\x80" "aaaaaaaaa"}, {0, 0, 12, "\xC3" "b"}},
       1},
      {"a character wider than the page has a line to itself",
       {"ab"},
       {{0, 0, 0, "a"}, {0, 0, 12, "b"}},
       1,
       {5, 100, 10}},
  };
  for (const auto& c : cases) {
    FakePrinter printer;
    printer.pageWidth = c.m.pageWidth;
    printer.pageHeight = c.m.pageHeight;
    printer.averageWidth = c.m.averageWidth;
    PrintLines(printer, c.lines);
    EXPECT_EQ(printer.draws, c.draws) << c.what;
    EXPECT_EQ(printer.pages, c.pages) << c.what;
  }
}

TEST(PageLayout, StopsDrawingOnceThePrinterAborts) {
  FakePrinter printer;
  printer.abortAfterDraws = 2;
  printer.BeginDoc("job");
  PageLayout page(printer);
  // The second line is broken in two; the abort comes after its first part.
  for (const auto& line : std::vector<std::string>{"a", "bcdefghijklm", "n"}) page.PrintLine(line);
  EXPECT_TRUE(page.Stopped());
  EXPECT_EQ(printer.Lines(), (std::vector<std::string>{"a", "bcdefghijk"}));
  EXPECT_EQ(printer.callsWhileAborted, 0);

  FakePrinter refused;
  refused.failToStart = true;
  refused.BeginDoc("job");
  PageLayout nothing(refused);
  nothing.PrintLine("a\fb");
  EXPECT_TRUE(nothing.Stopped());
  EXPECT_TRUE(refused.draws.empty());
  EXPECT_EQ(refused.callsWhileAborted, 0);
}

TEST(PageLayout, ALongLineIsMeasuredInProportionToItsLength) {
  // Measuring the whole rest of a line for every printed line would take
  // time in the square of its length: a 10 MB note would never print.
  const std::string line(200000, 'x');
  for (int width : {100, 1000, 4000}) {
    FakePrinter printer;
    printer.pageWidth = width;
    printer.pageHeight = 1 << 30;
    PrintLines(printer, {line});
    EXPECT_EQ(printer.draws.size(), line.size() / static_cast<size_t>(width / 10)) << width;
    EXPECT_LT(printer.measuredBytes, 20 * line.size()) << width;
  }
}
