#pragma once
// The notebook's own light scrambling of a note (the EncodedNote file): every
// byte is raised by (password byte AND key mask), the password running on
// across line ends, and the file's first line "#ENCODED=" + checksum carries
// the wrapping 32-bit sum of the enciphered bytes. It hides text from a
// glance, nothing more; StrongCipher.h is the real encryption.
//
// Lines are bytes without their line break, as TextLines gives them. The
// functions never show anything: every outcome is a status the command turns
// into a message (or, where the command is silent, into nothing).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelp {

inline constexpr std::string_view kEncodedTag = "#ENCODED=";

// Bit 1 only, so every shift is 0 or 2: a tab (9) then never becomes LF (10)
// or CR (13), and only bytes 254 and 255 can rise above 255. With 0x07 most
// notes holding a few tabs, or a Windows-1252 "ü", could not be enciphered.
inline constexpr uint8_t kDefaultKeyMask = 0x02;

// Fixed texts of the commands (not from the language file).
inline constexpr std::string_view kPasswordTitle = "Locking Word";
inline constexpr std::string_view kPasswordLabel = "Enter a Password";
inline constexpr std::string_view kCorruptedMessage = "The file seems to be corrupted!";
inline constexpr std::string_view kOfferDecryptionQuestion = "File seems to be Encrypted! Decrypt it?";

enum class CipherStatus {
  Ok,
  EmptyPassword,  // nothing was done: an empty password has no byte to shift by
  NotEncoded,     // deciphering: the first line is no "#ENCODED=" header
  CodeAbove255,   // enciphering: a byte would rise above 255
  LineBreakCode,  // enciphering: a byte would become CR or LF and split its line in the file
  NulCode,        // enciphering: a byte would become NUL, where reading a note stops
  CodeBelow0,     // deciphering: a byte would fall below 0 (wrong password, or not this cipher)
};

struct EncipherResult {
  CipherStatus status = CipherStatus::Ok;
  std::vector<std::string> lines;  // the enciphered lines, header not included; empty unless Ok
  int32_t checksum = 0;
  // Where the refused byte stands, 0-based, for the three refusals.
  size_t line = 0, column = 0;
};

struct DecipherResult {
  CipherStatus status = CipherStatus::Ok;
  std::vector<std::string> lines;  // the plain lines; empty unless Ok
  // Ok, but the sum of the enciphered bytes is not the header's checksum:
  // the command shows kCorruptedMessage and still takes the lines.
  bool checksumMismatch = false;
  int32_t storedChecksum = 0;  // from the header; -1 when it is no integer
  int32_t checksum = 0;        // summed over the enciphered lines
  // CodeBelow0: the byte's line in the note (0 is the header) and column.
  size_t line = 0, column = 0;
};

// The detection rule: the first "#ENCODED=" of the line starts at its first
// or second character.
bool IsEncodedHeader(std::string_view firstLine);
// IsEncodedHeader of the first line; a note with no lines is not encoded.
bool IsEncodedNote(const std::vector<std::string>& lines);
// IsEncodedHeader of a text's first line (up to its first CR or LF).
bool IsEncodedText(std::string_view text);

// The header's checksum: the line without the tag (a character before the
// tag stays in front) read by the integer rule of text/Integer.h; -1 when
// that is no integer. The line must pass IsEncodedHeader.
int32_t StoredChecksum(std::string_view headerLine);

// Any keyMask works; the two sides must use the same one.
EncipherResult Encipher(const std::vector<std::string>& lines, std::string_view password,
                        uint8_t keyMask = kDefaultKeyMask);
// noteLines is the whole note, header first (as read with LinesOfFileBytes
// or TextLines of the editor's text).
DecipherResult Decipher(const std::vector<std::string>& noteLines, std::string_view password,
                        uint8_t keyMask = kDefaultKeyMask);

// The file's lines for a save routine that ends every line with CR LF:
// "#ENCODED=" + checksum, then the enciphered lines. Only for an Ok result.
std::vector<std::string> EncodedNoteLines(const EncipherResult& result);
// The same as file bytes: every line, the last too, ending in CR LF.
std::string EncodedNoteBytes(const EncipherResult& result);

// A file's bytes as lines: CR LF, a lone CR and a lone LF each end a line,
// and a break after the last line starts no other. Every byte is kept.
std::vector<std::string> LinesOfFileBytes(std::string_view bytes);

// The editor's new text after an Ok decipher: every line ends in CR LF, so
// the text's lines are exactly the deciphered lines (an empty last line
// survives too). No lines give an empty text.
std::string DecipheredText(const DecipherResult& result);

// What the enciphering command shows when it is refused (EmptyPassword,
// CodeAbove255, LineBreakCode, NulCode): why, where, and that nothing was
// written. Empty for any other status.
std::string RefusalMessage(const EncipherResult& result);

}  // namespace kelp
