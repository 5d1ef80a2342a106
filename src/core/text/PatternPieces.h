#pragma once
// A regional date or time format read into pieces, whichever table it came
// from (the C library's or Qt's), on its way to the letters of
// FormatDatePattern.
#include <string>
#include <vector>

namespace kelp {

struct PatternPiece {
  enum Kind { Field, Literal, Dropped } kind;
  std::string text;  // the pattern letters of a field, the bytes of literal text
  char source = 0;   // a field's letter in the format it was read from
};

// Leaves the dropped fields (the time zone, milliseconds) out, with what only
// framed them: brackets left empty, and blanks and commas at the ends of the
// whole; neighbouring literal text is joined.
std::vector<PatternPiece> WithoutDropped(std::vector<PatternPiece> pieces);

// Literal text in the pattern letters: quoted when a character in it would
// be read as a field or a separator.
std::string QuoteLiteral(const std::string& text);

}  // namespace kelp
