#pragma once
// English regional settings and a clock the test sets.
#include "ports/Clock.h"
#include "ports/Regional.h"

namespace kelp::test {

inline RegionalSettings EnglishRegional() {
  RegionalSettings r;
  r.names.shortDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  r.names.longDays = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  r.names.shortMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  r.names.longMonths = {"January", "February", "March",     "April",   "May",      "June",
                        "July",    "August",   "September", "October", "November", "December"};
  r.names.dateSeparator = "/";
  r.names.timeSeparator = ":";
  r.names.amText = "AM";
  r.names.pmText = "PM";
  r.shortDatePattern = "m/d/yyyy";
  r.longTimePattern = "hh:mm:ss";
  return r;
}

// English names, "/" and ":", short date m/d/yyyy, long time hh:mm:ss;
// change `settings` for another locale.
class FakeRegional : public Regional {
 public:
  RegionalSettings settings = EnglishRegional();
  RegionalSettings Settings() const override { return settings; }
};

// Saturday 21 December 2024, 09:05:07 until Set.
class FakeClock : public Clock {
 public:
  DateTime now = At(2024, 12, 21, 9, 5, 7);

  // The weekday follows from the date.
  static DateTime At(int year, int month, int day, int hour, int minute, int second = 0) {
    DateTime t = DateOf(year, month, day);
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
  }
  void Set(int year, int month, int day, int hour, int minute, int second = 0) {
    now = At(year, month, day, hour, minute, second);
  }
  DateTime Now() const override { return now; }
};

}  // namespace kelp::test
