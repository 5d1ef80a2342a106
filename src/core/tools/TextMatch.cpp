#include "tools/TextMatch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "text/ByteEscape.h"
#include "text/Lines.h"
#include "text/TableText.h"

namespace kelp {

namespace {

constexpr size_t npos = std::string_view::npos;

bool IsAsciiLetter(unsigned char c) {
  const unsigned char lower = c | 0x20;
  return lower >= 'a' && lower <= 'z';
}

// Characters of `line` before byte `offset`; a character that `offset`
// falls inside counts when `straddling` is set.
int CharsBefore(std::string_view line, size_t offset, bool straddling) {
  int k = 0;
  size_t i = 0;
  while (i < offset && i < line.size()) {
    const size_t n = DisplayCharLength(line, i);
    if (i + n > offset && !straddling) break;
    i += n;
    ++k;
  }
  return k;
}

// Calls fn(line, index) for each text line of a note file until it returns false.
template <class Fn>
void ForEachNoteLine(std::string_view bytes, Fn&& fn) {
  const std::string_view s = UpToNul(bytes);
  size_t start = 0;
  for (int i = 0; start < s.size(); ++i) {
    const size_t end = FindLineBreak(s, start);
    if (!fn(s.substr(start, end - start), i)) return;
    start = AfterLineBreak(s, end);
  }
}

}  // namespace

FoldedText::FoldedText(std::string_view text, bool matchCase) : lower_(text), mask_(text.size(), '\0') {
  if (matchCase) return;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!IsAsciiLetter(c)) continue;
    lower_[i] = static_cast<char>(c | 0x20);
    mask_[i] = 0x20;
  }
}

bool FoldedText::MatchesAt(const char* p) const {
  for (size_t j = 0; j < lower_.size(); ++j)
    if ((p[j] | mask_[j]) != lower_[j]) return false;
  return true;
}

size_t FoldedText::FindIn(std::string_view hay, size_t from) const {
  const size_t n = lower_.size();
  if (n == 0 || hay.size() < n || from > hay.size() - n) return npos;
  const auto* s = reinterpret_cast<const unsigned char*>(hay.data());
  const size_t last = hay.size() - n;  // the last place a match can start
  // A byte b fits a byte of the text when (b | mask) == lower: for a letter
  // exactly its two cases do, for any other byte only itself. Places whose
  // first and last bytes both fit are few; only those are compared whole.
  const unsigned char firstMask = static_cast<unsigned char>(mask_[0]);
  const unsigned char firstByte = static_cast<unsigned char>(lower_[0]);
  const unsigned char lastMask = static_cast<unsigned char>(mask_[n - 1]);
  const unsigned char lastByte = static_cast<unsigned char>(lower_[n - 1]);
  // A round of places at a time, in a loop of fixed length without
  // branches, which the compiler turns into vector compares.
  constexpr size_t kRound = 32;
  size_t i = from;
  for (; i + kRound <= last + 1; i += kRound) {
    const unsigned char* first = s + i;
    const unsigned char* lastOf = first + n - 1;
    unsigned char fits[kRound];
    for (size_t k = 0; k < kRound; ++k)
      fits[k] = static_cast<unsigned char>(((first[k] | firstMask) == firstByte) & ((lastOf[k] | lastMask) == lastByte));
    uint64_t any[kRound / 8];
    std::memcpy(any, fits, kRound);
    if ((any[0] | any[1] | any[2] | any[3]) == 0) continue;
    for (size_t k = 0; k < kRound; ++k)
      if (fits[k] && MatchesAt(hay.data() + i + k)) return i + k;
  }
  for (; i <= last; ++i)
    if (MatchesAt(hay.data() + i)) return i;
  return npos;
}

std::optional<NoteMatch> FindInNote(std::string_view bytes, const FoldedText& text, int startLine, int startChar) {
  size_t lineStart = 0;
  for (int line = 0; line < startLine; ++line) {
    const size_t end = FindLineBreak(bytes, lineStart);
    if (end >= bytes.size()) return std::nullopt;  // the text has no such line
    lineStart = AfterLineBreak(bytes, end);
  }
  // Characters of the start line before startChar belong to display lines
  // above the start.
  size_t from = lineStart;
  {
    const std::string_view line = bytes.substr(lineStart, FindLineBreak(bytes, lineStart) - lineStart);
    size_t i = 0;
    for (int k = 0; k < startChar && i < line.size(); ++k) i += DisplayCharLength(line, i);
    from += i;
  }
  // The whole rest of the file at once: the text holds no break, so the
  // first place it stands is the first occurrence in its line.
  const size_t hit = text.FindIn(bytes, from);
  if (hit == npos || std::memchr(bytes.data(), '\0', hit)) return std::nullopt;
  int line = startLine;
  size_t end = FindLineBreak(bytes, lineStart);
  while (end < hit) {
    lineStart = AfterLineBreak(bytes, end);
    ++line;
    end = FindLineBreak(bytes, lineStart);
  }
  const std::string_view shown = bytes.substr(lineStart, end - lineStart);
  const size_t at = hit - lineStart;
  return NoteMatch{line, CharsBefore(shown, at, false), CharsBefore(shown, at + text.size(), true)};
}

GridCell CellOfLine(std::string_view bytes, int line) {
  GridCell cell{0, 0};
  ForEachNoteLine(bytes, [&](std::string_view text, int i) {
    const bool rowBreak = IsRowBreak(text);
    if (i == line) {
      if (rowBreak) cell = {0, cell.row + 1};
      return false;
    }
    if (rowBreak) cell = {0, cell.row + 1};
    else ++cell.col;
    return true;
  });
  return cell;
}

int LineOfCell(std::string_view bytes, GridCell cell) {
  int row = 0, col = 0, found = -1, count = 0;
  ForEachNoteLine(bytes, [&](std::string_view text, int i) {
    count = i + 1;
    if (IsRowBreak(text)) {
      // The row ends here without a line for the cell.
      if (row == cell.row) found = i;
      ++row;
      col = 0;
    } else {
      if (row == cell.row && col == cell.col) found = i;
      ++col;
    }
    return found < 0;
  });
  return found >= 0 ? found : count;
}

}  // namespace kelp
