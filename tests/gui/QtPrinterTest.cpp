// Printouts through the real printer port, written as PDF files and read
// back with pdftotext, and the dialogs of the print commands.
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

#include "GuiFixture.h"
#include "QtPrinter.h"
#include "base/FileSystem.h"
#include "base/Notebook.h"
#include "files/Printing.h"

using namespace kelp;
using namespace kelp::gui;

namespace {

// Prints notes through QtPrinter into PDF files, reads them back as text, and drives the print
// dialogs. PdfJob owns a temporary notebook, a printer aimed at out.pdf and the list of reported
// errors; its Print writes the notes and runs the core's PrintSelectedTabs, after which PdfPages
// and LinesOf cut the output into pages and lines to compare. The dialog tests register a callback
// before they open a dialog, and Controller stands in for the core by recording each press of OK.
PrintFont TestFont() { return {QFont("DejaVu Sans", 10), Qt::black}; }

// The printout's text, page by page.
QStringList PdfPages(const QString& pdf) {
  QProcess p;
  p.start("pdftotext", {"-raw", pdf, "-"});  // in the order drawn
  // If pdftotext does not start or is not done within 60000 ms the result is an empty list, which
  // fails the page counts the callers check.
  if (!p.waitForFinished(60000)) return {};
  // pdftotext closes each page with a form feed, so two pages split into three pieces, the last
  // one empty.
  QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();  // after the last page's end
  return pages;
}

// Empty lines are dropped, so an index into the result counts printed lines only and vertical gaps
// do not shift it.
QStringList LinesOf(const QString& page) { return page.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

// A notebook folder whose category 0 has the given notes, printed as
// PrintSelectedTabs prints them, into out.pdf.
struct PdfJob {
  // The order of the members matters: notebook is built on fs, and the printer's callback appends
  // to errors. Members are destroyed in reverse, so fs and errors outlive their users and the
  // folder goes last.
  QTemporaryDir dir;
  PosixFileSystem fs;
  Notebook notebook{fs};
  QStringList errors;
  QtPrinter printer{TestFont, nullptr, [this](const QString& m) { errors << m; }};

  PdfJob() {
    notebook.SetFolder(dir.path().toStdString());
    printer.device().setOutputFormat(QPrinter::PdfFormat);
    printer.device().setOutputFileName(dir.filePath("out.pdf"));
  }
  // Note i goes into category 0 under the tab name "tab" plus i, and all indexes are passed as
  // selected. The notes have to be written first, since PrintSelectedTabs is given the notebook
  // and not their texts.
  void Print(const std::string& header, const std::vector<std::string>& notes) {
    std::vector<std::string> tabs;
    std::vector<int> all;
    for (size_t i = 0; i < notes.size(); ++i) {
      tabs.push_back("tab" + std::to_string(i));
      all.push_back(int(i));
      notebook.WriteNote(Notebook::NoteName(0, int(i)), notes[i]);
    }
    PrintSelectedTabs(printer, notebook, 0, tabs, header, all);
  }
  QString Pdf() const { return dir.filePath("out.pdf"); }
};

// Keeps each press in order and answers false for an empty selection, which leaves the dialog
// open; with at least one tab selected it answers true and the dialog closes.
struct Controller : PrintTabsController {
  std::vector<std::pair<std::string, std::vector<int>>> presses;
  bool OnOkPressed(const std::string& header, const std::vector<int>& selected) override {
    presses.emplace_back(header, selected);
    return !selected.empty();
  }
};

const PrintTabsTexts kTexts{"Print Tabs", "Header of the text", "Select Tabs for Print (Shift+Click , Ctrl+Click)",
                            "Select All", "Deselect All"};

QPushButton* Button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(name); }

}  // namespace

class QtPrinterTest : public QObject {
  Q_OBJECT

  bool havePdfToText_ = false;

