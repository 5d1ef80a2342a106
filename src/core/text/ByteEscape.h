#pragma once
// Note bytes are shown as UTF-8. Bytes that are not part of valid UTF-8 are
// carried through the editor as private-use code points U+F780..U+F7FF and
// turned back into the same bytes on the way out, so any file survives a
// load / edit / save round trip unchanged.
#include <string>
#include <string_view>

namespace kelp {

// Length of the valid UTF-8 sequence at s[i] (1 to 4) with its code point,
// or 0 when the bytes there are not valid UTF-8 (overlong forms, surrogates
// and values above U+10FFFF are not).
size_t Utf8SequenceAt(std::string_view s, size_t i, char32_t& codePoint);

inline constexpr char32_t kEscapeBase = 0xF700;  // byte b (0x80..0xFF) -> U+F700 + b

// Bytes -> valid UTF-8, undecodable bytes escaped.
std::string BytesToDisplayUtf8(std::string_view bytes);

// Valid UTF-8 (as produced above, possibly edited) -> bytes.
std::string DisplayUtf8ToBytes(std::string_view utf8);
// The same in place: no byte is longer than its escape.
void DisplayUtf8ToBytesInPlace(std::string& utf8);

// Whether BytesToDisplayUtf8 would change these bytes. Most notes are
// valid UTF-8 with nothing to escape and go to the widgets as they are.
bool NeedsDisplayEscape(std::string_view bytes);

// Whether DisplayUtf8ToBytes would change this text: it holds an escaped byte.
bool HoldsEscapedBytes(std::string_view utf8);

// The CR of every CR LF dropped, as the editor holds a note; lone CRs stay.
std::string CrLfToLf(std::string_view text);

// UTF-8 of the editor's raw text, whose blocks are separated by U+2029
// (a U+2029 of the note itself is escaped), with CR LF between the blocks.
std::string ParagraphsToCrLf(std::string_view utf8);

// Bytes of the character at s[i] as the editor shows it: a whole UTF-8
// sequence, or one byte where the byte is shown escaped. 0 at the end.
// Plain ASCII, the usual case, is answered here without a call.
size_t DisplayCharLengthPastAscii(std::string_view s, size_t i);
inline size_t DisplayCharLength(std::string_view s, size_t i) {
  if (i >= s.size()) return 0;
  return static_cast<unsigned char>(s[i]) < 0x80 ? 1 : DisplayCharLengthPastAscii(s, i);
}

// The first n characters of s (all of s when it is shorter).
std::string_view FirstDisplayChars(std::string_view s, size_t n);

}  // namespace kelp
