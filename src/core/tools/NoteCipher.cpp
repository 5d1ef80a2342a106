/*
 * Shifts note bytes up by masked password bytes and back down again. Encipher and Decipher walk
 * the lines in the same order with one running password index, and both sum the enciphered bytes,
 * so their checksums can be compared. Either one stops at the first byte it cannot shift.
 * EncodedNoteLines puts the header in front of the result, where the detection functions find it
 * and StoredChecksum reads it back.
 */
#include "tools/NoteCipher.h"

#include "text/Integer.h"
#include "text/Lines.h"

namespace kelp {

namespace {
// Goes through unsigned char because plain char may be signed: byte 252 would otherwise turn into
// a huge unsigned value and fail the range tests.
unsigned Code(char c) { return static_cast<unsigned char>(c); }
}  // namespace

bool IsEncodedHeader(std::string_view firstLine) {
  // Without the tag, find gives npos, which is neither 0 nor 1.
  const size_t at = firstLine.find(kEncodedTag);
  return at == 0 || at == 1;
}

bool IsEncodedNote(const std::vector<std::string>& lines) {
  return !lines.empty() && IsEncodedHeader(lines.front());
}

bool IsEncodedText(std::string_view text) {
  // In a text without a break, the npos from the search makes substr take the whole text.
  return IsEncodedHeader(text.substr(0, text.find_first_of("\r\n")));
}

int32_t StoredChecksum(std::string_view headerLine) {
  const size_t at = headerLine.find(kEncodedTag);
  if (at == std::string_view::npos) return -1;
  // "1#ENCODED=23" is read as "123", so a character before the tag changes the number.
  std::string rest(headerLine.substr(0, at));
  rest += headerLine.substr(at + kEncodedTag.size());
  return TextToInt(rest, -1);
}

EncipherResult Encipher(const std::vector<std::string>& lines, std::string_view password,
                        uint8_t keyMask) {
  EncipherResult r;
  if (password.empty()) {
    r.status = CipherStatus::EmptyPassword;
    return r;
  }
  // The sum wraps as a signed 32-bit value; unsigned arithmetic does that
  // without overflow, and the conversion back is exact in C++20.
  uint32_t sum = 0;
  // Not reset at a line end: with a three-byte password and a first line of two bytes, the second
  // line starts at the third password byte. Decipher must step in the same way.
  size_t k = 0;
  r.lines.reserve(lines.size());
  for (size_t li = 0; li < lines.size(); ++li) {
    const std::string& plain = lines[li];
    std::string out(plain.size(), '\0');
    for (size_t ci = 0; ci < plain.size(); ++ci) {
      // With mask 2, 'a' (97) under password byte 'b' (98) becomes 99, while under 'a' it stays
      // 97.
      const unsigned e = Code(plain[ci]) + (Code(password[k]) & keyMask);
      if (++k == password.size()) k = 0;
      CipherStatus refused = CipherStatus::Ok;
      // With mask 2, 254 can reach 256, 8 can reach LF and 11 can reach CR. A NUL is refused only
      // where the shift is 0.
      if (e > 255) refused = CipherStatus::CodeAbove255;
      else if (e == '\r' || e == '\n') refused = CipherStatus::LineBreakCode;
      else if (e == 0) refused = CipherStatus::NulCode;
      if (refused != CipherStatus::Ok) {
        // A fresh result, so the lines enciphered so far are not handed out with a refusal.
        EncipherResult failed;
        failed.status = refused;
        failed.line = li;
        failed.column = ci;
        return failed;
      }
      sum += e;
      out[ci] = static_cast<char>(e);
    }
    r.lines.push_back(std::move(out));
  }
  r.checksum = static_cast<int32_t>(sum);
  return r;
}

DecipherResult Decipher(const std::vector<std::string>& noteLines, std::string_view password,
                        uint8_t keyMask) {
  DecipherResult r;
  if (!IsEncodedNote(noteLines)) {
    r.status = CipherStatus::NotEncoded;
    return r;
  }
  if (password.empty()) {
    r.status = CipherStatus::EmptyPassword;
    return r;
  }
  uint32_t sum = 0;
  size_t k = 0;
  // The header test has already turned away an empty note, so the subtraction cannot wrap.
  r.lines.reserve(noteLines.size() - 1);
  for (size_t li = 1; li < noteLines.size(); ++li) {
    const std::string& coded = noteLines[li];
    std::string out(coded.size(), '\0');
    for (size_t ci = 0; ci < coded.size(); ++ci) {
      const unsigned c = Code(coded[ci]);
      const unsigned shift = Code(password[k]) & keyMask;
      if (++k == password.size()) k = 0;
      // Tested before subtracting, as unsigned values would wrap: code 1 with shift 2 has no plain
      // byte.
      if (c < shift) {
        DecipherResult failed;
        failed.status = CipherStatus::CodeBelow0;
        failed.line = li;
        failed.column = ci;
        return failed;
      }
      // Sums the byte before it is shifted back, so the checksum can reveal altered bytes but does
      // not depend on the password.
      sum += c;
      out[ci] = static_cast<char>(c - shift);
    }
    r.lines.push_back(std::move(out));
  }
  r.checksum = static_cast<int32_t>(sum);
  r.storedChecksum = StoredChecksum(noteLines.front());
  r.checksumMismatch = r.checksum != r.storedChecksum;
  return r;
}

std::vector<std::string> EncodedNoteLines(const EncipherResult& result) {
  std::vector<std::string> out;
  out.reserve(result.lines.size() + 1);
  // The checksum is written as a signed number, so a sum of 2^31 or more puts a minus sign after
  // the tag.
  out.push_back(std::string(kEncodedTag) + std::to_string(result.checksum));
  out.insert(out.end(), result.lines.begin(), result.lines.end());
  return out;
}

std::string EncodedNoteBytes(const EncipherResult& result) {
  return JoinListEntries(EncodedNoteLines(result));
}

std::vector<std::string> LinesOfFileBytes(std::string_view bytes) { return TextLines(bytes); }

std::string DecipheredText(const DecipherResult& result) { return JoinListEntries(result.lines); }

std::string RefusalMessage(const EncipherResult& result) {
  const std::string where = "Character " + std::to_string(result.column + 1) + " of line " +
                            std::to_string(result.line + 1) + " of the note";
  const std::string retry = "Nothing was written. Another password may work.";
  switch (result.status) {
    case CipherStatus::EmptyPassword:
      return "The password is empty. Nothing was written.";
    case CipherStatus::CodeAbove255:
      return where + " cannot be enciphered with this password: its code would rise above 255.\r" +
             retry;
    case CipherStatus::LineBreakCode:
      return where + " cannot be enciphered with this password: it would become a line break, "
                     "and the file would no longer read back as the note.\r" + retry;
    case CipherStatus::NulCode:
      return where + " cannot be enciphered with this password: it would become a NUL byte, "
                     "where reading the file stops.\r" + retry;
    default:
      return {};
  }
}

}  // namespace kelp