 private slots:
  void initTestCase() { havePdfToText_ = !QStandardPaths::findExecutable("pdftotext").isEmpty(); }

  void aLongNoteGoesOnToASecondPageUnderItsHeader() {
    if (!havePdfToText_) QSKIP("pdftotext is not installed (poppler-utils)");
    std::string note;
    // 120 lines at 10 points are more than one page holds, which forces the page break the test is
    // about.
    for (int i = 1; i <= 120; ++i) note += "line " + std::to_string(i) + "\r\n";
    const std::string wide(300, 'x');  // far wider than the page
    note += wide;
    PdfJob job;
    job.Print("Head", {note});
    QVERIFY2(job.errors.isEmpty(), qPrintable(job.errors.join("; ")));

    const QStringList pages = PdfPages(job.Pdf());
    QVERIFY2(pages.size() >= 2, qPrintable(QString::number(pages.size())));
    const QStringList first = LinesOf(pages.first());
    QCOMPARE(first.value(0), QString("-----Head-----"));
    QCOMPARE(first.value(1), QString("====tab0===="));
    QCOMPARE(first.value(2), QString("line 1"));
    QVERIFY(LinesOf(pages.last()).contains("line 120"));
    QVERIFY(!first.contains("line 120"));
    // The wide line goes on over several printed lines, every character kept.
    QStringList xs;
    // No header, tab title or numbered line begins with x, so this gathers just the pieces of the
    // wide line, over all pages. Joined without a separator they must give back the 300 letters.
    for (const QString& page : pages)
      for (const QString& l : LinesOf(page))
        if (l.startsWith('x')) xs << l;
    QVERIFY2(xs.size() > 1, qPrintable(xs.join("|")));
    QCOMPARE(xs.join(QString()), QString::fromStdString(wide));
  }

  void aShortPrintoutIsOnePageWithItsCharactersAsTyped() {
    if (!havePdfToText_) QSKIP("pdftotext is not installed (poppler-utils)");
    PdfJob job;
    // The literal is split before the e because a hex escape takes in every hex digit that
    // follows, and e is one. An empty header prints no header line, so the tab title comes first.
    job.Print("", {"Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC 5"});
    QVERIFY(job.errors.isEmpty());
    const QStringList pages = PdfPages(job.Pdf());
    QCOMPARE(pages.size(), 1);
    QCOMPARE(LinesOf(pages[0]), (QStringList{"====tab0====", QString::fromUtf8("Grüße € 5")}));
  }

  // What the PDF gives back for typed text: the same words, so a search or a
  // copy finds them. A letter and its mark may come back as the one letter
  // that has both, the same text to a search: compared composed.
  void printedTextReadsBackAsTyped_data() {
    QTest::addColumn<QString>("typed");
    // Ligatures: "fi", "ff", "ffi", "fl", "ffl" were drawn as one glyph each,
    // which reads back as U+FB01 etc. or as nothing.
    QTest::newRow("ffi ff fi") << "the office staff find the file";
    QTest::newRow("fl ffl") << "fl ffl flow baffle waffle";
    QTest::newRow("f before letters") << "fj ft fb fh fk ff. affix";
    QTest::newRow("st ct Th") << "st ct Th sp first castle";
    QTest::newRow("precomposed marks") << QString::fromUtf8("café naïve Ångström");
    QTest::newRow("combining marks") << QString::fromUtf8("cafe\u0301 A\u030Angstro\u0308m");
    // A tab is a gap on paper, read as a blank: the words stay apart.
    QTest::newRow("tab") << "office\tfile";
  }

  void printedTextReadsBackAsTyped() {
    if (!havePdfToText_) QSKIP("pdftotext is not installed (poppler-utils)");
    QFETCH(QString, typed);
    PdfJob job;
    job.Print("", {typed.toStdString()});
    QVERIFY(job.errors.isEmpty());
    const QStringList pages = PdfPages(job.Pdf());
    QCOMPARE(pages.size(), 1);
    const auto composed = QString::NormalizationForm_C;
    QCOMPARE(LinesOf(pages[0]).mid(1).join('|').normalized(composed),
             QString(typed).replace('\t', ' ').normalized(composed));
  }

