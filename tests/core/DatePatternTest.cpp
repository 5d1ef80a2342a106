// Date patterns: which letters are fields, how long a field is, what is
// copied; and the calendar arithmetic under the stamps and the calendars.
#include <gtest/gtest.h>

#include "FakeRegional.h"
#include "text/DatePattern.h"

using namespace kelp;
using kelp::test::EnglishRegional;
using kelp::test::FakeClock;

namespace {

DateNames English() { return EnglishRegional().names; }

// Separators unlike the letters around them, so a test sees which were used.
DateNames WithSeparators(std::string date, std::string time) {
  DateNames n = English();
  n.dateSeparator = std::move(date);
  n.timeSeparator = std::move(time);
  return n;
}

}  // namespace

TEST(DatePattern, FieldsSeparatorsAndCopiedText) {
  // Friday 1 March 2024, 09:05:07: every number has a digit to pad.
  const DateTime morning = FakeClock::At(2024, 3, 1, 9, 5, 7);
  struct Case {
    const char* pattern;
    std::string expected;
  };
  const Case cases[] = {
      // The fields the program's patterns use.
      {"d", "1"},
      {"ddd", "Fri"},
      {"m", "3"},
      {"mmm", "Mar"},
      {"mmmm", "March"},
      {"yyyy", "2024"},
      {"hh", "09"},
      {"hh:mm", "09:05"},
      {"ddd, d mmm yyyy ", "Fri, 1 Mar 2024 "},
      {"ddd,d mmm yyyy ", "Fri,1 Mar 2024 "},
      {"mmmm  yyyy", "March  2024"},
      {"mmmm ,yyyy ", "March ,2024 "},
      {"d  ", "1  "},
      // The other lengths, as locale patterns write them.
      {"dd", "01"},
      {"dddd", "Friday"},
      {"mm", "03"},
      {"yy", "24"},
      {"h", "9"},
      {"h:m", "9:5"},
      {"s", "7"},
      {"hh:mm:ss", "09:05:07"},
      // Minutes only right after an hour; any other field in between, or
      // none before, makes mm the month again.
      {"hhmm", "0905"},
      {"hh 'h' mm", "09 h 05"},
      {"mm hh", "03 09"},
      {"hh:mm mm", "09:05 03"},
      {"hh d mm", "09 1 03"},
      {"hh:mmm", "09:Mar"},
      // Lengths that name no field, letters that are none, capitals: copied.
      {"ddddd", "ddddd"},
      {"mmmmm", "mmmmm"},
      {"y", "y"},
      {"yyy", "yyy"},
      {"yyyyy", "yyyyy"},
      {"hhh", "hhh"},
      {"sss", "sss"},
      {"t", "t"},
      {"hh:nn", "09:nn"},
      {"D M Y H", "D M Y H"},
      {"Date: d, x", "Date: 1, x"},
      {"\xC3\xA9 d \xE2\x82\xAC", "\xC3\xA9 1 \xE2\x82\xAC"},
      // Quotes keep letters as text; two quotes in a row are one.
      {"'d' d", "d 1"},
      {"''", "'"},
      {"'it''s' d", "it's 1"},
      {"d.mm.yy 'r'.", "1.03.24 r."},
      {"'mm", "mm"},  // an unclosed quote runs to the end
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDatePattern(c.pattern, morning, English()), c.expected) << c.pattern;
}

TEST(DatePattern, SlashAndColonAreTheLocaleSeparators) {
  const DateTime when = FakeClock::At(2024, 3, 1, 21, 5, 7);
  struct Case {
    const char* pattern;
    DateNames names;
    std::string expected;
  };
  const Case cases[] = {
      {"m/d/yyyy", WithSeparators(".", ":"), "3.1.2024"},
      {"hh:mm", WithSeparators(".", "."), "21.05"},
      {"d/m hh:mm", WithSeparators("-", "h"), "1-3 21h05"},
      {"d/m", WithSeparators("\xE2\x80\x8F/", ":"), "1\xE2\x80\x8F/3"},  // several bytes
      {"'/:' d", WithSeparators(".", "."), "/: 1"},                      // quoted: as they stand
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDatePattern(c.pattern, when, c.names), c.expected) << c.pattern;
}

