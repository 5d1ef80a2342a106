// The alphabetical index and the monthly calendars: names, the month
// answer, and every line of chosen months, written out by hand.
#include <gtest/gtest.h>

#include "FakeRegional.h"
#include "text/Lines.h"
#include "text/TableText.h"
#include "tools/IndexGenerators.h"

using namespace kelp;
using namespace kelp::test;

namespace {

using Lines = std::vector<std::string>;

const std::string S = "______________";  // the calendars' row separator

DateNames English() { return EnglishRegional().names; }

TableCells AsTable(const Lines& lines) {
  return TextToTable(JoinLines(lines), [](std::string_view s) { return static_cast<int>(s.size()); }).cells;
}

}  // namespace

TEST(AlphabeticalIndex, OneTableTabPerLetterInACategoryWithNarrowTabs) {
  const IndexCategory index = AlphabeticalIndex();
  EXPECT_EQ(index.name, "NameCatalog%20");
  const Lines tabs = {"A    #", "B    #", "C    #", "D    #", "E    #", "F    #", "G    #",
                      "H    #", "I    #", "J    #", "K    #", "L    #", "M    #", "N    #",
                      "O    #", "P    #", "Q    #", "R    #", "S    #", "T    #", "U    #",
                      "V    #", "W    #", "X    #", "Y    #", "Z    #"};
  EXPECT_EQ(index.tabs, tabs);
}

TEST(MonthAnswer, ReadAtTheFirstSlash) {
  using Kind = MonthAnswer::Kind;
  struct Case {
    const char* answer;
    Kind kind;
    YearMonth month;  // for Kind::Month
  };
  const Case cases[] = {
      {"3/2024", Kind::Month, {2024, 3}},
      {"12/9999", Kind::Month, {9999, 12}},
      {"1/1", Kind::Month, {1, 1}},
      // Not an integer: month 1, year 1998.
      {"x/2024", Kind::Month, {2024, 1}},
      {"3/abc", Kind::Month, {1998, 3}},
      {"/", Kind::Month, {1998, 1}},
      {"3/", Kind::Month, {1998, 3}},
      {"3 /2024", Kind::Month, {2024, 1}},        // a trailing blank is not part of an integer
      {"3/2024/7", Kind::Month, {1998, 3}},       // the year is all after the first slash
      {"99999999999/2024", Kind::Month, {2024, 1}},  // beyond 32 bits
      // Integers as the integer rule reads them.
      {"  3/2024", Kind::Month, {2024, 3}},
      {"+3/$7E8", Kind::Month, {2024, 3}},
      // No slash: asked again.
      {"", Kind::AskAgain, {}},
      {"2024", Kind::AskAgain, {}},
      {"3.2024", Kind::AskAgain, {}},  // a locale's own separator is not a slash
      // Outside the calendar.
      {"13/2024", Kind::DateError, {}},
      {"0/2024", Kind::DateError, {}},
      {"-1/2024", Kind::DateError, {}},
      {"12/0", Kind::DateError, {}},
      {"12/10000", Kind::DateError, {}},
      {"x/-5", Kind::DateError, {}},
  };
  for (const auto& c : cases) {
    const MonthAnswer a = ReadMonthAnswer(c.answer);
    EXPECT_EQ(a.kind, c.kind) << c.answer;
    if (c.kind == Kind::Month) {
      EXPECT_EQ(a.month, c.month) << c.answer;
    }
  }
}

TEST(MonthAnswer, PromptStartsAtTodaysMonth) {
  EXPECT_EQ(MonthPromptText(FakeClock::At(2024, 3, 1, 12, 0), English()), "3/2024");
  EXPECT_EQ(MonthPromptText(FakeClock::At(2024, 12, 31, 12, 0), English()), "12/2024");
  // With a dot for the date separator the start has no slash, so taking it
  // as it stands only brings the prompt back.
  DateNames dotted = English();
  dotted.dateSeparator = ".";
  const std::string start = MonthPromptText(FakeClock::At(2024, 3, 1, 12, 0), dotted);
  EXPECT_EQ(start, "3.2024");
  EXPECT_EQ(ReadMonthAnswer(start).kind, MonthAnswer::Kind::AskAgain);
}

TEST(Calendar, ProposedTabName) {
  EXPECT_EQ(CalendarTabName({2024, 3}, English()), "Mar 2024 ");
  EXPECT_EQ(CalendarTabName({998, 12}, English()), "Dec 0998 ");
}

