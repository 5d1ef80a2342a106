/*
 * Prints the shown note or a selection of tabs as plain text. Both ways ask for a header first,
 * then open a PrintJob and feed lines to a PageLayout until the text ends or the printer aborts.
 * For a selection, the dialog calls back into SelectionPrinter, which prints while the dialog is
 * still open and keeps a read failure for PrintTabs to throw again afterwards.
 */
#include "files/Printing.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "base/FileSystem.h"
#include "base/Notebook.h"
#include "files/PageLayout.h"
#include "ports/Ports.h"
#include "ports/PrintDialogs.h"
#include "ports/Printer.h"
#include "settings/Texts.h"
#include "text/Lines.h"

namespace kelp {

namespace {

// The job is ended on every way out, an exception's too.
class PrintJob {
 public:
  PrintJob(Printer& printer, const std::string& title) : printer_(printer) { printer_.BeginDoc(title); }
  ~PrintJob() { printer_.EndDoc(); }
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

 private:
  Printer& printer_;
};

// Lives on the stack of PrintTabs for as long as the dialog runs, which is why it may hold the
// notebook and the tab list by reference.
class SelectionPrinter : public PrintTabsController {
 public:
  SelectionPrinter(PrintPorts ports, Notebook& notebook, int category, const std::vector<std::string>& tabs)
      : ports_(ports), notebook_(notebook), category_(category), tabs_(tabs) {}

  bool OnOkPressed(const std::string& header, const std::vector<int>& selected) override {
    // With no tab chosen, the user gets a message and no job is begun.
    if (selected.empty()) {
      ports_.dialogs.Info(ports_.texts.Text(TextId::Dialogs_PrErrorMes));
      return false;
    }
    // The dialog's event loop is no place for an exception: it waits for
    // the dialog to close.
    try {
      PrintSelectedTabs(ports_.printer, notebook_, category_, tabs_, header, selected);
      printed = true;
    } catch (const FileError&) {
      // Kept with its type, so the caller of PrintTabs receives the same FileError; printed stays
      // false.
      failure = std::current_exception();
    }
    return true;
  }

  bool printed = false;
  std::exception_ptr failure;

 private:
  PrintPorts ports_;
  Notebook& notebook_;
  int category_;
  const std::vector<std::string>& tabs_;
};

}  // namespace

// At exactly midnight the time is left out and the date stands alone.
std::string DateTimeStamp(const DateTimeText& now) {
  return now.midnight ? now.shortDate : now.shortDate + " " + now.longTime;
}

std::string HeaderProposal(const std::string& name, const DateTimeText& now) {
  return name + "  [" + DateTimeStamp(now) + "]";
}

std::string HeaderLine(const std::string& header) { return "-----" + header + "-----"; }

std::string TabTitleLine(const std::string& tabName) { return "====" + tabName + "===="; }

bool PrintCurrentTab(PrintPorts ports, const std::string& tabName, const EditorView& editor,
                     const DateTimeText& now) {
  const auto header = ports.dialogs.AskHeader(ports.texts.Text(TextId::Dialogs_PrintTab),
                                              ports.texts.Text(TextId::Dialogs_TabLabel),
                                              HeaderProposal(tabName, now));
  // Cancel ends here, before a job exists. An empty header is a valid answer: the note is printed
  // without a header line.
  if (!header) return false;
  // The job must be declared before the page: PageLayout expects a begun job, and the job's
  // destructor then runs last.
  PrintJob job(ports.printer, tabName);
  PageLayout page(ports.printer);
  if (!header->empty()) page.PrintLine(HeaderLine(*header));
  const int count = editor.DisplayLineCount();
  for (int i = 0; i < count && !page.Stopped(); ++i) page.PrintLine(editor.DisplayLine(i, -1));
  return true;
}

bool PrintTabs(PrintPorts ports, Notebook& notebook, int category, const std::string& categoryEntry,
               const std::vector<std::string>& tabs, const DateTimeText& now) {
  const Language& t = ports.texts;
  const PrintTabsTexts texts{t.Text(TextId::Dialogs_PrTabs), t.Text(TextId::Dialogs_HeaderText),
                             t.Text(TextId::Dialogs_SelTabsForPr), t.Text(TextId::Dialogs_SelectAll),
                             t.Text(TextId::Dialogs_DeselectAll)};
  SelectionPrinter controller(ports, notebook, category, tabs);
  ports.dialogs.ShowPrintTabs(texts, HeaderProposal(categoryEntry, now), tabs, controller);
  // The dialog has closed by now, so the exception can travel on to the command's caller.
  if (controller.failure) std::rethrow_exception(controller.failure);
  return controller.printed;
}

void PrintSelectedTabs(Printer& printer, Notebook& notebook, int category, const std::vector<std::string>& tabs,
                       const std::string& header, std::vector<int> selected) {
  // Tab order, not the order of the clicks.
  std::sort(selected.begin(), selected.end());
  // unique removes only neighbouring duplicates, so it depends on the sort above. With five tabs,
  // a selection of 3, 1, 3, 9 becomes 1, 3 once the next line has dropped the index out of range.
  selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
  std::erase_if(selected, [&](int i) { return i < 0 || i >= static_cast<int>(tabs.size()); });

  std::vector<std::optional<std::string>> notes;
  notes.reserve(selected.size());
  // Every note is read before the job begins, so a failed read leaves nothing half printed.
  for (int i : selected) notes.push_back(notebook.ReadNote(Notebook::NoteName(category, i)));

  PrintJob job(printer, header.empty() ? std::string("Kelpmark") : header);
  PageLayout page(printer);
  if (!header.empty()) page.PrintLine(HeaderLine(header));
  for (size_t k = 0; k < selected.size() && !page.Stopped(); ++k) {
    page.PrintLine(TabTitleLine(tabs[static_cast<size_t>(selected[k])]));
    // A note without text to read still gets its title line.
    if (!notes[k]) continue;
    // A note as read has CR LF between its lines; the last break starts none.
    std::string_view rest = *notes[k];
    while (!rest.empty() && !page.Stopped()) {
      const size_t end = rest.find(kCrLf);
      // Without a further break, end is npos and substr takes all that is left. "a", CR LF, "b",
      // CR LF prints two lines, because the rest is empty after the second break; an empty line
      // between two breaks is printed as one.
      page.PrintLine(rest.substr(0, end));
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + kCrLf.size());
    }
  }
}

}  // namespace kelp