TEST(DatePattern, HourCountsTo23UnlessTheAmPmTextIsAsked) {
  struct Case {
    int hour, minute;
    const char* pattern;
    std::string expected;
  };
  const Case cases[] = {
      {21, 5, "hh:mm", "21:05"},     {0, 30, "hh:mm", "00:30"},       {23, 59, "h:mm", "23:59"},
      {21, 5, "h:mm tt", "9:05 PM"}, {9, 5, "h:mm tt", "9:05 AM"},    {0, 30, "hh:mm tt", "12:30 AM"},
      {12, 0, "h:mm tt", "12:00 PM"}, {11, 59, "tt h:mm", "AM 11:59"}, {13, 1, "h:mm 'tt'", "13:01 tt"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatDatePattern(c.pattern, FakeClock::At(2024, 3, 1, c.hour, c.minute), English()), c.expected)
        << c.pattern << " at " << c.hour << ":" << c.minute;
}

TEST(DatePattern, YearsArePaddedToTheirWidth) {
  struct Case {
    int year;
    std::string yyyy, yy;
  };
  const Case cases[] = {{2024, "2024", "24"}, {2005, "2005", "05"}, {998, "0998", "98"}, {1, "0001", "01"},
                        {9999, "9999", "99"}, {2000, "2000", "00"}};
  for (const auto& c : cases) {
    const DateTime d = DateOf(c.year, 6, 15);
    EXPECT_EQ(FormatDatePattern("yyyy", d, English()), c.yyyy) << c.year;
    EXPECT_EQ(FormatDatePattern("yy", d, English()), c.yy) << c.year;
  }
}

TEST(DatePattern, NamesComeFromTheLocale) {
  DateNames german = English();
  german.shortDays = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
  german.longDays = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
  german.shortMonths[2] = "M\xC3\xA4r";
  german.longMonths[2] = "M\xC3\xA4rz";
  EXPECT_EQ(FormatDatePattern("ddd dddd, d mmm mmmm", DateOf(2024, 3, 3), german),
            "So Sonntag, 3 M\xC3\xA4r M\xC3\xA4rz");
  EXPECT_EQ(FormatDatePattern("ddd", DateOf(2024, 3, 9), german), "Sa");
}

TEST(CalendarArithmetic, DaysInMonth) {
  struct Case {
    int year, month, days;
  };
  const Case cases[] = {
      {2024, 1, 31},  {2024, 2, 29}, {2023, 2, 28}, {2024, 4, 30}, {2024, 6, 30}, {2024, 9, 30},
      {2024, 11, 30}, {2024, 12, 31}, {2000, 2, 29}, {1900, 2, 28}, {2100, 2, 28}, {1600, 2, 29},
      {4, 2, 29},     {1, 2, 28},     {9999, 12, 31}, {2024, 0, 0},  {2024, 13, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST(CalendarArithmetic, WeekdaysOfKnownDates) {
  struct Case {
    int year, month, day, weekday;
  };
  const Case cases[] = {
      {2024, 12, 21, 6},  // a Saturday, as in the stamp examples
      {2024, 3, 1, 5},    // a Friday
      {1998, 9, 6, 0},    // a Sunday: the calendar's day-name week starts here
      {1970, 1, 1, 4},    // a Thursday
      {2000, 2, 29, 2},   // a Tuesday
      {1, 1, 1, 1},       // a Monday, counting the Gregorian calendar back
      {9999, 12, 31, 5},  // a Friday
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WeekdayOf(c.year, c.month, c.day), c.weekday) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(DateOf(c.year, c.month, c.day).weekday, c.weekday);
  }
}

// Every day from 1 January 1 to 31 December 9999: each is the weekday after
// the day before it, and the months add up to the year's length.
TEST(CalendarArithmetic, WeekdaysRunOnWithoutAGapThroughEveryYear) {
  int expected = WeekdayOf(1, 1, 1);
  for (int y = 1; y <= 9999; ++y) {
    int yearDays = 0;
    for (int m = 1; m <= 12; ++m) {
      const int days = DaysInMonth(y, m);
      yearDays += days;
      for (int d = 1; d <= days; ++d) {
        ASSERT_EQ(WeekdayOf(y, m, d), expected) << y << "-" << m << "-" << d;
        expected = (expected + 1) % 7;
      }
    }
    ASSERT_EQ(yearDays, IsLeapYear(y) ? 366 : 365) << y;
  }
}