  // Ligatures go, the rest of the printed look stays: pairs are still kerned.
  void printedTextIsKerned() {
    PdfJob job;
    job.printer.BeginDoc("kerning");
    const int pair = job.printer.TextWidth("AV"), apart = job.printer.TextWidth("A") + job.printer.TextWidth("V");
    job.printer.EndDoc();
    QVERIFY2(pair < apart, qPrintable(QString("%1 %2").arg(pair).arg(apart)));
  }

  void aPdfThatCannotBeWrittenIsReportedAndTheJobEnds() {
    PdfJob job;
    // The folder in this path is never created, so the file cannot be opened for writing.
    const QString target = job.dir.filePath("no such folder/out.pdf");
    job.printer.device().setOutputFileName(target);
    job.Print("Head", {"text"});
    QCOMPARE(job.errors, QStringList{"Cannot create file " + target});
    QVERIFY(job.printer.Aborted());
    QVERIFY(!QFile::exists(target));
    // The next job starts afresh.
    job.printer.device().setOutputFileName(job.Pdf());
    job.Print("Head", {"text"});
    // The count is still 1 from the failed job: the second job added no error, and the aborted
    // state was cleared.
    QCOMPARE(job.errors.size(), 1);
    QVERIFY(!job.printer.Aborted());
    QVERIFY(QFile::exists(job.Pdf()));
  }

  void withNowhereToPrintTheSetUpIsAskedFirst() {
    PdfJob job;
    // No printer and no file: what Qt gives where no printer is installed.
    job.printer.device().setOutputFileName(QString());
    job.printer.device().setOutputFormat(QPrinter::PdfFormat);
    int asked = 0;
    // Returning false stands for the user's cancel, which has to end the job as cancelled without
    // an error.
    job.printer.SetDestinationChooser([&] {
      ++asked;
      return false;
    });
    job.Print("Head", {"text"});
    QCOMPARE(asked, 1);
    QVERIFY(job.printer.Cancelled());
    QVERIFY(job.errors.isEmpty());  // a cancel is no failure

    job.printer.SetDestinationChooser([&] {
      ++asked;
      // The chooser sets the target on the job's own device before it returns true, and the file
      // name stays there. So asked goes from 1 to 2 for the next job and remains 2 for the one
      // after.
      job.printer.device().setOutputFileName(job.Pdf());
      return true;
    });
    job.Print("Head", {"text"});
    job.Print("Head", {"text"});  // the choice stays
    QCOMPARE(asked, 2);
    QVERIFY(!job.printer.Aborted());
    QVERIFY(job.errors.isEmpty());
    QVERIFY(QFile::exists(job.Pdf()));
  }

