/*
 * Turns a pattern and a date into text in one pass from left to right, and does the Gregorian
 * arithmetic behind it. The formatter first scans the whole pattern for an AM/PM field, then
 * copies, substitutes or expands each piece, remembering only whether the last field was an hour.
 * Day and month names come from the caller's tables by index, so the weekday in the given date
 * must already be right; DateOf fills it in by way of WeekdayOf.
 */
#include "text/DatePattern.h"

namespace kelp {

namespace {

// Pads before the sign goes on, so -5 in two digits gives "-05".
std::string Number(int value, int minDigits) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

bool IsFieldLetter(char c) {
  return c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 's' || c == 't';
}

// Holds the pattern a "tt" field, outside quotes?
bool HasAmPm(std::string_view p) {
  // A doubled quote flips this twice and so leaves it unchanged, which agrees with how
  // FormatDatePattern reads it.
  bool quoted = false;
  for (size_t i = 0; i < p.size();) {
    const char c = p[i];
    if (c == '\'') {
      quoted = !quoted;
      ++i;
      continue;
    }
    size_t run = 1;
    while (i + run < p.size() && p[i + run] == c) ++run;
    if (!quoted && c == 't' && run == 2) return true;
    i += run;
  }
  return false;
}

// An index out of range gives an empty name, so the field writes nothing; the static string keeps
// the returned reference valid.
const std::string& Pick(const std::array<std::string, 7>& names, int i) {
  static const std::string none;
  return i >= 0 && i < 7 ? names[static_cast<size_t>(i)] : none;
}

const std::string& Pick(const std::array<std::string, 12>& names, int month) {
  static const std::string none;
  return month >= 1 && month <= 12 ? names[static_cast<size_t>(month - 1)] : none;
}

}  // namespace

std::string FormatDatePattern(std::string_view p, const DateTime& when, const DateNames& names) {
  // Needed before the loop, because "tt" usually stands after the hour it affects.
  const bool twelveHour = HasAmPm(p);
  std::string out;
  out.reserve(p.size() + 16);
  // The last field written was an hour: an m or mm now means minutes.
  bool afterHour = false;
  size_t i = 0;
  while (i < p.size()) {
    const char c = p[i];
    if (c == '\'') {
      // Quoted text; '' is a quote, inside quotes and out.
      ++i;
      if (i < p.size() && p[i] == '\'') {
        out += '\'';
        ++i;
        continue;
      }
      // A quote that is never closed runs to the end of the pattern.
      while (i < p.size()) {
        if (p[i] == '\'') {
          if (i + 1 < p.size() && p[i + 1] == '\'') {
            out += '\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        out += p[i++];
      }
      continue;
    }
    if (c == '/') {
      out += names.dateSeparator;
      ++i;
      continue;
    }
    if (c == ':') {
      out += names.timeSeparator;
      ++i;
      continue;
    }
    if (!IsFieldLetter(c)) {
      out += c;
      ++i;
      continue;
    }
    size_t run = 1;
    while (i + run < p.size() && p[i + run] == c) ++run;
    const std::string_view letters = p.substr(i, run);
    i += run;

    bool field = true;
    bool hour = false;
    switch (c) {
      case 'd':
        if (run == 1) out += Number(when.day, 1);
        else if (run == 2) out += Number(when.day, 2);
        else if (run == 3) out += Pick(names.shortDays, when.weekday);
        else if (run == 4) out += Pick(names.longDays, when.weekday);
        else field = false;
        break;
      case 'm':
        // In "h:mm d.mm" the first mm is the minute; the d then clears afterHour, so the second is
        // the month.
        if (afterHour && run <= 2) out += Number(when.minute, static_cast<int>(run));
        else if (run <= 2) out += Number(when.month, static_cast<int>(run));
        else if (run == 3) out += Pick(names.shortMonths, when.month);
        else if (run == 4) out += Pick(names.longMonths, when.month);
        else field = false;
        break;
      case 'y':
        if (run == 2) out += Number(when.year % 100, 2);
        else if (run == 4) out += Number(when.year, 4);
        else field = false;
        break;
      case 'h':
        if (run <= 2) {
          int h = when.hour;
          // Hours 0 and 12 both show as 12, and 13 shows as 1.
          if (twelveHour) h = h % 12 == 0 ? 12 : h % 12;
          out += Number(h, static_cast<int>(run));
          hour = true;
        } else {
          field = false;
        }
        break;
      case 's':
        if (run <= 2) out += Number(when.second, static_cast<int>(run));
        else field = false;
        break;
      case 't':
        if (run == 2) out += when.hour < 12 ? names.amText : names.pmText;
        else field = false;
        break;
    }
    // A run copied as text leaves afterHour alone, just as separators do.
    if (field) afterHour = hour;
    else out += letters;
  }
  return out;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int WeekdayOf(int year, int month, int day) {
  // Days since 1 March of year 0 (a Wednesday), counting years from March
  // so that the leap day comes last.
  const int y = month <= 2 ? year - 1 : year;
  // Rounds down for negative years too: y = -1 gives era -1 and yoe 399, keeping yoe in 0 .. 399.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  // March is 0 and February 11; the next line's 153-day, five-month cycle gives the days before
  // the month, 31 for April and 61 for May.
  const int mp = (month + 9) % 12;
  const int doy = (153 * mp + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long long days = static_cast<long long>(era) * 146097 + doe;
  // Day 0 is a Wednesday, hence + 3; the second % 7 keeps days before it from going negative. For
  // 1 March 2000, days is 730485, a multiple of 7, giving 3.
  return static_cast<int>(((days + 3) % 7 + 7) % 7);
}

DateTime DateOf(int year, int month, int day) {
  DateTime d;
  d.year = year;
  d.month = month;
  d.day = day;
  d.weekday = WeekdayOf(year, month, day);
  return d;
}

}  // namespace kelp
