#include "tools/StampCommands.h"

#include "base/Commands.h"
#include "base/Session.h"
#include "ports/Clock.h"
#include "ports/Ports.h"
#include "ports/Regional.h"

namespace kelp {

StampCommands::StampCommands(Session& session, Commands& commands, const Clock& clock, const Regional& regional)
    : session_(session), clock_(clock), regional_(regional) {
  commands.Register(CommandId::StampDate, [this] { Put(Stamp::Date); });
  commands.Register(CommandId::StampCompactDate, [this] { Put(Stamp::CompactDate); });
  commands.Register(CommandId::StampTime, [this] { Put(Stamp::Time); });
  commands.Register(CommandId::StampTimeAndDate, [this] { Put(Stamp::TimeAndDate); });
}

void StampCommands::Put(Stamp which) {
  // Nothing while a picture covers the note, or in place of a note that
  // could not be read.
  if (session_.PictureShown() || session_.NoteUnreadable()) return;
  const std::string text = StampText(which, clock_, regional_);
  // Lock Text does not stop a stamp.
  session_.Surface().Insert(text);
  session_.MarkModified();
}

}  // namespace kelp
