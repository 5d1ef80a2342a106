#include "AsciiAdvances.h"

#include <QPointF>
#include <cmath>

namespace kelp::gui {

namespace {
constexpr int kFirstPlain = 0x20, kPlainCount = 0x7F - 0x20;  // ' ' .. '~'
// A pair not yet measured, and one only shaping can measure.
constexpr int kUnmeasured = -1, kNotPlain = -2;
// Ligatures (ff, fi, fl, ...) come only from shaping. a and b count from ' '.
bool Ligature(unsigned a, unsigned b) {
  return a + kFirstPlain == 'f' && b < static_cast<unsigned>(kPlainCount) &&
         std::string_view("fijlt").find(static_cast<char>(b + kFirstPlain)) != std::string_view::npos;
}
}  // namespace

void AsciiAdvances::SetFont(const QFont& font) {
  raw_ = QRawFont::fromFont(font);
  allMeasured_ = false;
  glyphs_.clear();
  pairs_.clear();
}

int AsciiAdvances::Width(std::string_view text) const {
  return Sum(text.size(), [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(text[i])); });
}

int AsciiAdvances::Width(QStringView text) const {
  return Sum(static_cast<size_t>(text.size()), [&](size_t i) { return static_cast<unsigned>(text.at(static_cast<qsizetype>(i)).unicode()); });
}

void AsciiAdvances::FillGlyphs() const {
  glyphs_.assign(kPlainCount, 0);
  for (int i = 0; i < kPlainCount; ++i) {
    const QChar c = QLatin1Char(static_cast<char>(kFirstPlain + i));
    quint32 g = 0;
    int count = 1;
    if (raw_.glyphIndexesForChars(&c, 1, &g, &count) && count == 1) glyphs_[static_cast<size_t>(i)] = g;
  }
  pairs_.assign(static_cast<size_t>(kPlainCount) * (kPlainCount + 1), kUnmeasured);
}

int AsciiAdvances::Measure(unsigned a, unsigned b) const {
  int& adv = pairs_[a * (kPlainCount + 1) + b];
  if (adv != kUnmeasured) return adv;
  adv = kNotPlain;
  const unsigned count = kPlainCount;
  const quint32 ga = glyphs_[a], gb = b < count ? glyphs_[b] : 0;
  if (ga == 0 || (b < count && gb == 0) || Ligature(a, b)) return adv;
  quint32 glyphs[2] = {ga, gb};
  QPointF advances[2];
  if (!raw_.advancesForGlyphIndexes(glyphs, advances, gb ? 2 : 1, QRawFont::KernedAdvances)) return adv;
  adv = static_cast<int>(std::llround(advances[0].x() * 64));
  return adv;
}

void AsciiAdvances::MeasureAll() const {
  if (!raw_.isValid() || allMeasured_) return;
  allMeasured_ = true;
  if (glyphs_.empty()) FillGlyphs();
  constexpr unsigned kCount = kPlainCount;
  // One call for all pairs: a sequence in which each ordered pair stands
  // next to each other once (the Lyndon words of length 1 and 2 in order,
  // then the first again). The font kerns pair by pair, so each advance
  // is that pair's.
  std::vector<unsigned> order;
  order.reserve(kCount * kCount + 1);
  for (unsigned i = 0; i < kCount; ++i) {
    order.push_back(i);
    for (unsigned j = i + 1; j < kCount; ++j) {
      order.push_back(i);
      order.push_back(j);
    }
  }
  order.push_back(0);
  bool missing = false;
  std::vector<quint32> glyphs;
  glyphs.reserve(order.size());
  for (const unsigned c : order) {
    glyphs.push_back(glyphs_[c]);
    missing = missing || glyphs_[c] == 0;
  }
  std::vector<QPointF> advances(glyphs.size());
  if (!missing &&
      raw_.advancesForGlyphIndexes(glyphs.data(), advances.data(), static_cast<int>(glyphs.size()), QRawFont::KernedAdvances)) {
    for (size_t i = 0; i + 1 < order.size(); ++i) {
      const unsigned a = order[i], b = order[i + 1];
      pairs_[a * (kCount + 1) + b] = Ligature(a, b) ? kNotPlain : static_cast<int>(std::llround(advances[i].x() * 64));
    }
  }
  // Whatever the sequence left (a missing glyph; the ends), one by one.
  for (unsigned a = 0; a < kCount; ++a)
    for (unsigned b = 0; b <= kCount; ++b) (void)Measure(a, b);
}

template <typename At>
int AsciiAdvances::Sum(size_t n, At at) const {
  if (!raw_.isValid()) return -1;
  if (glyphs_.empty()) FillGlyphs();
  if (n == 0) return 0;
  // The font kerns pair by pair, so a text's advances are those of its
  // pairs, the last character paired with none. A character the table
  // cannot take ends the pass at once (below ' ' wraps round too).
  constexpr unsigned kCount = kPlainCount, kRow = kCount + 1;
  const int* pairs = pairs_.data();
  long long sum = 0;
  unsigned a = at(0) - kFirstPlain;
  if (a >= kCount) return -1;
  for (size_t i = 1;; ++i) {
    unsigned b = kCount;
    if (i < n) {
      b = at(i) - kFirstPlain;
      if (b >= kCount) return -1;
    }
    int adv = pairs[a * kRow + b];
    if (adv < 0 && (adv = Measure(a, b)) < 0) return -1;
    sum += adv;
    if (i >= n) break;
    a = b;
  }
  // Rounded once, as the text layout does.
  return static_cast<int>((sum + 32) >> 6);
}

}  // namespace kelp::gui
