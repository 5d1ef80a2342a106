#pragma once
// The print commands: the shown note, chosen tabs of the shown category,
// and the printer set-up.
namespace kelp {

class EditorView;

class Clock;
class Commands;
class Language;
class PrintDialogs;
class Printer;
class Regional;
class Session;
struct DateTimeText;

class PrintCommands {
 public:
  PrintCommands(Session& session, EditorView& editor, Commands& commands, const Language& texts, Printer& printer, PrintDialogs& dialogs,
                const Clock& clock, const Regional& regional);

  void PrintNote();
  void PrintTabs();
  void PrinterSetup();

 private:
  DateTimeText Now() const;

  Session& session_;
  EditorView& editor_;
  const Language& texts_;
  Printer& printer_;
  PrintDialogs& dialogs_;
  const Clock& clock_;
  const Regional& regional_;
};

}  // namespace kelp
