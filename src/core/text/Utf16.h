#pragma once
// A text file another program wrote as UTF-16 (Windows' "Unicode"), known by
// its byte order mark, turned into the UTF-8 a note holds.
#include <optional>
#include <string>
#include <string_view>

namespace kelp {

// The UTF-8 of `bytes` when they start with a UTF-16 byte order mark (FF FE
// little-endian, FE FF big-endian), the mark itself dropped; nullopt for
// anything else. A lone surrogate, or an odd last byte, becomes U+FFFD.
std::optional<std::string> Utf16ToUtf8(std::string_view bytes);

}  // namespace kelp
