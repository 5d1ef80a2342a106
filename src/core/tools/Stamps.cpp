/*
 * Runs a fixed or regional date pattern over one moment and its regional names to give a stamp's
 * text; the clock overload takes one reading and hands it to the other.
 */
#include "tools/Stamps.h"

#include "text/DatePattern.h"

namespace kelp {

std::string StampText(Stamp which, const DateTime& now, const RegionalSettings& regional) {
  const DateNames& names = regional.names;
  switch (which) {
    case Stamp::Date:
      return FormatDatePattern("ddd, d mmm yyyy ", now, names);
    case Stamp::CompactDate:
      return FormatDatePattern(regional.shortDatePattern, now, names) + " ";
    case Stamp::Time:
      return FormatDatePattern("hh:mm ", now, names);
    case Stamp::TimeAndDate:
      // Both halves use the same `now`, so they cannot fall on different days.
      return FormatDatePattern("hh:mm ", now, names) + FormatDatePattern(regional.shortDatePattern, now, names) + " ";
  }
  return {};
}

std::string StampText(Stamp which, const Clock& clock, const Regional& regional) {
  return StampText(which, clock.Now(), regional.Settings());
}

}  // namespace kelp
