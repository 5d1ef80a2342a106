/*
 * Converts colours and fonts between the core's values and Qt's classes, and applies colours to a
 * widget's palette. A colour with the top bit set is looked up in a palette; the way back always
 * gives a plain colour, so a system colour does not survive a round trip.
 */
#include "QtLook.h"

#include <QWidget>

#include "Bytes.h"

namespace kelp::gui {

namespace {
constexpr std::uint32_t kSystem = 0x80000000u;
// The system colours a note's view uses: the window's and its text's.
constexpr std::uint32_t kWindow = 5, kWindowText = 8;
}  // namespace

QColor ToQColor(std::uint32_t c, const QPalette& palette) {
  if (c & kSystem) {
    const std::uint32_t index = c & 0xFFu;
    if (index == kWindow) return palette.color(QPalette::Base);
    if (index == kWindowText) return palette.color(QPalette::Text);
    return palette.color(QPalette::Window);
  }
  // Red is the lowest byte: 0x000000FF is pure red, 0x00FF0000 pure blue.
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

std::uint32_t FromQColor(const QColor& c) {
  return static_cast<std::uint32_t>(c.red()) | static_cast<std::uint32_t>(c.green()) << 8 |
         static_cast<std::uint32_t>(c.blue()) << 16;
}

QFont ToQFont(const FontSpec& f) {
  QFont font(FromBytes(f.name));
  if (f.points > 0) font.setPointSize(f.points);
  font.setBold(f.bold);
  font.setItalic(f.italic);
  return font;
}

FontSpec FromQFont(const QFont& font, std::uint32_t colour) {
  // pointSize is -1 for a font sized in pixels, which becomes 10 points here.
  return FontSpec{ToBytes(font.family()), font.pointSize() > 0 ? font.pointSize() : 10, colour, font.bold(),
                  font.italic()};
}

void ApplyColours(QWidget& widget, std::uint32_t text, std::uint32_t background) {
  // System colours come from the application's palette, as earlier calls may have changed the
  // widget's own.
  const QPalette base = QPalette();
  QPalette p = widget.palette();
  p.setColor(QPalette::Text, ToQColor(text, base));
  p.setColor(QPalette::Base, ToQColor(background, base));
  widget.setPalette(p);
}

}  // namespace kelp::gui
