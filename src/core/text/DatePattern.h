#pragma once
// Dates and times written by patterns, and the calendar arithmetic the
// stamps and the calendars need. Pure text work: the clock and the regional
// settings reach it as values (ports/Clock.h, ports/Regional.h).
#include <array>
#include <string>
#include <string_view>

namespace kelp {

// A local date and time. weekday: 0 Sunday .. 6 Saturday.
struct DateTime {
  int year = 1;
  int month = 1;  // 1 .. 12
  int day = 1;    // 1 .. 31
  int weekday = 1;
  int hour = 0;  // 0 .. 23
  int minute = 0;
  int second = 0;

  bool operator==(const DateTime&) const = default;
};

// What patterns take from the user's regional settings. Names are bytes
// (UTF-8 from the window), put in as they stand.
struct DateNames {
  std::array<std::string, 7> shortDays;  // [0] Sunday .. [6] Saturday
  std::array<std::string, 7> longDays;
  std::array<std::string, 12> shortMonths;  // [0] January .. [11] December
  std::array<std::string, 12> longMonths;
  std::string dateSeparator = "/";
  std::string timeSeparator = ":";
  // Only for a pattern that asks for a 12-hour clock ("tt").
  std::string amText = "AM";
  std::string pmText = "PM";
};

// Writes `when` by `pattern`, read from left to right:
// - a run of one of the letters d, m, y, h, s, t is read whole, and its
//   length picks the field:
//     d     the day without a leading zero     dd    the day in two digits
//     ddd   the short day name                 dddd  the long day name
//     m     the month without a leading zero   mm    the month in two digits
//     mmm   the short month name               mmmm  the long month name
//     yy    the year's last two digits         yyyy  the year in four digits
//     h     the hour without a leading zero    hh    the hour in two digits
//     s     the second without a leading zero  ss    the second in two digits
//     tt    the AM or PM text
//   m and mm right after an hour (nothing but other characters between
//   them, as in "hh:mm") are the minutes, without and with a leading zero;
//   mmm and mmmm stay month names. The hour counts 00 to 23, or 12, 1 .. 11
//   when the pattern holds a "tt". A run of another length (dddddd, yyy,
//   hhh, t), like every other character, is copied as it stands: blanks,
//   commas, capitals and "nn" included;
// - "/" is the date separator and ":" the time separator of `names`;
// - text between single quotes is copied without the quotes, and two single
//   quotes in a row write one.
// The program's own patterns use d, ddd, m, mmm, mmmm, yyyy, hh, mm after hh,
// "/" and ":" only; the other fields, the clock and the quotes are there for
// the locale's own short date and long time patterns (dd.mm.yy,
// h:mm:ss tt, d.mm.yy 'r'.), which need them to come out as the locale writes
// them. Digits are ASCII.
std::string FormatDatePattern(std::string_view pattern, const DateTime& when, const DateNames& names);

// Gregorian calendar, also before 1582.
bool IsLeapYear(int year);
// 28 .. 31; 0 for a month outside 1 .. 12.
int DaysInMonth(int year, int month);
// 0 Sunday .. 6 Saturday.
int WeekdayOf(int year, int month, int day);
// That day at midnight, its weekday filled in.
DateTime DateOf(int year, int month, int day);

}  // namespace kelp
