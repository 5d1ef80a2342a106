#pragma once
// The local date and time, for the stamps, the calendar prompt and print
// headers. The window answers from the system clock in the user's time zone;
// tests set it.
#include "text/DatePattern.h"

namespace kelp {

class Clock {
 public:
  virtual ~Clock() = default;
  // Now, local time: year 1 .. 9999, month 1 .. 12, day 1 .. 31, weekday
  // 0 Sunday .. 6 Saturday, hour 0 .. 23, minute and second 0 .. 59.
  virtual DateTime Now() const = 0;
};

}  // namespace kelp
