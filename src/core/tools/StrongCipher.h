#pragma once
// Real encryption of a note with libsodium: a key from the password by
// Argon2id (crypto_pwhash, random salt), the note's bytes sealed by
// crypto_secretstream_xchacha20poly1305 in chunks, the last one tagged final.
// A wrong password, a changed byte or a cut-off file is refused; it never
// gives wrong text.
//
// The file is text, so it can be opened as a note and decrypted from there:
//
//   #KELPMARK-ENCRYPTED=1
//   argon2id13 ops=<opslimit> mem=<memlimit bytes> xchacha20poly1305-secretstream chunk=<bytes>
//   base64 (original alphabet, padded) of salt | stream header | sealed chunks,
//   in lines of 76 characters
//
// every line ending in CR LF. The first two lines are authenticated with
// every chunk, so the recorded parameters cannot be changed unnoticed. The
// tag differs from the legacy "#ENCODED=", so neither format is ever taken
// for the other.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelp {

inline constexpr std::string_view kStrongTag = "#KELPMARK-ENCRYPTED=";
inline constexpr int kStrongFormatVersion = 1;

struct StrongParams {
  unsigned long long opsLimit;
  size_t memLimit;  // bytes
};

// crypto_pwhash's MODERATE limits: about half a second and 256 MiB once per
// command. The file leaves the notebook and may be attacked offline for as
// long as anyone likes, so the key costs more than INTERACTIVE's 64 MiB.
StrongParams DefaultStrongParams();
// The least the library allows; only for tests.
StrongParams FastestStrongParams();

enum class StrongStatus {
  Ok,
  EmptyPassword,
  NotEncrypted,        // the first line is no "#KELPMARK-ENCRYPTED=" line
  UnsupportedVersion,  // tagged, but a version or parameters this program does not know
  Damaged,             // not a well-formed file: bad base64, too short, cut off
  WrongPassword,       // the password is wrong or the sealed bytes were changed
  OutOfMemory,         // the key derivation could not get its memory
  LibraryFailed,       // libsodium could not start
};

struct StrongEncryptResult {
  StrongStatus status = StrongStatus::Ok;
  std::string fileBytes;  // the whole file; empty unless Ok
};

struct StrongDecryptResult {
  StrongStatus status = StrongStatus::Ok;
  std::string noteText;  // the note's bytes exactly as encrypted; empty unless Ok
};

// noteText is kept byte for byte (line breaks and all). Parameters outside
// what StrongDecrypt accepts (libsodium's MIN to SENSITIVE) give
// UnsupportedVersion.
StrongEncryptResult StrongEncrypt(std::string_view noteText, std::string_view password,
                                  StrongParams params = DefaultStrongParams());

// fileText: the file's bytes, or a note's text that holds them; CR LF, CR
// and LF all end lines.
StrongDecryptResult StrongDecrypt(std::string_view fileText, std::string_view password);

// The first line starts with "#KELPMARK-ENCRYPTED=" (any version).
bool IsStrongEncrypted(std::string_view text);

// What a command shows for a status other than Ok.
std::string StrongMessage(StrongStatus status);

}  // namespace kelp
