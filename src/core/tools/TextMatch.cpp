#include "tools/TextMatch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// A stretch both sequences share: `length` items from `before` in the first
// and from `after` in the second.
struct Shared {
  size_t before, after, length;
};

// The stretches two sequences share, in order, as a shortest edit from the
// first to the second leaves them (Myers' greedy walk); the start and the
// end they share are taken off first. With more edits in between than the
// walk may take (it costs the length of what is left times the edits), only
// those two.
template <class Same>
std::vector<Shared> SharedStretches(size_t n, size_t m, Same same) {
  size_t head = 0;
  while (head < n && head < m && same(head, head)) ++head;
  size_t tail = 0;
  while (tail < n - head && tail < m - head && same(n - 1 - tail, m - 1 - tail)) ++tail;
  std::vector<Shared> out;
  if (head) out.push_back({0, 0, head});
  const int N = static_cast<int>(n - head - tail), M = static_cast<int>(m - head - tail);
  const auto eq = [&](int x, int y) { return same(head + static_cast<size_t>(x), head + static_cast<size_t>(y)); };
  // v[k] is the furthest x on diagonal k = x - y; trace[d] is v before edit d.
  constexpr long kMaxSteps = 50'000'000;
  const int limit = static_cast<int>(std::min<long>({1000, N + M, kMaxSteps / std::max(1, N + M)}));
  std::vector<int> v(static_cast<size_t>(2 * limit + 3), 0);
  const int offset = limit + 1;
  std::vector<std::vector<int>> trace;
  int found = -1;
  for (int d = 0; d <= limit && found < 0; ++d) {
    trace.push_back(v);
    for (int k = -d; k <= d; k += 2) {
      int x = (k == -d || (k != d && v[static_cast<size_t>(offset + k - 1)] < v[static_cast<size_t>(offset + k + 1)]))
                  ? v[static_cast<size_t>(offset + k + 1)]
                  : v[static_cast<size_t>(offset + k - 1)] + 1;
      int y = x - k;
      while (x < N && y < M && eq(x, y)) ++x, ++y;
      v[static_cast<size_t>(offset + k)] = x;
      if (x >= N && y >= M) {
        found = d;
        break;
      }
    }
  }
  std::vector<Shared> middle;
  if (found >= 0) {
    int x = N, y = M;
    for (int d = found; d >= 0; --d) {
      const std::vector<int>& w = trace[static_cast<size_t>(d)];
      const int k = x - y;
      const int prevK = (k == -d || (k != d && w[static_cast<size_t>(offset + k - 1)] < w[static_cast<size_t>(offset + k + 1)]))
                            ? k + 1
                            : k - 1;
      const int prevX = d > 0 ? w[static_cast<size_t>(offset + prevK)] : 0;
      const int prevY = d > 0 ? prevX - prevK : 0;
      // The run of shared items that ends at (x, y).
      const int run = std::min(x - prevX - (d > 0 && prevK == k - 1 ? 1 : 0), y - prevY - (d > 0 && prevK == k + 1 ? 1 : 0));
      if (run > 0)
        middle.push_back({head + static_cast<size_t>(x - run), head + static_cast<size_t>(y - run), static_cast<size_t>(run)});
      x = prevX;
      y = prevY;
    }
  }
  out.insert(out.end(), middle.rbegin(), middle.rend());
  if (tail) out.push_back({n - tail, m - tail, tail});
  return out;
}

// Where place `at` of the first sequence (an item, or the end at == n)
// stands in the second: the same item where it is shared; inside a changed
// stretch, as far into what replaced it as it was into what was there, at
// most to its end.
size_t MapThrough(const std::vector<Shared>& shared, size_t m, size_t at, bool* isShared = nullptr) {
  if (isShared) *isShared = false;
  size_t before = 0, after = 0;  // where the changed stretch after the last shared one starts
  size_t afterEnd = m;
  for (const Shared& s : shared) {
    if (at < s.before) {
      afterEnd = s.after;
      break;
    }
    if (at < s.before + s.length) {
      if (isShared) *isShared = true;
      return s.after + (at - s.before);
    }
    before = s.before + s.length;
    after = s.after + s.length;
  }
  return std::min(after + (at - before), afterEnd);
}

// Byte offset of character `chars` of `line`, at most its end.
size_t ByteOfChar(std::string_view line, int chars) {
  size_t i = 0;
  for (int k = 0; k < chars && i < line.size(); ++k) i += DisplayCharLength(line, i);
  return i;
}

}  // namespace

