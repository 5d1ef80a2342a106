#include "text/Lines.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace kelp {

std::string_view UpToNul(std::string_view bytes) {
  const void* nul = std::memchr(bytes.data(), '\0', bytes.size());
  if (!nul) return bytes;
  return bytes.substr(0, static_cast<const char*>(nul) - bytes.data());
}

std::vector<std::string_view> LineViews(std::string_view text) {
  std::vector<std::string_view> out;
  ForEachLine(text, [&](std::string_view line) { out.push_back(line); });
  return out;
}

std::vector<std::string> SplitListEntries(std::string_view bytes) {
  std::vector<std::string> out;
  ForEachLine(UpToNul(bytes), [&](std::string_view line) { out.emplace_back(line); });
  return out;
}

std::string JoinListEntries(const std::vector<std::string>& entries) {
  std::string out;
  size_t total = 0;
  for (const auto& e : entries) total += e.size() + 2;
  out.reserve(total);
  for (const auto& e : entries) {
    out += e;
    out += kCrLf;
  }
  return out;
}

size_t FindLineBreak(std::string_view text, size_t from) {
  const char* const p = text.data();
  const size_t n = text.size();
  size_t i = from;
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  constexpr uint64_t kCr = kOnes * '\r', kLf = kOnes * '\n';
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    // Non-zero exactly when some byte of w is a CR or an LF; its lowest set
    // bit marks the first such byte (higher ones may be false).
    const uint64_t cr = w ^ kCr, lf = w ^ kLf;
    const uint64_t hits = (((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf)) & kHigh;
    if (hits == 0) continue;
    if constexpr (std::endian::native == std::endian::little) return i + static_cast<size_t>(std::countr_zero(hits) >> 3);
    break;
  }
  for (; i < n; ++i)
    if (p[i] == '\r' || p[i] == '\n') return i;
  return n;
}

size_t FindByteRun(std::string_view text, size_t from, char c, size_t length) {
  const size_t n = text.size();
  if (length == 0) return from <= n ? from : std::string_view::npos;
  size_t i = from;
  // No run starts before i. A run from i to i + length - 1 must hold the
  // byte at i + length - 1; when that byte is not c, none starts up to it.
  while (i + length <= n) {
    const size_t last = i + length - 1;
    if (text[last] != c) {
      i = last + 1;
      continue;
    }
    size_t start = last;
    while (start > i && text[start - 1] == c) --start;
    size_t end = last + 1;
    while (end < start + length && end < n && text[end] == c) ++end;
    if (end == start + length) return start;
    // The byte at `end` ends every run that starts up to it.
    i = end + 1;
  }
  return std::string_view::npos;
}

std::string NormalizeNoteText(std::string_view bytes) {
  std::string_view s = UpToNul(bytes);
  std::string out;
  out.reserve(s.size() + s.size() / 32);
  const size_t n = s.size();
  size_t i = 0;
  while (i < n) {
    // Copy the run up to the next break in one go; notes are mostly text.
    size_t j = FindLineBreak(s, i);
    out.append(s.data() + i, j - i);
    if (j == n) break;
    out += kCrLf;
    j += (s[j] == '\r' && j + 1 < n && s[j + 1] == '\n') ? 2 : 1;
    i = j;
  }
  return out;
}

namespace {

// No NUL, and every CR and LF stand together as CR LF. Eight bytes at a
// time: each LF must sit one byte after a CR.
bool IsNormalNoteText(std::string_view s) {
  const char* const p = s.data();
  const size_t n = s.size();
  size_t i = 0;
  bool afterCr = false;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kOnes = 0x0101010101010101ull, kLow7 = 0x7F7F7F7F7F7F7F7Full;
    // The high bit of each byte of x that is 0, and only of those.
    const auto zeros = [](uint64_t x) { return ~(((x & kLow7) + kLow7) | x | kLow7); };
    uint64_t carry = 0;  // the high bit of byte 0 when the byte before was a CR
    for (; i + 8 <= n; i += 8) {
      uint64_t w;
      std::memcpy(&w, p + i, 8);
      const uint64_t cr = zeros(w ^ (kOnes * '\r')), lf = zeros(w ^ (kOnes * '\n'));
      if (zeros(w) != 0 || lf != ((cr << 8) | carry)) return false;
      carry = cr >> 56;
    }
    afterCr = carry != 0;
  }
  for (; i < n; ++i) {
    const char c = p[i];
    if (c == '\0' || (c == '\n') != afterCr) return false;
    afterCr = c == '\r';
  }
  return !afterCr;
}

}  // namespace

std::string NormalizeNoteText(std::string&& bytes) {
  if (IsNormalNoteText(bytes)) return std::move(bytes);
  return NormalizeNoteText(std::string_view(bytes));
}

std::vector<std::string> TextLines(std::string_view text) {
  std::vector<std::string> out;
  ForEachLine(text, [&](std::string_view line) { out.emplace_back(line); });
  return out;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) out += kCrLf;
    out += lines[i];
  }
  return out;
}

std::string SingleLine(std::string_view text) {
  const size_t end = text.find_first_of(std::string_view("\r\n\0", 3));
  return std::string(text.substr(0, end));
}

std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool SameAsciiName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace kelp
