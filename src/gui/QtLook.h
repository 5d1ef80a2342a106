#pragma once
// Fonts and colours as the core names them, and as Qt draws them.
#include <QColor>
#include <QFont>
#include <QPalette>

#include "ports/FontDialog.h"

namespace kelp::gui {

// 0x00BBGGRR, or a system colour (0x80000000 + index) taken from `palette`.
QColor ToQColor(std::uint32_t colour, const QPalette& palette = QPalette());
std::uint32_t FromQColor(const QColor& colour);
QFont ToQFont(const FontSpec& font);
FontSpec FromQFont(const QFont& font, std::uint32_t colour);
// The widget's text colour and background as the core sets them.
void ApplyColours(QWidget& widget, std::uint32_t text, std::uint32_t background);

}  // namespace kelp::gui
