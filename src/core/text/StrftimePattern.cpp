/*
 * Translates a strftime format in two stages: Read splits it into fields and literals, calling
 * itself for conversions that stand for several others, and the public functions then check or
 * search the cleaned list. Each field keeps its conversion letter beside its pattern letters,
 * because the letters alone are ambiguous: months and minutes both become m, and both hour clocks
 * become h. A single conversion that cannot be expressed clears a flag shared by the nested reads,
 * and the whole format is then refused instead of being translated in part.
 */
#include "text/StrftimePattern.h"

#include "text/PatternPieces.h"

#include <cstring>
#include <vector>

namespace kelp {

namespace {

constexpr std::string_view kPosixAmPm = "%I:%M:%S %p";

// A field's source letter is its strftime conversion.
using Piece = PatternPiece;

struct Pieces {
  std::vector<Piece> list;
  bool ok = true;

  void Literal(std::string_view text) {
    // Text that arrives in parts, as "a%%b" does, becomes one piece, so the separator searches can
    // look at direct neighbours.
    if (!list.empty() && list.back().kind == Piece::Literal) list.back().text += text;
    else list.push_back({Piece::Literal, std::string(text)});
  }
  void Field(std::string letters, char conversion) { list.push_back({Piece::Field, std::move(letters), conversion}); }
};

// Reads `format` into pieces; `depth` keeps %r from standing for itself.
void Read(std::string_view format, std::string_view ampm, int depth, Pieces& out) {
  for (size_t i = 0; i < format.size() && out.ok;) {
    if (format[i] != '%') {
      const size_t next = format.find('%', i);
      out.Literal(format.substr(i, next == std::string_view::npos ? std::string_view::npos : next - i));
      i = next == std::string_view::npos ? format.size() : next;
      continue;
    }
    ++i;
    // Flags, width and modifier, as glibc reads them.
    bool noPad = false;
    // The loop also takes leading zeros, so a digit from 1 to 9 after it can only begin a width.
    while (i < format.size() && std::strchr("_-0^#", format[i])) {
      if (format[i] == '-') noPad = true;
      else if (format[i] != '0') out.ok = false;  // blanks or another case
      ++i;
    }
    if (i < format.size() && format[i] >= '1' && format[i] <= '9') out.ok = false;  // a width
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
    if (i < format.size() && format[i] == 'E') out.ok = false;  // an era
    if (i < format.size() && (format[i] == 'E' || format[i] == 'O')) ++i;
    // A format that ends inside a conversion, such as a lone "%" at the end, is refused here
    // before the next read would run past it.
    if (i >= format.size() || !out.ok) {
      out.ok = false;
      return;
    }
    const char c = format[i++];
    // "%d" gives "dd" and "%-d" gives "d"; the conversion is stored as well, since the letter does
    // not tell H from I.
    auto number = [&](char letter) { out.Field(std::string(noPad ? 1 : 2, letter), c); };
    switch (c) {
      case 'd': number('d'); break;
      case 'm': number('m'); break;
      case 'H': number('h'); break;
      case 'I': number('h'); break;
      case 'M': number('m'); break;
      case 'S': number('s'); break;
      case 'y':
        if (noPad) out.ok = false;  // "5" for 2005: the letters have no such year
        else out.Field("yy", c);
        break;
      case 'Y': out.Field("yyyy", c); break;
      case 'b':
      case 'h': out.Field("mmm", 'b'); break;
      case 'B': out.Field("mmmm", c); break;
      case 'a': out.Field("ddd", c); break;
      case 'A': out.Field("dddd", c); break;
      case 'p': out.Field("tt", c); break;
      case 'Z':
      case 'z': out.list.push_back({Piece::Dropped, {}}); break;
      case 'n': out.Literal("\n"); break;
      case 't': out.Literal("\t"); break;
      case '%': out.Literal("%"); break;
      case 'T': Read("%H:%M:%S", {}, depth + 1, out); break;
      case 'R': Read("%H:%M", {}, depth + 1, out); break;
      case 'D': Read("%m/%d/%y", {}, depth + 1, out); break;
      case 'F': Read("%Y-%m-%d", {}, depth + 1, out); break;
      case 'r':
        // The text for %r is read at depth 1, so a %r inside it stops here instead of expanding
        // without end.
        if (depth > 0) out.ok = false;
        else Read(ampm.empty() ? kPosixAmPm : ampm, {}, depth + 1, out);
        break;
      default: out.ok = false; break;
    }
  }
}

bool IsHour(char c) { return c == 'H' || c == 'I'; }

std::optional<std::vector<Piece>> PiecesOf(std::string_view format, std::string_view ampm) {
  Pieces read;
  Read(format, ampm, 0, read);
  if (!read.ok) return std::nullopt;
  return WithoutDropped(std::move(read.list));
}

std::string Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return std::string(s);
}

// A separator is punctuation: no ASCII letter, nothing beyond ASCII.
std::string AsSeparator(std::string_view text) {
  std::string s = Trimmed(text);
  for (const char ch : s) {
    // Where char is signed, a byte such as 0xEB would compare as negative and pass the test for
    // bytes beyond ASCII.
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return {};
  }
  return s;
}

}  // namespace

