#pragma once
// The print commands of the File menu: "&Print current Tab..." prints the
// shown note under a header the user may edit, "P&rint Tabs..." prints
// chosen tabs of the shown category from their files in one job, and
// "Printer Set&up..." is PrintDialogs::PrinterSetup alone.
//
// Every printout is laid out by PageLayout in the note editor's font (the
// Printer port's job font), Print Tabs included.
#include <string>
#include <vector>

namespace kelp {

class EditorView;
class Language;
class Notebook;
class PrintDialogs;
class Printer;

// "Now" as the user's regional settings write it.
struct DateTimeText {
  std::string shortDate;  // the locale's short date
  std::string longTime;   // the locale's long time
  bool midnight = false;  // the time is exactly 00:00:00
};

struct PrintPorts {
  Printer& printer;
  PrintDialogs& dialogs;
  const Language& texts;
};

// The short date, a blank and the long time; the date alone at midnight.
std::string DateTimeStamp(const DateTimeText& now);
// A header proposal: name + "  [" + DateTimeStamp + "]".
std::string HeaderProposal(const std::string& name, const DateTimeText& now);
// "-----" + header + "-----".
std::string HeaderLine(const std::string& header);
// "====" + tab name + "====".
std::string TabTitleLine(const std::string& tabName);

// "&Print current Tab...": asks for the header (proposed from the shown
// tab's name), then prints it, unless cleared, and the shown note's editor
// lines: the display lines with wrapping on, unsaved typing included.
// Returns false when the prompt was cancelled and nothing was printed.
bool PrintCurrentTab(PrintPorts ports, const std::string& tabName, const EditorView& editor,
                     const DateTimeText& now);

// "P&rint Tabs...": shows the selection dialog for the tabs of `category`
// (tabs: its tab names, in order; categoryEntry: its entry in the category
// list as stored, tab-width suffix and all) and prints the chosen ones on
// OK. Prints what the note files hold: the shown note is not saved first.
// Returns whether anything was printed. A note file that cannot be read
// stops the command before the job starts: the dialog closes and the
// FileError is thrown once it has.
bool PrintTabs(PrintPorts ports, Notebook& notebook, int category, const std::string& categoryEntry,
               const std::vector<std::string>& tabs, const DateTimeText& now);

// PrintSelectedTabs: one job holding the header line (unless `header` is
// empty), then for each selected tab, in tab order whatever the order of
// `selected`, its title line and the lines of its note file, if it has one.
// Every note is read before the job starts: a FileError leaves nothing
// printed. Indices outside `tabs` are ignored.
void PrintSelectedTabs(Printer& printer, Notebook& notebook, int category, const std::vector<std::string>& tabs,
                       const std::string& header, std::vector<int> selected);

}  // namespace kelp
