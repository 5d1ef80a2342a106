// The four stamp texts at the fake clock's time, with English names and
// with other regional settings.
#include <gtest/gtest.h>

#include "FakeRegional.h"
#include "tools/Stamps.h"

using namespace kelp;
using namespace kelp::test;

namespace {

RegionalSettings DayMonthYear() {
  RegionalSettings r = EnglishRegional();
  r.shortDatePattern = "d/m/yyyy";
  return r;
}

// A locale unlike English in every setting a stamp reads.
RegionalSettings Dotted() {
  RegionalSettings r = EnglishRegional();
  r.names.shortDays = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
  r.names.shortMonths = {"Jan", "Feb", "M\xC3\xA4r", "Apr", "Mai", "Jun",
                         "Jul", "Aug", "Sep",        "Okt", "Nov", "Dez"};
  r.names.dateSeparator = ".";
  r.names.timeSeparator = ".";
  r.shortDatePattern = "dd/mm/yy";
  r.longTimePattern = "h:mm:ss tt";  // never used by a stamp
  return r;
}

}  // namespace

TEST(Stamps, TextsAtTheClocksTime) {
  struct Case {
    const char* what;
    DateTime now;
    RegionalSettings regional;
    Stamp stamp;
    std::string expected;
  };
  const DateTime morning = FakeClock::At(2024, 12, 21, 9, 5, 7);  // a Saturday
  const DateTime evening = FakeClock::At(2024, 12, 21, 21, 5, 7);
  const DateTime firstOfMonth = FakeClock::At(2024, 12, 1, 0, 0);  // a Sunday, midnight
  const Case cases[] = {
      // Saturday 21 December 2024, 9:05, day/month/year.
      {"date", morning, DayMonthYear(), Stamp::Date, "Sat, 21 Dec 2024 "},
      {"compact", morning, DayMonthYear(), Stamp::CompactDate, "21/12/2024 "},
      {"time", morning, DayMonthYear(), Stamp::Time, "09:05 "},
      {"time and date", morning, DayMonthYear(), Stamp::TimeAndDate, "09:05 21/12/2024 "},
      // The same evening: 24 hours, no AM or PM.
      {"time, evening", evening, DayMonthYear(), Stamp::Time, "21:05 "},
      {"time and date, evening", evening, DayMonthYear(), Stamp::TimeAndDate, "21:05 21/12/2024 "},
      // No leading zero on the day; the short date follows the locale's order.
      {"date, 1st", firstOfMonth, EnglishRegional(), Stamp::Date, "Sun, 1 Dec 2024 "},
      {"compact, month first", firstOfMonth, EnglishRegional(), Stamp::CompactDate, "12/1/2024 "},
      {"time, midnight", firstOfMonth, EnglishRegional(), Stamp::Time, "00:00 "},
      // Names, separators and the short date from the regional settings;
      // the time stamp keeps its own 24-hour pattern.
      {"date, dotted", morning, Dotted(), Stamp::Date, "Sa, 21 Dez 2024 "},
      {"compact, dotted", firstOfMonth, Dotted(), Stamp::CompactDate, "01.12.24 "},
      {"time, dotted", evening, Dotted(), Stamp::Time, "21.05 "},
      {"time and date, dotted", evening, Dotted(), Stamp::TimeAndDate, "21.05 21.12.24 "},
  };
  for (const auto& c : cases) {
    FakeClock clock;
    clock.now = c.now;
    FakeRegional regional;
    regional.settings = c.regional;
    EXPECT_EQ(StampText(c.stamp, clock, regional), c.expected) << c.what;
  }
}

TEST(Stamps, FollowTheClockFromOneCallToTheNext) {
  FakeClock clock;
  FakeRegional regional;
  clock.Set(2024, 2, 29, 23, 59);
  EXPECT_EQ(StampText(Stamp::TimeAndDate, clock, regional), "23:59 2/29/2024 ");
  clock.Set(2024, 3, 1, 0, 0);
  EXPECT_EQ(StampText(Stamp::TimeAndDate, clock, regional), "00:00 3/1/2024 ");
  regional.settings.shortDatePattern = "yyyy-mm-dd";
  EXPECT_EQ(StampText(Stamp::CompactDate, clock, regional), "2024-03-01 ");
}
