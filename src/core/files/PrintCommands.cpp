/*
 * Ties three menu commands to the printing functions, handing them the session's current tab or
 * category and the time as regional settings write it. The shown note is printed from the editor's
 * lines, while chosen tabs are printed from the notebook's files. The objects passed in are kept
 * by reference and must outlive this one.
 */
#include "files/PrintCommands.h"

#include "base/Commands.h"
#include "base/Session.h"
#include "files/Printing.h"
#include "ports/Clock.h"
#include "ports/PrintDialogs.h"
#include "ports/Printer.h"
#include "ports/Regional.h"
#include "text/DatePattern.h"

namespace kelp {

PrintCommands::PrintCommands(Session& session, EditorView& editor, Commands& commands, const Language& texts, Printer& printer,
                             PrintDialogs& dialogs, const Clock& clock, const Regional& regional)
    : session_(session), editor_(editor), texts_(texts), printer_(printer), dialogs_(dialogs), clock_(clock), regional_(regional) {
  commands.Register(CommandId::PrintNote, this, &PrintCommands::PrintNote);
  commands.Register(CommandId::PrintTabs, this, &PrintCommands::PrintTabs);
  commands.Register(CommandId::PrinterSetup, this, &PrintCommands::PrinterSetup);
}

DateTimeText PrintCommands::Now() const {
  // Read once, so the date, the time and the midnight flag all describe the same moment.
  const DateTime now = clock_.Now();
  const RegionalSettings r = regional_.Settings();
  return {FormatDatePattern(r.shortDatePattern, now, r.names), FormatDatePattern(r.longTimePattern, now, r.names),
          now.hour == 0 && now.minute == 0 && now.second == 0};
}

void PrintCommands::PrintNote() {
  if (!session_.HasShownTab()) return;
  // The editor's lines are what is printed: a table's text joins it first.
  session_.ReleaseHeldText();
  PrintCurrentTab({printer_, dialogs_, texts_}, session_.CurrentTabName(), editor_, Now());
}

void PrintCommands::PrintTabs() {
  const auto& st = session_.State();
  const auto& categories = session_.CategoryList();
  // The index is checked before it is used on the list below; with no valid category the command
  // does nothing.
  if (st.CurrentCategory < 0 || st.CurrentCategory >= static_cast<int>(categories.size())) return;
  // Qualified because the plain name would find this member function instead of the free one.
  kelp::PrintTabs({printer_, dialogs_, texts_}, session_.Files(), st.CurrentCategory,
                  categories[static_cast<size_t>(st.CurrentCategory)], session_.TabList(), Now());
}

void PrintCommands::PrinterSetup() { dialogs_.PrinterSetup(); }

}  // namespace kelp
