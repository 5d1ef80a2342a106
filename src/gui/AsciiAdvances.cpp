#include "AsciiAdvances.h"

#include <QPointF>
#include <cmath>

namespace kelp::gui {

namespace {
constexpr int kFirstPlain = 0x20, kPlainCount = 0x7F - 0x20;  // ' ' .. '~'
// A pair not yet measured, and one only shaping can measure.
constexpr int kUnmeasured = -1, kNotPlain = -2;
}  // namespace

void AsciiAdvances::SetFont(const QFont& font) {
  raw_ = QRawFont::fromFont(font);
  glyphs_.clear();
  pairs_.clear();
}

int AsciiAdvances::Width(std::string_view text) const {
  return Sum(text.size(), [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(text[i])); });
}

int AsciiAdvances::Width(QStringView text) const {
  return Sum(static_cast<size_t>(text.size()), [&](size_t i) { return static_cast<unsigned>(text.at(static_cast<qsizetype>(i)).unicode()); });
}

template <typename At>
int AsciiAdvances::Sum(size_t n, At at) const {
  if (!raw_.isValid()) return -1;
  if (glyphs_.empty()) {
    glyphs_.assign(kPlainCount, 0);
    for (int i = 0; i < kPlainCount; ++i) {
      const QChar c = QLatin1Char(static_cast<char>(kFirstPlain + i));
      quint32 g = 0;
      int count = 1;
      if (raw_.glyphIndexesForChars(&c, 1, &g, &count) && count == 1) glyphs_[static_cast<size_t>(i)] = g;
    }
    pairs_.assign(static_cast<size_t>(kPlainCount) * (kPlainCount + 1), kUnmeasured);
  }
  // The font kerns pair by pair, so a text's advances are those of its pairs.
  // One pass: a character the table cannot take ends it at once.
  constexpr unsigned kCount = kPlainCount;
  long long sum = 0;
  for (size_t i = 0; i < n; ++i) {
    const unsigned ca = at(i);
    const unsigned a = ca - kFirstPlain;
    if (ca < kFirstPlain || a >= kCount) return -1;
    unsigned b = kCount;
    unsigned cb = 0;
    if (i + 1 < n) {
      cb = at(i + 1);
      b = cb - kFirstPlain;
      if (cb < kFirstPlain || b >= kCount) return -1;
    }
    int& adv = pairs_[a * (kCount + 1) + b];
    if (adv < 0) {
      if (adv == kNotPlain) return -1;
      adv = kNotPlain;
      const quint32 ga = glyphs_[a], gb = b < kCount ? glyphs_[b] : 0;
      // Ligatures (ff, fi, fl, ...) come only from shaping.
      const bool ligature = ca == 'f' && b < kCount && std::string_view("fijlt").find(static_cast<char>(cb)) != std::string_view::npos;
      if (ga == 0 || (b < kCount && gb == 0) || ligature) return -1;
      quint32 glyphs[2] = {ga, gb};
      QPointF advances[2];
      if (!raw_.advancesForGlyphIndexes(glyphs, advances, gb ? 2 : 1, QRawFont::KernedAdvances)) return -1;
      adv = static_cast<int>(std::llround(advances[0].x() * 64));
    }
    sum += adv;
  }
  // Rounded once, as the text layout does.
  return static_cast<int>((sum + 32) >> 6);
}

}  // namespace kelp::gui