  void theSelectionDialogSelectsAndAsksTheCoreOnOk() {
    QWidget parent;
    QtPrinter printer(TestFont);
    QtPrintDialogs dialogs(&parent, printer);
    Controller core;
    test::WhenModalOpens([&](QWidget* modal) {
      PrintTabsDialog* dlg = dialogs.Selection();
      // The modal window must be the very dialog that Selection returns, as the rest of the
      // callback works through that pointer.
      QCOMPARE(modal, dlg);
      QCOMPARE(dlg->windowTitle(), QString("Print Tabs"));
      QCOMPARE(dlg->findChild<QLabel*>("Label1")->text(), QString("Header of the text"));
      QCOMPARE(dlg->findChild<QLabel*>("Label2")->text(), QString("Select Tabs for Print (Shift+Click , Ctrl+Click)"));
      for (auto* label : dlg->findChildren<QLabel*>()) QCOMPARE(label->textFormat(), Qt::PlainText);
      QCOMPARE(Button(dlg, "Button3")->text(), QString("Select All"));
      QCOMPARE(Button(dlg, "Button4")->text(), QString("Deselect All"));
      QCOMPARE(dlg->header()->text(), QString("Work  [date]"));
      QCOMPARE(dlg->list()->count(), 3);
      QCOMPARE(dlg->list()->item(2)->text(), QString("<b>c</b>"));
      QVERIFY(dlg->list()->selectedItems().isEmpty());

      QTest::mouseClick(Button(dlg, "Button3"), Qt::LeftButton);
      QCOMPARE(dlg->list()->selectedItems().size(), 3);
      QTest::mouseClick(Button(dlg, "Button4"), Qt::LeftButton);
      QVERIFY(dlg->list()->selectedItems().isEmpty());
      QTest::mouseClick(Button(dlg, "Button1"), Qt::LeftButton);  // nothing selected: the core keeps it open
      QVERIFY(dlg->isVisible());

      // Selected in the order 2, 0 but expected as 0, 2 below: the core gets the indexes in list
      // order, not in the order of selection.
      dlg->list()->item(2)->setSelected(true);
      dlg->list()->item(0)->setSelected(true);
      dlg->header()->setText("edited");
      QTest::mouseClick(Button(dlg, "Button1"), Qt::LeftButton);
    });
    dialogs.ShowPrintTabs(kTexts, "Work  [date]", {"a", "b", "<b>c</b>"}, core);
    QVERIFY(!dialogs.Selection()->isVisible());
    // Two presses were recorded: the refused one with nothing selected, and the accepted one with
    // the edited header.
    QCOMPARE(core.presses.size(), size_t(2));
    QVERIFY(core.presses[0].second.empty());
    QCOMPARE(core.presses[1].first, std::string("edited"));
    QCOMPARE(core.presses[1].second, (std::vector<int>{0, 2}));

    // The next opening keeps nothing of this one; Cancel asks nothing.
    test::WhenModalOpens([&](QWidget*) {
      PrintTabsDialog* dlg = dialogs.Selection();
      QCOMPARE(dlg->header()->text(), QString("Home  [date]"));
      QCOMPARE(dlg->list()->count(), 1);
      QVERIFY(dlg->list()->selectedItems().isEmpty());
      QTest::mouseClick(Button(dlg, "Button2"), Qt::LeftButton);
    });
    dialogs.ShowPrintTabs(kTexts, "Home  [date]", {"h"}, core);
    // Still the two presses of the first opening, as Cancel does not reach the controller.
    QCOMPARE(core.presses.size(), size_t(2));
  }

  void printerSetupIsThePrintDialogOnTheJobsPrinter() {
    QWidget parent;
    QtPrinter printer(TestFont);
    QtPrintDialogs dialogs(&parent, printer);
    // The checks sit in the callback, so this flag proves that a dialog opened and that they ran
    // to the end.
    bool seen = false;
    test::WhenModalOpens([&](QWidget* modal) {
      auto* dlg = qobject_cast<QPrintDialog*>(modal);
      QVERIFY(dlg);
      // Compares addresses: the dialog must work on the printer's own device, as choices made on a
      // copy would not reach the next job.
      QCOMPARE(dlg->printer(), &printer.device());
      QVERIFY(dlg->testOption(QAbstractPrintDialog::PrintToFile));
      QVERIFY(!dlg->testOption(QAbstractPrintDialog::PrintPageRange));
      auto* box = dlg->findChild<QDialogButtonBox*>();
      QVERIFY(box);
      QCOMPARE(box->button(QDialogButtonBox::Ok)->text(), QString("OK"));
      seen = true;
      dlg->reject();
    });
    dialogs.PrinterSetup();
    QVERIFY(seen);
    QCOMPARE(printer.device().outputFileName(), QString());
  }
};

QTEST_MAIN(QtPrinterTest)
#include "QtPrinterTest.moc"