NoteMatch MatchInEditedText(std::string_view fileBytes, std::string_view edited, const NoteMatch& match) {
  const std::vector<std::string_view> was = LineViews(UpToNul(fileBytes)), now = LineViews(edited);
  if (match.line < 0 || static_cast<size_t>(match.line) >= was.size()) return match;
  const auto sameLine = [&](size_t a, size_t b) { return was[a] == now[b]; };
  const std::vector<Shared> lines = SharedStretches(was.size(), now.size(), sameLine);
  const size_t line = static_cast<size_t>(match.line);
  // The changed stretch that holds the line: between the shared stretches
  // around it, taking in the short ones (a blank line that happens to be
  // shared must not split what was typed from what it replaced).
  constexpr size_t kShortStretch = 3;
  size_t next = 0;  // the first shared stretch after the line
  while (next < lines.size() && lines[next].before <= line) {
    const Shared& s = lines[next];
    if (line < s.before + s.length) return {static_cast<int>(s.after + (line - s.before)), match.fromChar, match.toChar};
    ++next;
  }
  size_t prev = next;  // one past the last shared stretch before the line that is kept
  while (prev > 0 && lines[prev - 1].length <= kShortStretch) --prev;
  while (next < lines.size() && lines[next].length <= kShortStretch) ++next;
  const size_t gapWas = prev > 0 ? lines[prev - 1].before + lines[prev - 1].length : 0;
  const size_t gapNow = prev > 0 ? lines[prev - 1].after + lines[prev - 1].length : 0;
  const size_t gapWasEnd = next < lines.size() ? lines[next].before : was.size();
  const size_t gapNowEnd = next < lines.size() ? lines[next].after : now.size();

  // The line was changed: the changed lines of each side as one text, lined
  // up byte by byte, and the match's bytes found in the edited one.
  auto join = [](const std::vector<std::string_view>& ls, size_t from, size_t to, std::vector<size_t>& starts) {
    std::string out;
    for (size_t i = from; i < to; ++i) {
      starts.push_back(out.size());
      out.append(ls[i]);
      out += '\n';
    }
    return out;
  };
  std::vector<size_t> wasStarts, nowStarts;
  const std::string a = join(was, gapWas, gapWasEnd, wasStarts), b = join(now, gapNow, gapNowEnd, nowStarts);
  if (b.empty()) return {static_cast<int>(std::min(gapNow, now.empty() ? 0 : now.size() - 1)), 0, 0};
  const std::string_view matchLine = was[line];
  const size_t base = wasStarts[line - gapWas];
  const size_t fromByte = base + ByteOfChar(matchLine, match.fromChar);
  const size_t toByte = base + ByteOfChar(matchLine, match.toChar);
  const std::vector<Shared> bytes = SharedStretches(a.size(), b.size(), [&](size_t x, size_t y) { return a[x] == b[y]; });
  const size_t from = MapThrough(bytes, b.size(), fromByte);
  // The end is the place after the match's last byte where that byte is
  // still there: text typed right after the match stays out of it.
  bool lastKept = false;
  size_t to = toByte > fromByte ? MapThrough(bytes, b.size(), toByte - 1, &lastKept) + 1 : from;
  if (!lastKept) to = MapThrough(bytes, b.size(), toByte);
  to = std::max(from, to);
  // The line the start now stands in; the end is cut to that line.
  const size_t k = static_cast<size_t>(std::upper_bound(nowStarts.begin(), nowStarts.end(), std::min(from, b.size() - 1)) - nowStarts.begin()) - 1;
  const size_t lineStart = nowStarts[k];
  const std::string_view nowLine = now[gapNow + k];
  to = std::min(to, lineStart + nowLine.size());
  return {static_cast<int>(gapNow + k), CharsBefore(nowLine, from - lineStart, false),
          CharsBefore(nowLine, to - lineStart, true)};
}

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
  const size_t last = hay.size() - n;  // the last place a match can start
  // A byte b fits a byte of the text when (b | mask) == lower: for a letter
  // exactly its two cases do, for any other byte only itself. Places whose
  // first and last bytes both fit are few; only those are compared whole.
  const unsigned char firstMask = static_cast<unsigned char>(mask_[0]);
  const unsigned char firstByte = static_cast<unsigned char>(lower_[0]);
  const unsigned char lastMask = static_cast<unsigned char>(mask_[n - 1]);
  const unsigned char lastByte = static_cast<unsigned char>(lower_[n - 1]);
  constexpr size_t kRound = 32;
  size_t i = from;
#if defined(__SSE2__)
  // Sixteen places per compare; the bits of the places that fit are walked
  // one by one, so a round costs a few instructions when none does.
  const __m128i fm = _mm_set1_epi8(static_cast<char>(firstMask)), fb = _mm_set1_epi8(static_cast<char>(firstByte));
  const __m128i lm = _mm_set1_epi8(static_cast<char>(lastMask)), lb = _mm_set1_epi8(static_cast<char>(lastByte));
  const auto fitting = [&](const char* p) {
    const __m128i a = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), fm);
    const __m128i b = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n - 1)), lm);
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, fb), _mm_cmpeq_epi8(b, lb))));
  };
  for (; i + kRound <= last + 1; i += kRound) {
    const char* p = hay.data() + i;
    for (uint32_t bits = fitting(p) | (fitting(p + 16) << 16); bits != 0; bits &= bits - 1) {
      const int k = __builtin_ctz(bits);
      if (MatchesAt(p + k)) return i + static_cast<size_t>(k);
    }
  }
#else
  // A round of places at a time, in a loop of fixed length without
  // branches, which the compiler turns into vector compares.
  const auto* s = reinterpret_cast<const unsigned char*>(hay.data());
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
#endif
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
