#pragma once
// The regional settings and the clock, from Qt.
#include <QLocale>
#include <QString>
#include <optional>
#include <string>

#include "ports/Clock.h"
#include "ports/Regional.h"

namespace kelp::gui {

// A Qt date or time format (QLocale's letters: M month, m minute, H and h
// hours, AP) in the letters of FormatDatePattern, so that it writes what Qt
// writes: literal text is quoted where our letters would read it as a field,
// the time zone ("t") is left out with the brackets, blanks and commas around
// it, milliseconds too.
std::string PatternFromQtFormat(const QString& format);

// Names, separators and patterns of a locale: the system's unless one is
// given. Day and month names are the stand-alone forms, as a list of names
// shows them. The date separator is the first one between two fields of the
// short date, the time separator the one between the hours and the minutes
// of the short time; blanks around them are dropped, and a time separator
// that is a word (as in "HH 'h' mm") gives ":". Digits are ASCII whatever
// the locale's own digits.
//
// The system's settings take the short date and the long time from the C
// library's locale (LC_TIME of the environment, as `date +%x` and `date +%X`
// write them; the C locale when the one named is not installed), with the
// separators and AM/PM texts they hold; Qt's tables write two-digit years
// where the system writes four. A format the pattern letters cannot write
// leaves Qt's.
class QtRegional : public Regional {
 public:
  QtRegional() : cLocale_(std::string()) {}
  // A Qt locale's own settings alone.
  explicit QtRegional(const QLocale& locale) : locale_(locale) {}
  // A Qt locale's, with the formats of a C library locale named as
  // setlocale names it ("de_DE.UTF-8"); Qt's when it is not installed.
  QtRegional(const QLocale& locale, std::string cLocale) : locale_(locale), cLocale_(std::move(cLocale)) {}
  RegionalSettings Settings() const override;

 private:
  std::optional<QLocale> locale_;
  std::optional<std::string> cLocale_;  // empty: the environment's
};

class QtClock : public Clock {
 public:
  DateTime Now() const override;
};

}  // namespace kelp::gui
