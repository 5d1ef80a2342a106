#include "QtDialogs.h"

#include <QColorDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <climits>
#include <cstdlib>

#include "Bytes.h"
#include "QtLook.h"
#include "text/Lines.h"

namespace kelp::gui {

namespace {
// A carriage return inside a message breaks the line.
QString MessageText(const std::string& message) {
  QString s = FromBytes(message);
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

// Messages hold names and paths as typed: Qt would read "<b>" or "Title"
// in angle brackets as markup, so the text is plain, always.
QMessageBox::StandardButton ShowBox(QWidget* parent, QMessageBox::Icon icon, const std::string& message,
                                    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton byDefault) {
  QMessageBox box(icon, QStringLiteral("Kelpmark"), MessageText(message), buttons, parent);
  box.setTextFormat(Qt::PlainText);
  // Return presses this button, so Confirm, which passes Cancel, needs a deliberate Yes.
  box.setDefaultButton(byDefault);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}
}  // namespace

std::optional<std::string> QtDialogs::Prompt(const std::string& title, const std::string& label,
                                              const std::string& text) {
  QInputDialog dlg(parent_);
  dlg.setWindowTitle(FromBytes(title));
  dlg.setLabelText(FromBytes(label));
  dlg.setInputMode(QInputDialog::TextInput);
  dlg.setTextValue(FromBytes(text));
  // QInputDialog makes its label and line edit itself, when the setters above first need them, so
  // both lookups have to come after those calls.
  for (auto* label : dlg.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
  // The limit counts QString's UTF-16 units, not bytes. A longer starting text is cut to it at
  // once.
  if (auto* edit = dlg.findChild<QLineEdit*>()) edit->setMaxLength(255);
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  // A pasted line break would otherwise split a list entry in two.
  return SingleLine(ToBytes(dlg.textValue().left(255)));
}

void QtDialogs::Info(const std::string& message) {
  ShowBox(parent_, QMessageBox::Information, message, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtDialogs::Confirm(const std::string& message) {
  // Escape or closing the box counts as Cancel, the box's reject button, and so gives false.
  return ShowBox(parent_, QMessageBox::Question, message, QMessageBox::Yes | QMessageBox::Cancel,
                 QMessageBox::Cancel) == QMessageBox::Yes;
}

void QtDialogs::Error(const std::string& message) {
  ShowBox(parent_, QMessageBox::Critical, message, QMessageBox::Ok, QMessageBox::Ok);
}

int QtDialogs::Choose(const std::string& message, const std::vector<std::string>& buttons, int safe) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Kelpmark"), MessageText(message), QMessageBox::NoButton,
                  parent_);
  box.setTextFormat(Qt::PlainText);
  std::vector<QPushButton*> shown;
  for (size_t i = 0; i < buttons.size(); ++i) {
    // Escape and the window's close button press the safe one.
    const auto role = static_cast<int>(i) == safe ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
    shown.push_back(box.addButton(FromBytes(buttons[i]), role));
  }
  if (safe >= 0 && safe < static_cast<int>(shown.size())) {
    box.setDefaultButton(shown[static_cast<size_t>(safe)]);
    box.setEscapeButton(shown[static_cast<size_t>(safe)]);
  }
  box.exec();
  for (size_t i = 0; i < shown.size(); ++i)
    if (box.clickedButton() == shown[i]) return static_cast<int>(i);
  return safe;
}

namespace {

// "*.txt;*.bmp" as Qt writes a filter: "*.txt;*.bmp (*.txt *.bmp)".
QStringList QtFilters(const std::vector<FileFilter>& filters) {
  // The order of `filters` is kept, so an index into this list is also an index into `filters`;
  // SaveFile relies on that.
  QStringList out;
  for (const auto& f : filters) {
    QString patterns = QString::fromStdString(f.patterns);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    out << QString::fromStdString(f.text) + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  return out;
}

// File names use Qt's file name encoding rather than ToBytes, the counterpart of the decodeName
// calls that take the folders in.
std::string PathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

std::optional<std::string> QtFileDialogs::OpenFile(const std::string& folder, const std::vector<FileFilter>& filters) {
  QFileDialog dlg(parent_);
  dlg.setFileMode(QFileDialog::ExistingFile);
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.setDirectory(QFile::decodeName(QByteArray::fromStdString(folder)));
  dlg.setNameFilters(QtFilters(filters));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  return PathBytes(dlg.selectedFiles().front());
}

std::optional<std::string> QtFileDialogs::ChooseFolder(const std::string& folder) {
  QFileDialog dlg(parent_);
  dlg.setWindowTitle(QStringLiteral("Change Working folder"));
  dlg.setFileMode(QFileDialog::Directory);
  dlg.setOption(QFileDialog::ShowDirsOnly);
  dlg.setDirectory(QFile::decodeName(QByteArray::fromStdString(folder)));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  return PathBytes(dlg.selectedFiles().front());
}

std::optional<SaveChoice> QtFileDialogs::SaveFile(const std::string& folder, const std::string& name,
                                                  const std::vector<FileFilter>& filters) {
  QFileDialog dlg(parent_);
  dlg.setFileMode(QFileDialog::AnyFile);
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  // The caller asks about overwriting, in the program's own words.
  dlg.setOption(QFileDialog::DontConfirmOverwrite);
  dlg.setDirectory(QFile::decodeName(QByteArray::fromStdString(folder)));
  const QStringList qtFilters = QtFilters(filters);
  dlg.setNameFilters(qtFilters);
  dlg.selectFile(FromBytes(name));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  // The filter is returned as its index: the second of three gives 1. indexOf gives -1 for a text
  // that is not in the list, and max turns that into 0, the first filter.
  return SaveChoice{PathBytes(dlg.selectedFiles().front()),
                    static_cast<int>(std::max<qsizetype>(0, qtFilters.indexOf(dlg.selectedNameFilter())))};
}

namespace {

// The dialog finds a font's face by its style name, and guesses the name
// ("Normal", "Bold", "Italic") when the font has none; where a family names
// its faces otherwise (DejaVu Sans: "Book", "Oblique", ...) it selects a face
// the guess does not name, and OK alone would turn the editor oblique. The
// font is handed over with the name of its own face in its family.
QFont WithItsStyleName(const FontSpec& spec) {
  QFont font = ToQFont(spec);
  const QString family = font.family();
  const int wanted = spec.bold ? QFont::Bold : QFont::Normal;
  QString best;
  int bestScore = INT_MAX;
  for (const QString& style : QFontDatabase::styles(family)) {
    // The slant must match (an oblique face is not "italic" to the
    // database, but its font is), then the nearest weight; of faces alike
    // the plainest name ("Book" before "Condensed").
    const QFont face = QFontDatabase::font(family, style, font.pointSize());
    int score = std::abs(QFontDatabase::weight(family, style) - wanted) * 1000 + static_cast<int>(style.size());
    if ((face.style() != QFont::StyleNormal) != spec.italic) score += 10000000;
    if (score < bestScore) {
      bestScore = score;
      best = style;
    }
  }
  if (!best.isEmpty()) font.setStyleName(best);
  return font;
}

}  // namespace

std::optional<FontSpec> QtFontDialog::ChooseFont(const FontSpec& font) {
  QFontDialog dlg(WithItsStyleName(font), parent_);
  // What the dialog shows at first may not be the font itself (an italic
  // of a family with no slanted face shows its upright one): confirmed as it
  // opened, the font stays as it was.
  const QFont shown = dlg.currentFont();
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  const QFont chosen = dlg.selectedFont();
  if (chosen == shown) return font;
  FontSpec out = FromQFont(chosen, font.colour);
  // A family that more than one foundry makes comes back named with its
  // foundry ("Nimbus Sans [urw]"): the same family, kept as it was named.
  const std::string given = font.name + " [";
  if (out.name.size() > given.size() && out.name.compare(0, given.size(), given) == 0 && out.name.back() == ']')
    out.name = font.name;
  return out;
}

std::optional<std::uint32_t> QtColourDialog::ChooseColour(std::uint32_t colour, CustomColours& custom) {
  // Qt keeps one set of custom colours for the whole process. It is loaded from `custom` before
  // the dialog is made and read back afterwards, each time up to the shorter of the two sets.
  for (int i = 0; i < QColorDialog::customCount() && i < static_cast<int>(custom.size()); ++i)
    QColorDialog::setCustomColor(i, ToQColor(custom[static_cast<size_t>(i)]));
  QColorDialog dlg(ToQColor(colour), parent_);
  const bool ok = dlg.exec() == QDialog::Accepted;
  // Custom colours edited in the dialog stay, chosen or not.
  for (int i = 0; i < QColorDialog::customCount() && i < static_cast<int>(custom.size()); ++i)
    custom[static_cast<size_t>(i)] = FromQColor(QColorDialog::customColor(i));
  if (!ok) return std::nullopt;
  // A system colour passed in comes back as a plain 0x00BBGGRR value once accepted, even if the
  // user changed nothing.
  return FromQColor(dlg.selectedColor());
}

std::optional<std::string> QtPasswordPrompt::AskPassword(const std::string& title, const std::string& label,
                                                         const std::string& text) {
  QInputDialog dlg(parent_);
  dlg.setWindowTitle(FromBytes(title));
  // Unlike Prompt's label, this one may hold several lines, parted by carriage returns.
  dlg.setLabelText(MessageText(label));
  dlg.setInputMode(QInputDialog::TextInput);
  dlg.setTextEchoMode(QLineEdit::Password);
  dlg.setTextValue(FromBytes(text));
  for (auto* l : dlg.findChildren<QLabel*>()) l->setTextFormat(Qt::PlainText);
  if (auto* edit = dlg.findChild<QLineEdit*>()) edit->setMaxLength(255);
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  return SingleLine(ToBytes(dlg.textValue().left(255)));
}

}  // namespace kelp::gui
