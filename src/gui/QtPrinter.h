#pragma once
// Printing on Qt: the Printer port on a QPrinter (a printer, or a PDF file
// once an output file name is set), and the print commands' dialogs: the
// printer set-up (QPrintDialog, which offers "Print to File (PDF)"), the
// header prompt and the tab selection dialog (TSelectTabsForPrint).
#include <QColor>
#include <QDialog>
#include <QFont>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <functional>
#include <memory>
#include <optional>

#include "ports/PrintDialogs.h"
#include "ports/Printer.h"

class QFontMetrics;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kelp::gui {

struct PrintFont {
  QFont font;
  QColor colour = Qt::black;
};

// The font and text colour a widget shows its text in (the note editor's).
PrintFont FontOf(const QWidget& widget);

class QtPrinter : public Printer {
 public:
  // font: asked at the start of every job. report: tells the user why a job
  // failed; a message box over `parent` when not given.
  explicit QtPrinter(std::function<PrintFont()> font, QWidget* parent = nullptr,
                     std::function<void(const QString&)> report = {});
  ~QtPrinter() override;

  // The printer the jobs go to, kept for the whole run: the set-up changes it.
  // Made at its first use: asking the print system for its printers costs
  // the start-up several milliseconds.
  QPrinter& device() const;
  // Where no printer is installed and none was chosen, a job first asks
  // this (the printer set-up) for one; false cancels the job unreported.
  void SetDestinationChooser(std::function<bool()> choose) { chooseDestination_ = std::move(choose); }
  // The job was cancelled at the set-up rather than failed.
  bool Cancelled() const { return cancelled_; }

  void BeginDoc(const std::string& title) override;
  void NewPage() override;
  void DrawText(int x, int y, std::string_view bytes) override;
  void EndDoc() override;
  bool Aborted() const override;
  int PageWidth() const override;
  int PageHeight() const override;
  int LineHeight() const override;
  int AverageCharWidth() const override;
  int TextWidth(std::string_view bytes) const override;

 private:
  void Fail();

  mutable std::unique_ptr<QPrinter> printer_;
  QPainter painter_;
  std::unique_ptr<QFontMetrics> metrics_;  // of the job's font on the printer
  std::function<PrintFont()> font_;
  QPointer<QWidget> parent_;
  std::function<void(const QString&)> report_;
  std::function<bool()> chooseDestination_;
  bool failed_ = false;
  bool cancelled_ = false;
};

// TSelectTabsForPrint. Select All and Deselect All act on the list; OK asks
// the core's controller, which decides whether the dialog closes.
class PrintTabsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit PrintTabsDialog(QWidget* parent);
  void run(const PrintTabsTexts& texts, const QString& header, const QStringList& tabs,
           PrintTabsController& controller);
  QLineEdit* header() const { return edit_; }
  QListWidget* list() const { return list_; }

 private:
  QLabel* headerLabel_;
  QLineEdit* edit_;
  QLabel* listLabel_;
  QListWidget* list_;
  QPushButton* selectAll_;
  QPushButton* deselectAll_;
  PrintTabsController* controller_ = nullptr;
};

class QtPrintDialogs : public PrintDialogs {
 public:
  QtPrintDialogs(QWidget* parent, QtPrinter& printer) : parent_(parent), printer_(printer) {}

  void PrinterSetup() override;
  // The set-up; true when the user confirmed it.
  bool RunPrinterSetup();
  std::optional<std::string> AskHeader(const std::string& title, const std::string& label,
                                       const std::string& proposal) override;
  void ShowPrintTabs(const PrintTabsTexts& texts, const std::string& header, const std::vector<std::string>& tabs,
                     PrintTabsController& controller) override;
  void Info(const std::string& message) override;

  // The selection dialog, made at its first use and kept (for tests).
  PrintTabsDialog* Selection();

 private:
  QWidget* parent_;
  QtPrinter& printer_;
  QPointer<PrintTabsDialog> selection_;
};

}  // namespace kelp::gui