TEST(Calendar, DayRowsOfALeapFebruary) {
  const Lines expected = {
      "day ", "Notes for month February  2024",
      S, "Thu,1 Feb 2024 ",  S, "Fri,2 Feb 2024 ",  S, "Sat,3 Feb 2024 ",  S, "Sun,4 Feb 2024 ",
      S, "Mon,5 Feb 2024 ",  S, "Tue,6 Feb 2024 ",  S, "Wed,7 Feb 2024 ",  S, "Thu,8 Feb 2024 ",
      S, "Fri,9 Feb 2024 ",  S, "Sat,10 Feb 2024 ", S, "Sun,11 Feb 2024 ", S, "Mon,12 Feb 2024 ",
      S, "Tue,13 Feb 2024 ", S, "Wed,14 Feb 2024 ", S, "Thu,15 Feb 2024 ", S, "Fri,16 Feb 2024 ",
      S, "Sat,17 Feb 2024 ", S, "Sun,18 Feb 2024 ", S, "Mon,19 Feb 2024 ", S, "Tue,20 Feb 2024 ",
      S, "Wed,21 Feb 2024 ", S, "Thu,22 Feb 2024 ", S, "Fri,23 Feb 2024 ", S, "Sat,24 Feb 2024 ",
      S, "Sun,25 Feb 2024 ", S, "Mon,26 Feb 2024 ", S, "Tue,27 Feb 2024 ", S, "Wed,28 Feb 2024 ",
      S, "Thu,29 Feb 2024 ",
  };
  EXPECT_EQ(CalendarLines(CalendarLayout::DayRows, {2024, 2}, English()), expected);
}

TEST(Calendar, DayRowsOfAnOrdinaryFebruary) {
  const Lines expected = {
      "day ", "Notes for month February  2023",
      S, "Wed,1 Feb 2023 ",  S, "Thu,2 Feb 2023 ",  S, "Fri,3 Feb 2023 ",  S, "Sat,4 Feb 2023 ",
      S, "Sun,5 Feb 2023 ",  S, "Mon,6 Feb 2023 ",  S, "Tue,7 Feb 2023 ",  S, "Wed,8 Feb 2023 ",
      S, "Thu,9 Feb 2023 ",  S, "Fri,10 Feb 2023 ", S, "Sat,11 Feb 2023 ", S, "Sun,12 Feb 2023 ",
      S, "Mon,13 Feb 2023 ", S, "Tue,14 Feb 2023 ", S, "Wed,15 Feb 2023 ", S, "Thu,16 Feb 2023 ",
      S, "Fri,17 Feb 2023 ", S, "Sat,18 Feb 2023 ", S, "Sun,19 Feb 2023 ", S, "Mon,20 Feb 2023 ",
      S, "Tue,21 Feb 2023 ", S, "Wed,22 Feb 2023 ", S, "Thu,23 Feb 2023 ", S, "Fri,24 Feb 2023 ",
      S, "Sat,25 Feb 2023 ", S, "Sun,26 Feb 2023 ", S, "Mon,27 Feb 2023 ", S, "Tue,28 Feb 2023 ",
  };
  EXPECT_EQ(CalendarLines(CalendarLayout::DayRows, {2023, 2}, English()), expected);
}

// The 1st is a Friday (six blank lines before it), the 2nd a Saturday.
TEST(Calendar, WeekGridOfMarch2024) {
  const Lines expected = {
      "March ,2024 ", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", S,
      " ", " ", " ", " ", " ", " ", "1  ", "2  ", S, S, " ",
      "3  ", "4  ", "5  ", "6  ", "7  ", "8  ", "9  ", S, S, " ",
      "10  ", "11  ", "12  ", "13  ", "14  ", "15  ", "16  ", S, S, " ",
      "17  ", "18  ", "19  ", "20  ", "21  ", "22  ", "23  ", S, S, " ",
      "24  ", "25  ", "26  ", "27  ", "28  ", "29  ", "30  ", S, S, " ",
      "31  ",
  };
  EXPECT_EQ(CalendarLines(CalendarLayout::WeekGrid, {2024, 3}, English()), expected);
}

// February 2015 starts on a Sunday (one blank line) and ends on a Saturday.
TEST(Calendar, WeekGridOfAMonthFromSundayToSaturday) {
  const Lines expected = {
      "February ,2015 ", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", S,
      " ", "1  ", "2  ", "3  ", "4  ", "5  ", "6  ", "7  ", S, S, " ",
      "8  ", "9  ", "10  ", "11  ", "12  ", "13  ", "14  ", S, S, " ",
      "15  ", "16  ", "17  ", "18  ", "19  ", "20  ", "21  ", S, S, " ",
      "22  ", "23  ", "24  ", "25  ", "26  ", "27  ", "28  ", S, S, " ",
  };
  EXPECT_EQ(CalendarLines(CalendarLayout::WeekGrid, {2015, 2}, English()), expected);
}

