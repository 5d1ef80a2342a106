#pragma once
// The ready-made structures of the Goodies menu, as texts: the alphabetical
// index category and the two monthly calendar tables. No dialogs and no
// files: the commands ask, add the tab or category and show the result.
#include <string>
#include <string_view>
#include <vector>

#include "ports/Regional.h"
#include "text/DatePattern.h"

namespace kelp {

// ---- Alphabetical index (AddaCategorylikePhoneCatalogue1Click) ----------
//
// The command: SaveNote; append `name` to the category list and write
// "categori"; CurrentCategory := the new last category; write `tabs` as its
// tab list; LoadTabs; CurrentTab := 0, select the category again,
// LastUsedTab := 0; LoadNote. No note file is written: every tab is a table
// tab with an empty note, which LoadNote shows as an empty table.

// The category, with the tab-width suffix 20.
inline constexpr std::string_view kIndexCategoryName = "NameCatalog%20";

struct IndexCategory {
  std::string name;               // kIndexCategoryName
  std::vector<std::string> tabs;  // "A    #" .. "Z    #"
};

IndexCategory AlphabeticalIndex();

// ---- Monthly calendars (AddMonthCalendar) --------------------------------
//
// The command, for a layout:
//   for (;;) {
//     answer = Prompt(Dialogs/Calendar, Dialogs/CalMes,
//                     MonthPromptText(clock.Now(), regional.Settings().names));
//     if (!answer) return;                        // Cancel
//     MonthAnswer a = ReadMonthAnswer(*answer);
//     if (a.kind == MonthAnswer::Kind::AskAgain) continue;   // no message
//     if (a.kind == MonthAnswer::Kind::DateError) { Error(kDateEncodeError); return; }
//     if (!AddTab(CalendarTabName(a.month, names))) return;  // cancelled
//     editor text := AppendLines(editor text, CalendarLines(layout, a.month, names));
//     set NoteModified;
//     CalendarTableStepFor(the new tab's name) == CalendarTableStep::ToggleTableView
//       ? ToggleTableView()   // appends "#", writes the tab list, shows the grid
//       : NoteToGrid();       // already a table tab: fill its grid from the text
//     return;
//   }

enum class CalendarLayout {
  DayRows,   // "&1st": one row per day, a notes column beside it
  WeekGrid,  // "&2nd": a row per week, Sunday to Saturday in columns 1 .. 7
};

struct YearMonth {
  int year = 1998;
  int month = 1;
  bool operator==(const YearMonth&) const = default;
};

// The standard date conversion error, shown as it stands.
inline constexpr std::string_view kDateEncodeError = "Invalid argument to date encode";

// The month prompt's starting value: today in the pattern "m/yyyy".
std::string MonthPromptText(const DateTime& today, const DateNames& names);

struct MonthAnswer {
  enum class Kind {
    AskAgain,   // no "/": the prompt comes back, starting from today again
    Month,      // month holds the answer
    DateError,  // month outside 1 .. 12 or year outside 1 .. 9999
  };
  Kind kind = Kind::AskAgain;
  YearMonth month;
};

// Split at the first "/": the month is the text before it read as an
// integer (1 when it is none), the year the text after it (1998 when it is
// none), both by the rule of text/Integer.h.
MonthAnswer ReadMonthAnswer(std::string_view answer);

// The proposed tab name: the 1st of the month in the pattern "mmm yyyy ".
std::string CalendarTabName(YearMonth month, const DateNames& names);

// The note lines of a calendar, in order, without line breaks. `month` is
// valid (as ReadMonthAnswer gives it).
std::vector<std::string> CalendarLines(CalendarLayout layout, YearMonth month, const DateNames& names);

// The lines added at the end of a note's text (CR LF breaks): after a
// line break of its own when the text is not empty and does not end in one.
std::string AppendLines(std::string_view text, const std::vector<std::string>& lines);

// How the calendar text becomes a table once AddTab has added the tab.
enum class CalendarTableStep {
  // A plain tab: the table toggle makes it a table tab ("#" appended, tab
  // list written) and shows the lines as a table.
  ToggleTableView,
  // A name typed with a final "#" made the tab a table tab already, shown
  // as an empty table; the toggle would switch the table off and rebuild
  // the text from that empty grid, losing the calendar. The grid is filled
  // from the text instead; the name stays as typed.
  FillGrid,
};
CalendarTableStep CalendarTableStepFor(std::string_view newTabName);

}  // namespace kelp
