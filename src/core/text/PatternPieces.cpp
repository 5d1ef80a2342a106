/*
 * Cleans up the pieces of a regional format once a reader has split it, and quotes literal text
 * for the pattern letters; each pass of the cleanup works on what the pass before it left.
 */
#include "text/PatternPieces.h"

#include <algorithm>
#include <cstring>

namespace kelp {

namespace {
bool IsBlankOrComma(char c) { return c == ' ' || c == ','; }
}  // namespace

std::vector<PatternPiece> WithoutDropped(std::vector<PatternPiece> pieces) {
  using Piece = PatternPiece;
  std::vector<Piece> kept;
  for (auto& p : pieces) {
    if (p.kind == Piece::Dropped) continue;
    // Joining must come before the bracket search: "(%Z)" arrives as "(", a dropped piece and ")",
    // and only the joined text holds "()".
    if (p.kind == Piece::Literal && !kept.empty() && kept.back().kind == Piece::Literal) kept.back().text += p.text;
    else kept.push_back(std::move(p));
  }
  for (auto& p : kept) {
    if (p.kind != Piece::Literal) continue;
    for (const char* empty : {"()", "( )"})
      for (size_t at; (at = p.text.find(empty)) != std::string::npos;) p.text.erase(at, std::strlen(empty));
  }
  if (!kept.empty() && kept.front().kind == Piece::Literal) {
    std::string& t = kept.front().text;
    size_t n = 0;
    while (n < t.size() && IsBlankOrComma(t[n])) ++n;
    t.erase(0, n);
  }
  if (!kept.empty() && kept.back().kind == Piece::Literal) {
    std::string& t = kept.back().text;
    while (!t.empty() && IsBlankOrComma(t.back())) t.pop_back();
  }
  // Trimming can leave a literal with no bytes; removed here, it cannot stand as a neighbour to a
  // field.
  std::erase_if(kept, [](const Piece& p) { return p.kind == Piece::Literal && p.text.empty(); });
  return kept;
}

std::string QuoteLiteral(const std::string& text) {
  if (text.find_first_of("dmyhst/:'") == std::string::npos) return text;
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'') out += "''";
    else out += c;
  }
  return out + "'";
}

}  // namespace kelp
