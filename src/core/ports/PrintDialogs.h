#pragma once
// What the print commands ask of the user: the printer set-up, the header
// of "&Print current Tab...", and the dialog that picks the tabs of
// "P&rint Tabs..." (TSelectTabsForPrint). The dialogs decide nothing: the
// selection dialog forwards OK to a controller in the core.
#include <optional>
#include <string>
#include <vector>

namespace kelp {

// The core side of the tab selection dialog.
class PrintTabsController {
 public:
  virtual ~PrintTabsController() = default;
  // OK was pressed with the header text (Edit1) and the rows selected in the
  // list (ListBox1, any order). The dialog stays open while this runs; true
  // closes it, false keeps it open.
  virtual bool OnOkPressed(const std::string& header, const std::vector<int>& selected) = 0;
};

// The language texts of the selection dialog.
struct PrintTabsTexts {
  std::string title;        // Dialogs/PrTabs
  std::string headerLabel;  // Dialogs/HeaderText, Label1
  std::string listLabel;    // Dialogs/SelTabsForPr, Label2
  std::string selectAll;    // Dialogs/SelectAll, Button3
  std::string deselectAll;  // Dialogs/DeselectAll, Button4
};

class PrintDialogs {
 public:
  virtual ~PrintDialogs() = default;

  // "Printer Set&up...": the user picks the printer (or a PDF file) and its
  // settings, which the following printouts use. Cancel keeps the old ones.
  virtual void PrinterSetup() = 0;

  // The header prompt: OK with the text (at most 255 characters, one line),
  // or nullopt on Cancel.
  virtual std::optional<std::string> AskHeader(const std::string& title, const std::string& label,
                                               const std::string& proposal) = 0;

  // Shows the selection dialog modally with `header` in its edit, `tabs` in
  // its list (several selectable, none selected) and Select All / Deselect
  // All, which act on the list alone. Returns once it has closed: through OK
  // when the controller agrees, or through Cancel.
  virtual void ShowPrintTabs(const PrintTabsTexts& texts, const std::string& header,
                             const std::vector<std::string>& tabs, PrintTabsController& controller) = 0;

  // An information box with OK, over the selection dialog while it is shown.
  virtual void Info(const std::string& message) = 0;
};

}  // namespace kelp
