#include "QtPrinter.h"

#include <QAbstractPrintDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include "Bytes.h"
#include "QtDialogs.h"

namespace kelp::gui {

PrintFont FontOf(const QWidget& widget) { return {widget.font(), widget.palette().color(QPalette::Text)}; }

namespace {

// A ligature ("fi", "ffi", "fl", ...) is one glyph, and a PDF gives back that
// glyph's one sign (U+FB03) or nothing: the printed word could not be found or
// copied. Qt 6.4 has no switch for the font's features, but it shapes without
// ligatures whenever a letter spacing is set; at 100 % every advance, kerning
// included, stays as it was.
QFont WithoutLigatures(QFont font) {
  if (font.letterSpacing() == 0) font.setLetterSpacing(QFont::PercentageSpacing, 100);
  return font;
}

}  // namespace

// ---------------------------------------------------------------- printer

QtPrinter::QtPrinter(std::function<PrintFont()> font, QWidget* parent, std::function<void(const QString&)> report)
    : font_(std::move(font)), parent_(parent), report_(std::move(report)) {}

// Made on first use and then kept, so that settings last from one printout to the next. Even const
// methods such as PageWidth can create it.
QPrinter& QtPrinter::device() const {
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

QtPrinter::~QtPrinter() {
  // Covers a document left without EndDoc: the painter has to end while its printer still exists.
  if (painter_.isActive()) painter_.end();
}

void QtPrinter::Fail() {
  if (failed_) return;
  // Set before the message goes out, because the box runs an event loop: calls arriving meanwhile
  // already find the printout aborted, and a second Fail stays silent.
  failed_ = true;
  const QString file = device().outputFileName();
  // The program's own message for a file it could not write; a printer has
  // no such text, so it is named.
  const QString name = device().printerName();
  const QString message = !file.isEmpty()    ? QStringLiteral("Cannot create file ") + file
                          : name.isEmpty() ? QStringLiteral("Cannot print")
                                           : QStringLiteral("Cannot print on ") + name;
  // A report_ that was passed in takes the place of the modal box.
  if (report_) {
    report_(message);
    return;
  }
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Kelpmark"), message, QMessageBox::Ok, parent_);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void QtPrinter::BeginDoc(const std::string& title) {
  failed_ = false;
  cancelled_ = false;
  // Without a printer Qt falls back to PDF, with no file to write it to.
  auto nowhere = [this] { return device().outputFormat() == QPrinter::PdfFormat && device().outputFileName().isEmpty(); };
  if (nowhere() && chooseDestination_ && (!chooseDestination_() || nowhere())) {
    failed_ = cancelled_ = true;
    return;
  }
  device().setDocName(FromBytes(title));
  const PrintFont font = font_ ? font_() : PrintFont{};
  if (!painter_.begin(&device())) {
    Fail();
    return;
  }
  painter_.setFont(WithoutLigatures(font.font));
  painter_.setPen(font.colour);
  // In the printer's device units: the painter's font is scaled to its
  // resolution.
  metrics_ = std::make_unique<QFontMetrics>(painter_.fontMetrics());
}

void QtPrinter::NewPage() {
  if (Aborted()) return;
  if (!device().newPage()) Fail();
}

void QtPrinter::DrawText(int x, int y, std::string_view bytes) {
  if (Aborted() || !metrics_) return;
  // Callers give the top of the line, while drawText wants the baseline: with an ascent of 40, y =
  // 100 draws at 140.
  painter_.drawText(x, y + metrics_->ascent(), FromBytes(bytes));
}

void QtPrinter::EndDoc() {
  // Runs after a failure as well, so that the painter lets go of the printer and the next BeginDoc
  // can start. If the painter never began, only the metrics are dropped.
  if (painter_.isActive() && !painter_.end()) Fail();
  metrics_.reset();
}

bool QtPrinter::Aborted() const {
  // The device is asked too, since a job can be aborted or break down without a call here having
  // failed.
  return failed_ || device().printerState() == QPrinter::Aborted || device().printerState() == QPrinter::Error;
}

// The painter's origin is the printable area's corner, which the device's
// own size measures.
int QtPrinter::PageWidth() const { return device().width(); }
int QtPrinter::PageHeight() const { return device().height(); }
// Without a document the line height and the average width are 1, not 0, so a page size can still
// be divided by them.
int QtPrinter::LineHeight() const { return metrics_ ? metrics_->height() : 1; }
int QtPrinter::AverageCharWidth() const { return metrics_ ? metrics_->averageCharWidth() : 1; }
int QtPrinter::TextWidth(std::string_view bytes) const {
  return metrics_ ? metrics_->horizontalAdvance(FromBytes(bytes)) : 0;
}

// ---------------------------------------------------------------- selection dialog

PrintTabsDialog::PrintTabsDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
  setObjectName("TSelectTabsForPrint");
  setModal(true);
  auto label = [this](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    return l;
  };
  auto button = [this](const char* name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    return b;
  };
  headerLabel_ = label("Label1");
  edit_ = new QLineEdit(this);
  edit_->setObjectName("Edit1");
  listLabel_ = label("Label2");
  list_ = new QListWidget(this);
  list_->setObjectName("ListBox1");
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);  // Shift+click, Ctrl+click
  selectAll_ = button("Button3", QString());
  deselectAll_ = button("Button4", QString());
  auto* cancel = button("Button2", tr("Cancel"));
  auto* ok = button("Button1", tr("OK"));
  // Push buttons in a QDialog are auto-default, so the one with the focus would answer Return.
  // With that off for these three, Return means OK.
  for (auto* b : {selectAll_, deselectAll_, cancel}) b->setAutoDefault(false);
  ok->setDefault(true);

