#include "QtRegional.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <vector>

#include "text/PatternPieces.h"
#include "text/StrftimePattern.h"

namespace kelp::gui {

namespace {

// One piece of a Qt format: a field in our letters, literal text, or a
// field we leave out (time zone, milliseconds).
// Ours for a field, UTF-8 for literal text; a field's source is its Qt letter.
using Piece = PatternPiece;

// The case Qt gives the AM/PM text for an "A", "AP", "a" or "ap" field.
enum class AmPmCase { None, AsGiven, Upper, Lower };

struct ParsedFormat {
  std::vector<Piece> pieces;
  AmPmCase amPm = AmPmCase::None;
};

int RunLength(const QString& s, qsizetype i) {
  int n = 1;
  while (i + n < s.size() && s.at(i + n) == s.at(i)) ++n;
  return n;
}

// Reads a format the way QLocale writes one: a run longer than a field is
// read as the longest field and the rest as the next piece ("yyyyy" is yyyy
// and a literal y); unknown letters are text.
ParsedFormat Parse(const QString& f) {
  ParsedFormat out;
  auto literal = [&](const QString& text) {
    if (!out.pieces.empty() && out.pieces.back().kind == Piece::Literal) out.pieces.back().text += text.toStdString();
    else out.pieces.push_back({Piece::Literal, text.toStdString()});
  };
  auto field = [&](std::string ours, char qt) { out.pieces.push_back({Piece::Field, std::move(ours), qt}); };
  qsizetype i = 0;
  while (i < f.size()) {
    const QChar c = f.at(i);
    if (c == u'\'') {
      // '' is a quote; otherwise text up to the closing quote, where '' is
      // a quote again.
      if (i + 1 < f.size() && f.at(i + 1) == u'\'') {
        literal(QStringLiteral("'"));
        i += 2;
        continue;
      }
      QString text;
      ++i;
      while (i < f.size()) {
        if (f.at(i) == u'\'') {
          if (i + 1 < f.size() && f.at(i + 1) == u'\'') {
            text += u'\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        text += f.at(i++);
      }
      literal(text);
      continue;
    }
    const int run = RunLength(f, i);
    const char16_t u = c.unicode();
    switch (u) {
      case u'd': {
        const int n = std::min(run, 4);
        field(std::string(size_t(n), 'd'), 'd');
        i += n;
        continue;
      }
      case u'M': {
        const int n = std::min(run, 4);
        field(std::string(size_t(n), 'm'), 'M');
        i += n;
        continue;
      }
      case u'y':
        if (run >= 4) {
          field("yyyy", 'y');
          i += 4;
        } else if (run >= 2) {
          field("yy", 'y');
          i += 2;
        } else {
          literal(QStringLiteral("y"));
          i += 1;
        }
        continue;
      case u'h':
      case u'H':
      case u'm':
      case u's': {
        const int n = std::min(run, 2);
        const char ours = u == u'm' ? 'm' : u == u's' ? 's' : 'h';
        field(std::string(size_t(n), ours), char(u));
        i += n;
        continue;
      }
      case u'a':
      case u'A': {
        const bool two = i + 1 < f.size() && (f.at(i + 1) == u'p' || f.at(i + 1) == u'P');
        const QChar second = two ? f.at(i + 1) : c;
        const bool upper = c == u'A', secondUpper = second == u'P' || (!two && upper);
        out.amPm = upper == secondUpper ? (upper ? AmPmCase::Upper : AmPmCase::Lower) : AmPmCase::AsGiven;
        field("tt", 'a');
        i += two ? 2 : 1;
        continue;
      }
      case u't':
      case u'z':
        out.pieces.push_back({Piece::Dropped, {}});
        i += run;
        continue;
      default:
        literal(QString(c));
        ++i;
        continue;
    }
  }
  return out;
}

std::string Trimmed(const std::string& s) {
  return QString::fromStdString(s).trimmed().toStdString();
}

// The first literal text between two fields that `between` accepts.
template <class Accept>
std::string SeparatorIn(const std::vector<Piece>& pieces, Accept between) {
  for (size_t k = 1; k + 1 < pieces.size(); ++k) {
    const Piece& p = pieces[k];
    if (p.kind != Piece::Literal) continue;
    const Piece& before = pieces[k - 1];
    const Piece& after = pieces[k + 1];
    if (before.kind == Piece::Field && after.kind == Piece::Field && between(before, after)) return Trimmed(p.text);
  }
  return {};
}

std::string Utf8(const QString& s) { return s.toStdString(); }

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The C library's date and time formats and AM/PM texts of a locale.
struct CFormats {
  std::string date, time, ampm, am, pm;
};

std::optional<CFormats> ReadCFormats(const std::string& name) {
  constexpr int kMask = LC_TIME_MASK | LC_CTYPE_MASK;
  locale_t loc = newlocale(kMask, name.c_str(), locale_t(0));
  // As setlocale does for the environment: a locale that is not installed
  // is the C locale.
  if (!loc && name.empty()) loc = newlocale(kMask, "C", locale_t(0));
  if (!loc) return std::nullopt;
  CFormats f{nl_langinfo_l(D_FMT, loc), nl_langinfo_l(T_FMT, loc), nl_langinfo_l(T_FMT_AMPM, loc),
             nl_langinfo_l(AM_STR, loc), nl_langinfo_l(PM_STR, loc)};
  const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, loc), "UTF-8") == 0;
  freelocale(loc);
  // The window's texts are UTF-8: a locale of another character set gives
  // its formats only where they are ASCII.
  if (!utf8) {
    for (std::string* s : {&f.date, &f.time, &f.ampm, &f.am, &f.pm})
      if (!IsAscii(*s)) s->clear();
  }
  return f;
}

// The short date and long time of a C library locale over Qt's, each where
// the letters can write it.
void TakeCFormats(const CFormats& f, RegionalSettings& r) {
  if (auto date = f.date.empty() ? std::nullopt : PatternFromStrftime(f.date)) {
    r.shortDatePattern = *date;
    if (std::string sep = StrftimeDateSeparator(f.date); !sep.empty()) r.names.dateSeparator = sep;
  }
  if (auto time = f.time.empty() ? std::nullopt : PatternFromStrftime(f.time, f.ampm)) {
    r.longTimePattern = *time;
    if (std::string sep = StrftimeTimeSeparator(f.time, f.ampm); !sep.empty()) r.names.timeSeparator = sep;
    r.names.amText = f.am;
    r.names.pmText = f.pm;
  }
}

}  // namespace

std::string PatternFromQtFormat(const QString& format) {
  std::string out;
  for (const Piece& p : WithoutDropped(Parse(format).pieces)) out += p.kind == Piece::Field ? p.text : QuoteLiteral(p.text);
  return out;
}

RegionalSettings QtRegional::Settings() const {
  const QLocale locale = locale_ ? *locale_ : QLocale::system();
  RegionalSettings r;
  DateNames& n = r.names;
  for (int day = 1; day <= 7; ++day) {  // Qt counts Monday 1 .. Sunday 7
    n.shortDays[size_t(day % 7)] = Utf8(locale.standaloneDayName(day, QLocale::ShortFormat));
    n.longDays[size_t(day % 7)] = Utf8(locale.standaloneDayName(day, QLocale::LongFormat));
  }
  for (int month = 1; month <= 12; ++month) {
    n.shortMonths[size_t(month - 1)] = Utf8(locale.standaloneMonthName(month, QLocale::ShortFormat));
    n.longMonths[size_t(month - 1)] = Utf8(locale.standaloneMonthName(month, QLocale::LongFormat));
  }

  const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
  const QString longTime = locale.timeFormat(QLocale::LongFormat);
  r.shortDatePattern = PatternFromQtFormat(shortDate);
  r.longTimePattern = PatternFromQtFormat(longTime);
  if (r.shortDatePattern.empty()) r.shortDatePattern = "m/d/yyyy";
  if (r.longTimePattern.empty()) r.longTimePattern = "hh:mm:ss";

  n.dateSeparator = SeparatorIn(Parse(shortDate).pieces, [](const Piece&, const Piece&) { return true; });
  if (n.dateSeparator.empty()) n.dateSeparator = "/";
  n.timeSeparator = SeparatorIn(Parse(locale.timeFormat(QLocale::ShortFormat)).pieces,
                                [](const Piece& a, const Piece& b) { return a.text[0] == 'h' && b.source == 'm'; });
  const QString timeSeparator = QString::fromStdString(n.timeSeparator);
  if (timeSeparator.isEmpty() || std::any_of(timeSeparator.begin(), timeSeparator.end(), [](QChar c) { return c.isLetter(); }))
    n.timeSeparator = ":";

  // The AM/PM text in the case the long time writes it.
  QString am = locale.amText(), pm = locale.pmText();
  switch (Parse(longTime).amPm) {
    case AmPmCase::Upper:
      am = am.toUpper();
      pm = pm.toUpper();
      break;
    case AmPmCase::Lower:
      am = am.toLower();
      pm = pm.toLower();
      break;
    default:
      break;
  }
  n.amText = Utf8(am);
  n.pmText = Utf8(pm);
  if (cLocale_) {
    if (const auto c = ReadCFormats(*cLocale_)) TakeCFormats(*c, r);
  }
  return r;
}

DateTime QtClock::Now() const {
  const QDateTime now = QDateTime::currentDateTime();
  const QDate d = now.date();
  const QTime t = now.time();
  DateTime out;
  out.year = d.year();
  out.month = d.month();
  out.day = d.day();
  out.weekday = d.dayOfWeek() % 7;  // Qt: Monday 1 .. Sunday 7
  out.hour = t.hour();
  out.minute = t.minute();
  out.second = t.second();
  return out;
}

}  // namespace kelp::gui
