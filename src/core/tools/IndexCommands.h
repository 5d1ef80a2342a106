#pragma once
// The index generators: a category of letter tabs like a phone book, and a
// month's calendar as a new table tab.
#include "store/NotebookTransactions.h"
#include "tools/IndexGenerators.h"

namespace kelp {

class Dialogs;

class Clock;
class Commands;
class Language;
class Regional;
class Session;
class TabAdder;

class IndexCommands {
 public:
  IndexCommands(Session& session, Dialogs& boxes, NotebookTransactions& notebook, Commands& commands, const Language& texts, TabAdder& tabs,
                const Clock& clock, const Regional& regional);

  void AddAlphabeticalIndex();
  void AddCalendar(CalendarLayout layout);

 private:
  Session& session_;
  Dialogs& boxes_;
  const Language& texts_;
  TabAdder& tabs_;
  Commands& commands_;
  const Clock& clock_;
  const Regional& regional_;
  NotebookTransactions& notebook_;
};

}  // namespace kelp
