#pragma once
// The date and time stamps: put into the note where the user writes, at
// the caret of the text view, or as the whole text of the current cell.
#include "tools/Stamps.h"

namespace kelp {

class Clock;
class Commands;
class Regional;
class Session;

class StampCommands {
 public:
  StampCommands(Session& session, Commands& commands, const Clock& clock, const Regional& regional);

  void Put(Stamp which);

 private:
  Session& session_;
  const Clock& clock_;
  const Regional& regional_;
};

}  // namespace kelp
