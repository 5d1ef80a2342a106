#pragma once
// The C library's regional date and time formats (strftime's conversions,
// as nl_langinfo gives D_FMT, T_FMT and T_FMT_AMPM) in the letters of
// FormatDatePattern, so a compact date reads as the system's own short date
// (`date +%x`): 12/21/2024, 21.12.2024.
#include <optional>
#include <string>
#include <string_view>

namespace kelp {

// `format` as a pattern: a field for each conversion, literal text quoted
// wherever the letters would read it as a field or a separator (a "/" of
// the format is a slash, not the date separator). %r stands for `ampm`
// (POSIX's "%I:%M:%S %p" when empty); %T, %R, %D and %F for their parts. The
// time zone (%Z, %z) is left out with the blanks, commas and brackets that
// framed it; %O (other digits) writes ASCII digits. nullopt when the letters
// cannot write what the format writes: a blank-padded or case-changed
// conversion (%e, %k, %l, %_d, %^a, lower-case %P), an era (%E), a day of
// the year, a week number, a 12-hour clock without AM/PM (or AM/PM beside a
// 24-hour clock), minutes that do not follow an hour.
std::optional<std::string> PatternFromStrftime(std::string_view format, std::string_view ampm = {});

// The text between the first two date conversions, blanks around it
// dropped; empty when there is none or it holds a letter (as "년").
std::string StrftimeDateSeparator(std::string_view format);
// The text between the hours and the minutes, likewise ("." in "%H.%M").
std::string StrftimeTimeSeparator(std::string_view format, std::string_view ampm = {});

}  // namespace kelp
