// The C library's date and time formats as patterns: what each conversion
// becomes, what is refused, and, for every locale at hand, that the pattern
// writes what strftime writes.
#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>

#include <ctime>

#include "CLocales.h"
#include "text/DatePattern.h"
#include "text/StrftimePattern.h"

using namespace kelp;

namespace {

struct CLocale {
  locale_t loc;
  explicit CLocale(const std::string& name) : loc(newlocale(LC_ALL_MASK, name.c_str(), locale_t(0))) {}
  ~CLocale() {
    if (loc) freelocale(loc);
  }
  std::string Info(nl_item item) const { return nl_langinfo_l(item, loc); }
  std::string Write(const std::string& format, const DateTime& when) const {
    std::tm tm{};
    tm.tm_year = when.year - 1900;
    tm.tm_mon = when.month - 1;
    tm.tm_mday = when.day;
    tm.tm_wday = when.weekday;
    tm.tm_hour = when.hour;
    tm.tm_min = when.minute;
    tm.tm_sec = when.second;
    char out[256];
    const size_t n = strftime_l(out, sizeof out, format.c_str(), &tm, loc);
    return std::string(out, n);
  }
  // The names the patterns take, as this locale has them.
  DateNames Names() const {
    DateNames n;
    for (int i = 0; i < 7; ++i) {
      n.shortDays[size_t(i)] = Info(ABDAY_1 + i);
      n.longDays[size_t(i)] = Info(DAY_1 + i);
    }
    for (int i = 0; i < 12; ++i) {
      n.shortMonths[size_t(i)] = Info(ABMON_1 + i);
      n.longMonths[size_t(i)] = Info(MON_1 + i);
    }
    n.amText = Info(AM_STR);
    n.pmText = Info(PM_STR);
    return n;
  }
};

DateTime At(int y, int mo, int d, int h, int mi, int s) {
  DateTime t = DateOf(y, mo, d);
  t.hour = h;
  t.minute = mi;
  t.second = s;
  return t;
}

}  // namespace