TEST(Calendar, NamesComeFromTheLocale) {
  DateNames german = English();
  german.shortDays = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
  german.shortMonths[2] = "M\xC3\xA4r";
  german.longMonths[2] = "M\xC3\xA4rz";
  const Lines grid = CalendarLines(CalendarLayout::WeekGrid, {2024, 3}, german);
  EXPECT_EQ(Lines(grid.begin(), grid.begin() + 8),
            (Lines{"M\xC3\xA4rz ,2024 ", "So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"}));
  const Lines days = CalendarLines(CalendarLayout::DayRows, {2024, 3}, german);
  EXPECT_EQ(days[1], "Notes for month M\xC3\xA4rz  2024");
  EXPECT_EQ(days[3], "Fr,1 M\xC3\xA4r 2024 ");
  EXPECT_EQ(CalendarTabName({2024, 3}, german), "M\xC3\xA4r 2024 ");

  // A locale that gives two days one short name still puts the 1st under
  // its own weekday: March 2024 starts on a Friday, in column 6.
  DateNames twins = English();
  twins.shortDays = {"S", "M", "T", "W", "T", "F", "S"};
  const TableCells table = AsTable(CalendarLines(CalendarLayout::WeekGrid, {2024, 3}, twins));
  EXPECT_EQ(table.Cell(6, 1), "1  ");
  EXPECT_EQ(table.Cell(7, 1), "2  ");
}

// Read back as a table note, the lines give the rows the layouts promise.
TEST(Calendar, LinesReadAsTheTableTheyDescribe) {
  const TableCells days = AsTable(CalendarLines(CalendarLayout::DayRows, {2024, 2}, English()));
  ASSERT_EQ(days.Rows(), 30);  // the header and a row per day
  EXPECT_EQ(days.Row(0), (Lines{"day ", "Notes for month February  2024", ""}));
  EXPECT_EQ(days.Row(1), (Lines{"Thu,1 Feb 2024 ", "", ""}));
  EXPECT_EQ(days.Row(29), (Lines{"Thu,29 Feb 2024 ", "", ""}));

  const TableCells march = AsTable(CalendarLines(CalendarLayout::WeekGrid, {2024, 3}, English()));
  ASSERT_EQ(march.Cols(), 9);  // the header's eight cells and one to spare
  EXPECT_EQ(march.Row(0), (Lines{"March ,2024 ", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", ""}));
  EXPECT_EQ(march.Row(1), (Lines{" ", " ", " ", " ", " ", " ", "1  ", "2  ", ""}));
  EXPECT_EQ(march.Row(2), Lines(9, ""));  // the notes row of the first week
  EXPECT_EQ(march.Row(3), (Lines{" ", "3  ", "4  ", "5  ", "6  ", "7  ", "8  ", "9  ", ""}));
  EXPECT_EQ(march.Row(11), (Lines{" ", "31  ", "", "", "", "", "", "", ""}));

  // Ending on a Saturday: an empty row, then a row holding only " ".
  const TableCells feb = AsTable(CalendarLines(CalendarLayout::WeekGrid, {2015, 2}, English()));
  const int last = feb.Rows() - 1;
  EXPECT_EQ(feb.Row(last - 2), (Lines{" ", "22  ", "23  ", "24  ", "25  ", "26  ", "27  ", "28  ", ""}));
  EXPECT_EQ(feb.Row(last - 1), Lines(9, ""));
  EXPECT_EQ(feb.Row(last), (Lines{" ", "", "", "", "", "", "", "", ""}));
}

TEST(Calendar, LinesGoAtTheEndOfTheNote) {
  struct Case {
    const char* text;
    Lines lines;
    std::string expected;
  };
  const Case cases[] = {
      {"", {"a", "b"}, "a\r\nb"},
      {"x", {"a", "b"}, "x\r\na\r\nb"},
      {"x\r\n", {"a", "b"}, "x\r\na\r\nb"},
      {"x", {}, "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(AppendLines(c.text, c.lines), c.expected) << c.text;
}

// A name typed with a final "#" is a table tab already: its grid is filled
// from the calendar text instead of toggled off over it.
TEST(Calendar, TableStepKeepsTheLinesOfATabTypedAsATable) {
  struct Case {
    const char* name;
    CalendarTableStep step;
  };
  const Case cases[] = {
      {"Mar 2024 ", CalendarTableStep::ToggleTableView},
      {"", CalendarTableStep::ToggleTableView},
      {"a#b", CalendarTableStep::ToggleTableView},
      {"Mar 2024 #", CalendarTableStep::FillGrid},
      {"#", CalendarTableStep::FillGrid},
      {"plan##", CalendarTableStep::FillGrid},
  };
  for (const auto& c : cases) EXPECT_EQ(CalendarTableStepFor(c.name), c.step) << c.name;
}