std::optional<std::string> PatternFromStrftime(std::string_view format, std::string_view ampm) {
  const auto pieces = PiecesOf(format, ampm);
  if (!pieces) return std::nullopt;
  bool amPm = false, hour24 = false, hour12 = false;
  for (const Piece& p : *pieces) {
    amPm = amPm || p.source == 'p';
    hour24 = hour24 || p.source == 'H';
    hour12 = hour12 || p.source == 'I';
  }
  // The letters write a 12-hour clock exactly when the pattern holds AM/PM.
  if ((hour12 && !amPm) || (hour24 && amPm)) return std::nullopt;
  std::string out;
  bool afterHour = false;
  for (const Piece& p : *pieces) {
    if (p.kind == Piece::Literal) {
      out += QuoteLiteral(p.text);
      continue;
    }
    // An m after an hour reads as minutes, anywhere else as the month.
    if (p.source == 'M' && !afterHour) return std::nullopt;
    if (p.source == 'm' && afterHour) return std::nullopt;
    // Literals skip this line, so the hour is still remembered across the ":" of "%H:%M". Any
    // other field clears it: in "%H:%S:%M" the minutes follow the seconds, and the format is
    // refused.
    afterHour = IsHour(p.source);
    out += p.text;
  }
  // Nothing is left of an empty format, or of one that held only a time zone.
  if (out.empty()) return std::nullopt;
  return out;
}

std::string StrftimeDateSeparator(std::string_view format) {
  const auto pieces = PiecesOf(format, {});
  if (!pieces) return {};
  const auto& l = *pieces;
  // The bounds leave a piece on both sides of k, so text before the first field or after the last
  // is never taken: "%d.%m.%Y" has five pieces, and k = 1 finds ".".
  for (size_t k = 1; k + 1 < l.size(); ++k)
    if (l[k].kind == Piece::Literal && l[k - 1].kind == Piece::Field && l[k + 1].kind == Piece::Field)
      return AsSeparator(l[k].text);
  return {};
}

std::string StrftimeTimeSeparator(std::string_view format, std::string_view ampm) {
  const auto pieces = PiecesOf(format, ampm);
  if (!pieces) return {};
  const auto& l = *pieces;
  // Literal pieces have source 0, so these tests match fields only; "%I.%M %p" gives ".".
  for (size_t k = 1; k + 1 < l.size(); ++k)
    if (l[k].kind == Piece::Literal && IsHour(l[k - 1].source) && l[k + 1].source == 'M')
      return AsSeparator(l[k].text);
  return {};
}

}  // namespace kelp
