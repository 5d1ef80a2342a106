#pragma once
// Byte-text helpers shared by every part of the core. Text is kept as bytes
// (std::string) exactly as it stands in the notebook files.
#include <string>
#include <string_view>
#include <vector>

namespace kelp {

inline constexpr std::string_view kCrLf = "\r\n";

// The part of a file that counts: everything before its first NUL byte.
std::string_view UpToNul(std::string_view bytes);

// Splits a list file into entries. CR LF, a lone CR and a lone LF each end a
// line; a break after the last entry adds no entry.
std::vector<std::string> SplitListEntries(std::string_view bytes);

// Each entry followed by CR LF, the last one too; an empty list is 0 bytes.
std::string JoinListEntries(const std::vector<std::string>& entries);

// Where the next CR or LF stands at or after `from`, or text.size() when
// there is none. Eight bytes at a time: notes are mostly short lines, where
// a memchr per line costs more than the line.
size_t FindLineBreak(std::string_view text, size_t from);

// Where the line after a break at `end` starts: CR LF is one break.
inline size_t AfterLineBreak(std::string_view text, size_t end) {
  return end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? end + 2 : end + 1;
}

// Where the first run of `length` bytes `c` starts at or after `from`, or
// npos. It looks at about one byte in `length`.
size_t FindByteRun(std::string_view text, size_t from, char c, size_t length);

// Calls emit(line) for each of the text's own lines, without their breaks
// (CR LF, a lone CR and a lone LF each end one); a final break starts no
// further line and an empty text has none.
template <class Emit>
void ForEachLine(std::string_view text, Emit&& emit) {
  size_t start = 0;
  const size_t n = text.size();
  while (start < n) {
    size_t end = FindLineBreak(text, start);
    emit(text.substr(start, end - start));
    start = AfterLineBreak(text, end);
  }
}

// The same lines, as views into the text.
std::vector<std::string_view> LineViews(std::string_view text);

// A note file's content as the editor holds it: cut at the first NUL, every
// lone CR and lone LF turned into CR LF.
std::string NormalizeNoteText(std::string_view bytes);
// The same for bytes the caller gives up: a text that is already so comes
// back as it is, without a copy.
std::string NormalizeNoteText(std::string&& bytes);

// The logical lines of a text: the last line break ends the last line and
// starts no other; an empty text has no lines.
std::vector<std::string> TextLines(std::string_view text);

// Lines joined by CR LF, without a final break.
std::string JoinLines(const std::vector<std::string>& lines);

// A prompt's answer as one name: cut at its first CR, LF or NUL, which a
// name can never hold (they would split or end a list file's entry).
std::string SingleLine(std::string_view text);

// ASCII-only lower case, used where names are compared without case.
std::string AsciiLower(std::string_view s);
// Equal but for the case of A to Z.
bool SameAsciiName(std::string_view a, std::string_view b);

}  // namespace kelp