  auto* left = new QVBoxLayout;
  left->addWidget(selectAll_);
  left->addWidget(deselectAll_);
  auto* bottom = new QHBoxLayout;
  bottom->addLayout(left);
  bottom->addStretch();
  bottom->addWidget(cancel, 0, Qt::AlignBottom);
  bottom->addWidget(ok, 0, Qt::AlignBottom);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(headerLabel_);
  layout->addWidget(edit_);
  layout->addWidget(listLabel_);
  layout->addWidget(list_, 1);
  layout->addLayout(bottom);
  setMinimumSize(295, 221);

  connect(selectAll_, &QPushButton::clicked, list_, &QListWidget::selectAll);
  connect(deselectAll_, &QPushButton::clicked, list_, &QListWidget::clearSelection);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ok, &QPushButton::clicked, this, [this] {
    // Rows come out in list order, whatever the order of clicking: picking row 4 and then row 1
    // gives {1, 4}. With nothing selected the list is empty. When the controller answers false the
    // dialog stays open with its entries as they are.
    std::vector<int> rows;
    for (int i = 0; i < list_->count(); ++i)
      if (list_->item(i)->isSelected()) rows.push_back(i);
    if (controller_ && controller_->OnOkPressed(ToBytes(edit_->text()), rows)) accept();
  });
}

void PrintTabsDialog::run(const PrintTabsTexts& texts, const QString& header, const QStringList& tabs,
                          PrintTabsController& controller) {
  // Nothing stays from the last use.
  setWindowTitle(FromBytes(texts.title));
  headerLabel_->setText(FromBytes(texts.headerLabel));
  listLabel_->setText(FromBytes(texts.listLabel));
  selectAll_->setText(FromBytes(texts.selectAll));
  deselectAll_->setText(FromBytes(texts.deselectAll));
  edit_->setText(header);
  list_->clear();
  list_->addItems(tabs);
  list_->clearSelection();
  list_->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
  edit_->setFocus();
  // The controller belongs to the caller and is held only while exec runs. The dialog outlives
  // this call, so the pointer is cleared afterwards and the OK handler cannot reach an object that
  // is gone.
  controller_ = &controller;
  exec();
  controller_ = nullptr;
}

// ---------------------------------------------------------------- dialogs port

void QtPrintDialogs::PrinterSetup() { RunPrinterSetup(); }

bool QtPrintDialogs::RunPrinterSetup() {
  // The dialog writes into the very QPrinter that BeginDoc paints on.
  QPrintDialog dlg(&printer_.device(), parent_);
  dlg.setWindowTitle(QObject::tr("Printer Setup"));
  // The printouts are whole notes: no page ranges or selections to pick.
  dlg.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize |
                 QAbstractPrintDialog::PrintCollateCopies);
  // It sets the printer up; the print commands print.
  if (auto* box = dlg.findChild<QDialogButtonBox*>())
    if (auto* ok = box->button(QDialogButtonBox::Ok)) ok->setText(QObject::tr("OK"));
  return dlg.exec() == QDialog::Accepted;
}

std::optional<std::string> QtPrintDialogs::AskHeader(const std::string& title, const std::string& label,
                                                     const std::string& proposal) {
  // The header thus follows Prompt's rules: at most 255 characters, and an empty optional on
  // cancel.
  return QtDialogs(parent_).Prompt(title, label, proposal);
}

PrintTabsDialog* QtPrintDialogs::Selection() {
  // Made on first use as a child of parent_ and reused after that, which is why run sets every
  // field anew.
  if (!selection_) selection_ = new PrintTabsDialog(parent_);
  return selection_;
}

void QtPrintDialogs::ShowPrintTabs(const PrintTabsTexts& texts, const std::string& header,
                                   const std::vector<std::string>& tabs, PrintTabsController& controller) {
  QStringList items;
  for (const auto& t : tabs) items << FromBytes(t);
  Selection()->run(texts, FromBytes(header), items, controller);
}

void QtPrintDialogs::Info(const std::string& message) {
  // While the modal tab selection is open, it becomes the parent of the box, so the message lies
  // above it and can be answered.
  QWidget* over = selection_ && selection_->isVisible() ? selection_.data() : parent_;
  QtDialogs(over).Info(message);
}

}  // namespace kelp::gui
