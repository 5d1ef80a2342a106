#pragma once
// UTF-8 checks and conversions of the settings and language files.
#include <cstddef>
#include <string>
#include <string_view>

#include "text/ByteEscape.h"  // Utf8SequenceAt

namespace kelp {

bool IsValidUtf8(std::string_view s);

void AppendUtf8(std::string& out, char32_t codePoint);

// Windows-1252 bytes as UTF-8. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same
// number, as Windows converts them.
std::string Windows1252ToUtf8(std::string_view bytes);

// UTF-16 (without its byte-order mark) as UTF-8; an unpaired surrogate
// becomes U+FFFD, an odd last byte is dropped.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);

// The first n characters of valid UTF-8 (all of it when it is shorter).
std::string_view FirstUtf8Chars(std::string_view s, size_t n);

}  // namespace kelp