TEST(StrftimePattern, ConversionsBecomeFieldsOrAreRefused) {
  struct Case {
    const char* format;
    const char* ampm;
    std::optional<std::string> pattern;
  };
  const Case cases[] = {
      {"%m/%d/%Y", "", "mm'/'dd'/'yyyy"},
      {"%d.%m.%Y", "", "dd.mm.yyyy"},
      {"%-d/%-m/%y", "", "d'/'m'/'yy"},
      {"%Y-%m-%d", "", "yyyy-mm-dd"},
      {"%F", "", "yyyy-mm-dd"},
      {"%D", "", "mm'/'dd'/'yy"},
      {"%d %b, %Y", "", "dd mmm, yyyy"},
      {"%A %d %B %Y", "", "dddd dd mmmm yyyy"},
      {"%Od.%Om.%Oy", "", "dd.mm.yy"},  // other digits: ASCII ones
      {"%T", "", "hh':'mm':'ss"},
      {"%H.%M.%S", "", "hh.mm.ss"},
      {"%r", "%I:%M:%S %p", "hh':'mm':'ss tt"},
      {"%r", "", "hh':'mm':'ss tt"},  // POSIX's %r
      {"%R", "", "hh':'mm"},
      {"%H:%M:%S %Z", "", "hh':'mm':'ss"},  // the time zone and its blank go
      {"%Z %H:%M", "", "hh':'mm"},
      {"%H:%M:%S (%Z)", "", "hh':'mm':'ss"},
      {"%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", "", "yyyy\xE5\xB9\xB4mm\xE6\x9C\x88" "dd\xE6\x97\xA5"},
      {"%d de %B", "", "dd' de 'mmmm"},  // letters that would be fields are quoted
      {"it's %d", "", "'it''s 'dd"},
      {"%d%%%n%t", "", "dd%\n\t"},
      // Not what the letters write.
      {"%e/%m/%Y", "", std::nullopt},    // a blank before one-digit days
      {"%_d.%m", "", std::nullopt},
      {"%3d.%m", "", std::nullopt},
      {"%^a %d", "", std::nullopt},
      {"%d/%m/%Ey", "", std::nullopt},   // an era
      {"%j", "", std::nullopt},
      {"%l:%M %p", "", std::nullopt},
      {"%I:%M:%S", "", std::nullopt},    // 12 hours, no AM/PM
      {"%p %H:%M", "", std::nullopt},    // AM/PM beside 24 hours
      {"%M:%S", "", std::nullopt},       // minutes after no hour read as a month
      {"%H %m", "", std::nullopt},       // a month after an hour reads as minutes
      {"%r", "%r", std::nullopt},
      {"%x", "", std::nullopt},
      {"%d.%", "", std::nullopt},
      {"%-y", "", std::nullopt},
      {"", "", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(PatternFromStrftime(c.format, c.ampm), c.pattern) << c.format;
}

TEST(StrftimePattern, Separators) {
  EXPECT_EQ(StrftimeDateSeparator("%m/%d/%Y"), "/");
  EXPECT_EQ(StrftimeDateSeparator("%d. %m. %y"), ".");
  EXPECT_EQ(StrftimeDateSeparator("%Y-%m-%d"), "-");
  EXPECT_EQ(StrftimeDateSeparator("%Y\xEB\x85\x84 %m\xEC\x9B\x94 %d\xEC\x9D\xBC"), "");  // a word
  EXPECT_EQ(StrftimeDateSeparator("%e/%m"), "");
  EXPECT_EQ(StrftimeTimeSeparator("%T"), ":");
  EXPECT_EQ(StrftimeTimeSeparator("%H.%M.%S"), ".");
  EXPECT_EQ(StrftimeTimeSeparator("%r", "%p %I:%M:%S"), ":");
  EXPECT_EQ(StrftimeTimeSeparator("%H h %M"), "");
}

// For each locale at hand, each date and time format the letters can write
// reads as strftime writes it, with the locale's own names. The short date
// has four-digit years where the system's has them.
TEST(StrftimePattern, WritesWhatTheCLibraryWrites) {
  const std::vector<std::string> wanted = {"C",           "POSIX",       "en_US.UTF-8", "de_DE.UTF-8", "en_GB.UTF-8",
                                           "fr_FR.UTF-8", "fi_FI.UTF-8", "hu_HU.UTF-8", "ja_JP.UTF-8", "ko_KR.UTF-8",
                                           "bg_BG.UTF-8", "sv_SE.UTF-8", "pl_PL.UTF-8", "en_IN.UTF-8"};
  const std::vector<std::string> locales = test::AvailableCLocales(wanted);
  if (locales.size() < wanted.size())
    std::fprintf(stderr, "Checked %zu of %zu locales; the others are not installed here.\n", locales.size(), wanted.size());
  const DateTime times[] = {At(2024, 12, 21, 9, 5, 7), At(2005, 3, 1, 21, 5, 7), At(1998, 9, 6, 0, 30, 0),
                            At(2000, 1, 9, 12, 0, 59)};
  int written = 0;
  for (const auto& name : locales) {
    const CLocale c(name);
    ASSERT_TRUE(c.loc) << name;
    const DateNames names = c.Names();
    for (const auto& [format, ampm] : {std::pair(c.Info(D_FMT), std::string()), std::pair(c.Info(T_FMT), c.Info(T_FMT_AMPM))}) {
      const auto pattern = PatternFromStrftime(format, ampm);
      if (!pattern || format.find("%Z") != std::string::npos || ampm.find("%Z") != std::string::npos) continue;
      const std::string expanded = format == "%r" ? ampm : format;
      for (const DateTime& t : times) {
        EXPECT_EQ(FormatDatePattern(*pattern, t, names), c.Write(expanded, t)) << name << ": " << format;
        ++written;
      }
    }
  }
  EXPECT_GT(written, 0);
  const std::pair<const char*, const char*> shortDates[] = {
      {"en_US.UTF-8", "12/21/2024"}, {"de_DE.UTF-8", "21.12.2024"}, {"C", "12/21/24"}};
  for (const auto& [name, expected] : shortDates) {
    if (!test::HasCLocale(name)) continue;
    const CLocale c(name);
    const auto pattern = PatternFromStrftime(c.Info(D_FMT));
    ASSERT_TRUE(pattern) << name;
    EXPECT_EQ(FormatDatePattern(*pattern, times[0], c.Names()), expected) << name;
  }
}
