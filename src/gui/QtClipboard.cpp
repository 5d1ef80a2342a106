/*
 * Carries plain text between the desktop clipboard and the core, with CR LF inside and LF outside.
 */
#include "QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "Bytes.h"

namespace kelp::gui {

std::string QtClipboard::Text() const {
  QString text = QGuiApplication::clipboard()->text();
  // Existing CR LF pairs become LF first, or the next step would make CR CR LF.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return ToBytes(text);
}

void QtClipboard::SetText(const std::string& text) {
  QString shown = FromBytes(text);
  // Other programs expect the desktop's line breaks.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QGuiApplication::clipboard()->setText(shown);
}

}  // namespace kelp::gui
