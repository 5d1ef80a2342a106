#include "QtDialogs.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

#include "Bytes.h"
#include "text/Lines.h"

namespace kelp::gui {

namespace {
// A carriage return inside a message breaks the line.
QString MessageText(const std::string& message) {
  QString s = FromBytes(message);
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}
}  // namespace

std::optional<std::string> QtDialogs::Prompt(const std::string& title, const std::string& label,
                                              const std::string& text) {
  QInputDialog dlg(parent_);
  dlg.setWindowTitle(FromBytes(title));
  dlg.setLabelText(FromBytes(label));
  dlg.setInputMode(QInputDialog::TextInput);
  dlg.setTextValue(FromBytes(text));
  if (auto* edit = dlg.findChild<QLineEdit*>()) edit->setMaxLength(255);
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  // A pasted line break would otherwise split a list entry in two.
  return SingleLine(ToBytes(dlg.textValue().left(255)));
}

void QtDialogs::Info(const std::string& message) {
  QMessageBox::information(parent_, QStringLiteral("Kelpmark"), MessageText(message));
}

bool QtDialogs::Confirm(const std::string& message) {
  return QMessageBox::question(parent_, QStringLiteral("Kelpmark"), MessageText(message),
                               QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Yes;
}

void QtDialogs::Error(const std::string& message) {
  QMessageBox::critical(parent_, QStringLiteral("Kelpmark"), MessageText(message));
}

}  // namespace kelp::gui
