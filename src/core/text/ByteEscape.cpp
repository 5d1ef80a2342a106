#include "text/ByteEscape.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "text/Lines.h"

namespace kelp {

namespace {

bool IsEscapePoint(char32_t cp) { return cp >= kEscapeBase + 0x80 && cp <= kEscapeBase + 0xFF; }

// Code points the widgets would not keep as they are: our own escape range;
// the paragraph separator and U+FDD0/U+FDD1, which the editor turns into
// line breaks; and a byte-order mark at the very start, which Qt drops.
bool ShownByteByByte(char32_t cp, size_t offset) {
  return IsEscapePoint(cp) || cp == 0x2029 || cp == 0xFDD0 || cp == 0xFDD1 || (cp == 0xFEFF && offset == 0);
}

// UTF-8 of the escape code point of byte b (0x80..0xFF): three bytes.
void AppendEscape(std::string& out, unsigned char b) {
  const char32_t cp = kEscapeBase + b;
  const char utf8[3] = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                        static_cast<char>(0x80 | (cp & 0x3F))};
  out.append(utf8, 3);
}

// Index of the first byte from i on that is not ASCII, or s.size().
size_t SkipAscii(std::string_view s, size_t i) {
  constexpr uint64_t kHighBits = 0x8080808080808080ULL;
  // Eight bytes at a time: notes are mostly ASCII.
  while (i + 8 <= s.size()) {
    uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    if (w & kHighBits) break;
    i += 8;
  }
  while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
  return i;
}

// U+2029 in UTF-8.
constexpr std::string_view kParagraphSeparator = "\xE2\x80\xA9";

// Length of the character at s[i], a byte 0x80 or above, when the widgets
// show it as it is; 0 when its bytes are escaped. Forced inline: it runs
// once per character, and a call costs as much as the check.
[[gnu::always_inline]] inline size_t KeptLength(std::string_view s, size_t i) {
  const auto continues = [s](size_t k) { return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
  const unsigned char c = static_cast<unsigned char>(s[i]);
  // Checked without decoding: the two-byte characters and the three-byte
  // ones from U+1000 to U+CFFF but U+2xxx, where none is escaped and every
  // continuation byte is allowed.
  if (c >= 0xC2 && c <= 0xDF) return continues(i + 1) ? 2 : 0;
  if (c >= 0xE1 && c <= 0xEC && c != 0xE2) return continues(i + 1) && continues(i + 2) ? 3 : 0;
  char32_t cp;
  const size_t len = Utf8SequenceAt(s, i, cp);
  return (len == 0 || ShownByteByByte(cp, i)) ? 0 : len;
}

}  // namespace

size_t Utf8SequenceAt(std::string_view s, size_t i, char32_t& cp) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t len;
  char32_t min;
  if (c < 0x80) { cp = c; return 1; }
  if (c >= 0xC2 && c <= 0xDF) { len = 2; cp = c & 0x1F; min = 0x80; }
  else if (c >= 0xE0 && c <= 0xEF) { len = 3; cp = c & 0x0F; min = 0x800; }
  else if (c >= 0xF0 && c <= 0xF4) { len = 4; cp = c & 0x07; min = 0x10000; }
  else return 0;
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    unsigned char cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (cc & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

bool NeedsDisplayEscape(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      i = SkipAscii(s, i + 1);
      continue;
    }
    const size_t len = KeptLength(s, i);
    if (len == 0) return true;
    i += len;
  }
  return false;
}

bool HoldsEscapedBytes(std::string_view s) {
  // An escape code point is EF 9E xx or EF 9F xx; EF is never a continuation
  // byte, so wherever it stands it starts the sequence that is decoded.
  for (size_t i = s.find('\xEF'); i != std::string_view::npos; i = s.find('\xEF', i + 1)) {
    char32_t cp;
    if (Utf8SequenceAt(s, i, cp) == 3 && IsEscapePoint(cp)) return true;
  }
  return false;
}

std::string CrLfToLf(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t from = 0;
  // Each run ends before a CR whose LF starts the next run.
  for (size_t cr = s.find(kCrLf); cr != std::string_view::npos; cr = s.find(kCrLf, cr + 2)) {
    out.append(s.data() + from, cr - from);
    from = cr + 1;
  }
  out.append(s.data() + from, s.size() - from);
  return out;
}

std::string ParagraphsToCrLf(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t from = 0;
  for (size_t p = s.find(kParagraphSeparator); p != std::string_view::npos; p = s.find(kParagraphSeparator, from)) {
    out.append(s.data() + from, p - from);
    out.append(kCrLf);
    from = p + kParagraphSeparator.size();
  }
  out.append(s.data() + from, s.size() - from);
  return out;
}

size_t DisplayCharLengthPastAscii(std::string_view s, size_t i) {
  // Same rule as BytesToDisplayUtf8: what it escapes shows one byte per character.
  return std::max<size_t>(KeptLength(s, i), 1);
}

std::string_view FirstDisplayChars(std::string_view s, size_t n) {
  size_t i = 0;
  while (n > 0 && i < s.size()) {
    i += DisplayCharLength(s, i);
    --n;
  }
  return s.substr(0, i);
}

std::string BytesToDisplayUtf8(std::string_view s) {
  std::string out;
  // An escape is three bytes for one; room never written to costs no memory.
  out.reserve(s.size() + s.size() / 2);
  size_t copied = 0;  // bytes before this are in out
  for (size_t i = 0; i < s.size();) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      i = SkipAscii(s, i + 1);
      continue;
    }
    if (const size_t len = KeptLength(s, i)) {
      i += len;
      continue;
    }
    // Escaped byte by byte, so the way back restores exactly these bytes.
    out.append(s.data() + copied, i - copied);
    AppendEscape(out, static_cast<unsigned char>(s[i]));
    copied = ++i;
  }
  out.append(s.data() + copied, s.size() - copied);
  return out;
}

void DisplayUtf8ToBytesInPlace(std::string& s) {
  char* const data = s.data();
  size_t kept = 0;    // bytes of the result so far, at the front
  size_t copied = 0;  // what is read up to here is in the result
  // Only an escape changes; it starts with EF, which is never a continuation
  // byte. Anything else, even bytes that are not valid UTF-8, stays.
  for (size_t i = s.find('\xEF'); i != std::string::npos; i = s.find('\xEF', i + 1)) {
    char32_t cp;
    if (Utf8SequenceAt(s, i, cp) != 3 || !IsEscapePoint(cp)) continue;
    std::memmove(data + kept, data + copied, i - copied);
    kept += i - copied;
    data[kept++] = static_cast<char>(cp - kEscapeBase);
    i += 2;
    copied = i + 1;
  }
  std::memmove(data + kept, data + copied, s.size() - copied);
  s.resize(kept + s.size() - copied);
}

std::string DisplayUtf8ToBytes(std::string_view s) {
  std::string out(s);
  DisplayUtf8ToBytesInPlace(out);
  return out;
}

}  // namespace kelp
