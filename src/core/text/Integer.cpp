/*
 * Parses strictly: one bad character, a trailing space included, or a value outside 32 bits
 * rejects the whole text, and TextToInt then returns its fallback.
 */
#include "text/Integer.h"

namespace kelp {

std::optional<int32_t> ParseInteger(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  if (i == s.size()) return std::nullopt;
  int64_t value = 0;
  if (s[i] == '$') {
    ++i;
    if (i == s.size()) return std::nullopt;
    for (; i < s.size(); ++i) {
      char c = s[i];
      int d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else return std::nullopt;
      value = value * 16 + d;
      // Checked at each digit, so value cannot overflow however long the text is; "$80000000" is
      // refused, not wrapped to a negative.
      if (value > INT32_MAX) return std::nullopt;
    }
    return static_cast<int32_t>(value);
  }
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') {
    negative = s[i] == '-';
    ++i;
  }
  if (i == s.size()) return std::nullopt;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Lets 2147483648 through for "-2147483648"; without the minus, the final range check refuses
    // it.
    if (value > 2147483648LL) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
  return static_cast<int32_t>(value);
}

int32_t TextToInt(std::string_view text, int32_t fallback) {
  auto v = ParseInteger(text);
  return v ? *v : fallback;
}

}  // namespace kelp
