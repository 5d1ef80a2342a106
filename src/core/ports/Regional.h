#pragma once
// The user's regional settings, as far as the core uses them: the names and
// separators that date patterns write (DateNames, in text/DatePattern.h) and
// the locale's own short date and long time patterns.
#include <string>

#include "text/DatePattern.h"

namespace kelp {

struct RegionalSettings {
  // Day names [0] Sunday .. [6] Saturday, month names [0] January .. [11]
  // December, the date and time separators, AM and PM.
  DateNames names;
  // Both in the letters of FormatDatePattern, never empty: "/" and ":" stand
  // for the separators above; literal text the letters would read as fields
  // goes between single quotes. For example "m/d/yyyy", "dd.mm.yy",
  // "d.mm.yy 'r'.".
  std::string shortDatePattern = "m/d/yyyy";
  // With seconds, as the locale writes them: "hh:mm:ss", "h:mm:ss tt".
  std::string longTimePattern = "hh:mm:ss";
};

class Regional {
 public:
  virtual ~Regional() = default;
  // Read at each use, so a command follows the settings of the moment.
  virtual RegionalSettings Settings() const = 0;
};

}  // namespace kelp
