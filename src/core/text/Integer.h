#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace kelp {

// Reads a text as a 32-bit integer: leading spaces, then "$" and hex digits,
// or an optional sign and decimal digits, running to the end of the text.
std::optional<int32_t> ParseInteger(std::string_view text);

// ParseInteger, or fallback when the text is not an integer.
int32_t TextToInt(std::string_view text, int32_t fallback);

}  // namespace kelp
