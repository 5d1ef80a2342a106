#pragma once
// The texts of the four stamp commands: the date, the time or both, each
// ending in one blank so that typing goes on straight after it.
//
// A command handler (DateButton1Click, DateButtoncompactClick,
// TimeButtonClick, TimeAndDateStamp1Click):
//   if the picture of an image note is shown: return;
//   std::string s = StampText(kind, clock, regional);
//   table view shown ? set the current cell's text to s
//                    : replace the editor's selection by s, caret after it;
//   set NoteModified.
#include <string>

#include "ports/Clock.h"
#include "ports/Regional.h"

namespace kelp {

enum class Stamp {
  Date,         // "ddd, d mmm yyyy ": Sat, 21 Dec 2024
  CompactDate,  // the short date, a blank: 21/12/2024
  Time,         // "hh:mm ": 09:05
  TimeAndDate,  // "hh:mm ", the short date, a blank: 09:05 21/12/2024
};

std::string StampText(Stamp which, const DateTime& now, const RegionalSettings& regional);
// The same at the clock's time of the moment.
std::string StampText(Stamp which, const Clock& clock, const Regional& regional);

}  // namespace kelp
