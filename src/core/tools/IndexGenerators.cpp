/*
 * Pure functions that turn a date or a typed month into strings; nothing is kept between calls. A
 * typed answer passes through ReadMonthAnswer, and a valid month then feeds both CalendarTabName
 * and CalendarLines. AppendLines puts the lines behind a note's text, and CalendarTableStepFor
 * looks at the final tab name to choose how they become a grid.
 */
#include "tools/IndexGenerators.h"

#include "text/Integer.h"
#include "text/Lines.h"

namespace kelp {

namespace {

// Ends a table row in both layouts (it holds the ten-underscore row break).
constexpr std::string_view kCalendarRowBreak = "______________";

}  // namespace

IndexCategory AlphabeticalIndex() {
  IndexCategory index;
  index.name = kIndexCategoryName;
  for (char letter = 'A'; letter <= 'Z'; ++letter) index.tabs.push_back(std::string(1, letter) + "    #");
  return index;
}

std::string MonthPromptText(const DateTime& today, const DateNames& names) {
  return FormatDatePattern("m/yyyy", today, names);
}

MonthAnswer ReadMonthAnswer(std::string_view answer) {
  MonthAnswer result;
  const size_t slash = answer.find('/');
  if (slash == std::string_view::npos) return result;
  result.month.month = TextToInt(answer.substr(0, slash), 1);
  result.month.year = TextToInt(answer.substr(slash + 1), 1998);
  // Later calls hand this month to DateOf and DaysInMonth without another check. "2/2024" passes;
  // "13/2024" gives DateError with the 13 still in the result.
  const bool valid = result.month.month >= 1 && result.month.month <= 12 && result.month.year >= 1 &&
                     result.month.year <= 9999;
  result.kind = valid ? MonthAnswer::Kind::Month : MonthAnswer::Kind::DateError;
  return result;
}

std::string CalendarTabName(YearMonth month, const DateNames& names) {
  // Ends in a space, not "#", so the name accepted as it stands leads to ToggleTableView.
  return FormatDatePattern("mmm yyyy ", DateOf(month.year, month.month, 1), names);
}

std::vector<std::string> CalendarLines(CalendarLayout layout, YearMonth month, const DateNames& names) {
  const DateTime first = DateOf(month.year, month.month, 1);
  const int days = DaysInMonth(month.year, month.month);
  std::vector<std::string> lines;

  if (layout == CalendarLayout::DayRows) {
    lines.reserve(2 + 2 * static_cast<size_t>(days));
    lines.emplace_back("day ");
    lines.push_back("Notes for month " + FormatDatePattern("mmmm  yyyy", first, names));
    for (int d = 1; d <= days; ++d) {
      // The break comes before the label, so day d stands in row d, column 0, below the header
      // row.
      lines.emplace_back(kCalendarRowBreak);
      lines.push_back(FormatDatePattern("ddd,d mmm yyyy ", DateOf(month.year, month.month, d), names));
    }
    return lines;
  }

  lines.push_back(FormatDatePattern("mmmm ,yyyy ", first, names));
  // 6 to 12 September 1998 run from a Sunday to a Saturday.
  for (int d = 6; d <= 12; ++d) lines.push_back(FormatDatePattern("ddd", DateOf(1998, 9, d), names));
  lines.emplace_back(kCalendarRowBreak);
  // The weekday from the date itself, not by looking its short name up among
  // the seven: a locale may give two days the same short name.
  const int w = first.weekday;
  // One blank for column 0 and one for each weekday before the 1st. With w = 3, four blanks fill
  // columns 0 to 3 and day 1 lands in column 4.
  for (int k = 0; k <= w; ++k) lines.emplace_back(" ");
  int column = w;
  for (int d = 1; d <= days; ++d) {
    lines.push_back(FormatDatePattern("d  ", DateOf(month.year, month.month, d), names));
    // With w = 3, day 4 brings the count to 7. The two breaks leave an empty row between weeks,
    // and the blank fills column 0 of the next one.
    if (++column == 7) {
      column = 0;
      lines.emplace_back(kCalendarRowBreak);
      lines.emplace_back(kCalendarRowBreak);
      lines.emplace_back(" ");
    }
  }
  return lines;
}

std::string AppendLines(std::string_view text, const std::vector<std::string>& lines) {
  std::string out(text);
  if (lines.empty()) return out;
  if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += kCrLf;
  out += JoinLines(lines);
  return out;
}

CalendarTableStep CalendarTableStepFor(std::string_view newTabName) {
  // The empty test must come first, since back() on an empty view is undefined.
  return !newTabName.empty() && newTabName.back() == '#' ? CalendarTableStep::FillGrid
                                                         : CalendarTableStep::ToggleTableView;
}

}  // namespace kelp
