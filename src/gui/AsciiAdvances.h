#pragma once
#include <QFont>
#include <QRawFont>
#include <QString>
#include <string_view>
#include <vector>

namespace kelp::gui {

// The width of plain ASCII text in one font, summed from the font's kerned
// glyph advances: shaping costs several microseconds a text, a second for a
// 100 000-line table, and most note text is plain. Texts that need shaping
// (other characters, ligatures, missing glyphs) give -1.
class AsciiAdvances {
 public:
  void SetFont(const QFont& font);
  int Width(std::string_view text) const;
  int Width(QStringView text) const;
  // Measures every pair at once; until the next SetFont, Width then only
  // reads, and may be called from several threads.
  void MeasureAll() const;

 private:
  template <typename At>
  int Sum(size_t n, At at) const;
  void FillGlyphs() const;
  // The kerned advance of a followed by b (b == the count: by none), or
  // below 0 when only shaping can tell; remembered.
  int Measure(unsigned a, unsigned b) const;

  QRawFont raw_;
  // Printable ASCII: glyph per character, and the kerned advance (1/64 px)
  // of a character followed by another one (or by none), filled as texts
  // need them.
  mutable std::vector<quint32> glyphs_;
  mutable std::vector<int> pairs_;
  mutable bool allMeasured_ = false;
};

}  // namespace kelp::gui
