/*
 * Adds ready-made structures to the notebook: a category of letter tabs, or a month's calendar as
 * a new tab. The texts come from the index generators; the code here asks, stores them through the
 * session, the notebook transactions or the tab adder, and brings the result on screen.
 */
#include "tools/IndexCommands.h"

#include "base/Commands.h"
#include "base/Session.h"
#include "ports/Clock.h"
#include "ports/Ports.h"
#include "ports/Regional.h"
#include "settings/Texts.h"
#include "store/TabAdder.h"

namespace kelp {

IndexCommands::IndexCommands(Session& session, Dialogs& boxes, NotebookTransactions& notebook, Commands& commands,
                             const Language& texts, TabAdder& tabs, const Clock& clock,
                             const Regional& regional)
    : session_(session), boxes_(boxes), texts_(texts), tabs_(tabs), commands_(commands), clock_(clock), regional_(regional),
      notebook_(notebook) {
  commands.Register(CommandId::AddAlphabeticalIndex, this, &IndexCommands::AddAlphabeticalIndex);
  // The handlers hold this object's address, so it must outlive any run of these commands.
  commands.Register(CommandId::AddCalendarFirst, [this] { AddCalendar(CalendarLayout::DayRows); });
  commands.Register(CommandId::AddCalendarSecond, [this] { AddCalendar(CalendarLayout::WeekGrid); });
}

void IndexCommands::AddAlphabeticalIndex() {
  // Comes first: if saving throws, nothing has been added yet.
  session_.SaveNote();
  const IndexCategory index = AlphabeticalIndex();
  NameList categories = session_.CategoryList();
  categories.push_back(index.name);
  const auto notices = notebook_.AddCategory(categories, index.tabs);
  // Taken before the list is moved away below; with three categories before, the new one is index
  // 3.
  session_.SetCurrentCategory(static_cast<int>(categories.size()) - 1);
  session_.ShowCategories(std::move(categories));
  // The first letter is shown, an empty table.
  session_.SetLastUsedTab(0);
  session_.LoadTabs();
  session_.ReloadNote();
  for (const auto& notice : notices) boxes_.Info(notice);
}

void IndexCommands::AddCalendar(CalendarLayout layout) {
  const RegionalSettings regional = regional_.Settings();
  for (;;) {
    auto answer = boxes_.Prompt(texts_.Text(TextId::Dialogs_Calendar), texts_.Text(TextId::Dialogs_CalMes),
                                          MonthPromptText(clock_.Now(), regional.names));
    if (!answer) return;
    const MonthAnswer month = ReadMonthAnswer(*answer);
    // No "/" in the answer: the same question again.
    if (month.kind == MonthAnswer::Kind::AskAgain) continue;
    if (month.kind == MonthAnswer::Kind::DateError) {
      boxes_.Error(std::string(kDateEncodeError));
      return;
    }
    // A refused tab ends the command before any note text is touched.
    if (!tabs_.AddTab(CalendarTabName(month.month, regional.names))) return;
    // The lines must be in the note before the step below, which builds the table from them.
    session_.SetNoteText(AppendLines(session_.NoteText(), CalendarLines(layout, month.month, regional.names)));
    session_.MarkModified();
    // Asks for the name the tab really got, which may differ from the proposed one.
    if (CalendarTableStepFor(session_.CurrentTabName()) == CalendarTableStep::ToggleTableView) {
      commands_.Run(CommandId::ToggleTableView);
    } else {
      // A table tab already: the grid shows the new text.
      session_.Surface().NoteTextReplaced();
    }
    return;
  }
}

}  // namespace kelp
