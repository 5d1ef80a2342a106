/*
 * Seals a note into lines of text and opens such text again. StrongEncrypt lays salt, stream
 * header and sealed chunks end to end in one buffer and writes it as Base64 below the tag and
 * parameter lines. StrongDecrypt reads those two lines first, since they say how to derive the key
 * and where to cut the chunks. Both sides join the lines through one helper, because the
 * authenticated bytes must come out identical. Decrypted text is handed out only once the final
 * chunk has been verified.
 */
#include "tools/StrongCipher.h"

#include <sodium.h>

#include <algorithm>
#include <vector>

#include "text/Lines.h"

namespace kelp {

namespace {

constexpr std::string_view kKdfName = "argon2id13";
constexpr std::string_view kStreamName = "xchacha20poly1305-secretstream";
// Used for writing only: the reader takes the size from the parameter line, so files made with
// another value up to kMaxChunk still open.
constexpr size_t kChunk = 64 * 1024;
// StrongDecrypt allocates a buffer of the recorded chunk size before any chunk is verified, so
// that size needs a ceiling.
constexpr size_t kMaxChunk = 16 * 1024 * 1024;
constexpr size_t kBase64Width = 76;
constexpr size_t kSaltBytes = crypto_pwhash_SALTBYTES;
constexpr size_t kHeaderBytes = crypto_secretstream_xchacha20poly1305_HEADERBYTES;
constexpr size_t kKeyBytes = crypto_secretstream_xchacha20poly1305_KEYBYTES;
// What sealing adds to each chunk, whatever its length.
constexpr size_t kABytes = crypto_secretstream_xchacha20poly1305_ABYTES;

// sodium_init gives 0 the first time, 1 when already done and -1 on failure. The static keeps the
// first answer, so a failure lasts as long as the process.
bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// Asked when writing and when reading, so no file is written with limits that the reader refuses.
bool ParamsAccepted(const StrongParams& p) {
  return p.opsLimit >= crypto_pwhash_OPSLIMIT_MIN && p.opsLimit <= crypto_pwhash_OPSLIMIT_SENSITIVE &&
         p.memLimit >= crypto_pwhash_MEMLIMIT_MIN && p.memLimit <= crypto_pwhash_MEMLIMIT_SENSITIVE;
}

std::string TagLine() { return std::string(kStrongTag) + std::to_string(kStrongFormatVersion); }

// Must stay in step with ReadParamsLine, which expects exactly five tokens with single blanks
// between them.
std::string ParamsLine(const StrongParams& p, size_t chunk) {
  return std::string(kKdfName) + " ops=" + std::to_string(p.opsLimit) + " mem=" + std::to_string(p.memLimit) +
         " " + std::string(kStreamName) + " chunk=" + std::to_string(chunk);
}

// The two text lines as every chunk authenticates them.
std::string AssociatedData(std::string_view tagLine, std::string_view paramsLine) {
  std::string ad(tagLine);
  // The break is fixed here and not taken from the file, so a file whose line ends became LF still
  // authenticates.
  ad += kCrLf;
  ad += paramsLine;
  return ad;
}

// Digits only, no sign, no overflow.
bool ReadCount(std::string_view s, unsigned long long& out) {
  // Nineteen digits reach at most 9999999999999999999, below 2^64, so the sum cannot overflow.
  if (s.empty() || s.size() > 19) return false;
  unsigned long long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<unsigned>(c - '0');
  }
  out = v;
  return true;
}

// `out` is written only on success. A token shorter than the name compares unequal, as substr
// stops at the end.
bool ReadField(std::string_view token, std::string_view name, unsigned long long& out) {
  if (token.substr(0, name.size()) != name) return false;
  return ReadCount(token.substr(name.size()), out);
}

// Ok, Damaged (not our line at all) or UnsupportedVersion (our line, values we do not take).
StrongStatus ReadParamsLine(std::string_view line, StrongParams& params, size_t& chunk) {
  std::vector<std::string_view> tokens;
  size_t start = 0;
  while (true) {
    const size_t end = line.find(' ', start);
    // Empty tokens are kept: two blanks in a row make six tokens, and the line is refused as
    // Damaged.
    tokens.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  unsigned long long ops = 0, mem = 0, chunkSize = 0;
  if (tokens.size() != 5 || !ReadField(tokens[1], "ops=", ops) || !ReadField(tokens[2], "mem=", mem) ||
      !ReadField(tokens[4], "chunk=", chunkSize))
    return StrongStatus::Damaged;
  // The shape was checked first, so another algorithm name in a line of the right shape counts as
  // a form not known, not as damage.
  if (tokens[0] != kKdfName || tokens[3] != kStreamName) return StrongStatus::UnsupportedVersion;
  params = {ops, static_cast<size_t>(mem)};
  // Where size_t has 32 bits the cast above may drop high bits, so `mem` is also compared at its
  // full width.
  if (mem > crypto_pwhash_MEMLIMIT_SENSITIVE || !ParamsAccepted(params) || chunkSize == 0 || chunkSize > kMaxChunk)
    return StrongStatus::UnsupportedVersion;
  chunk = static_cast<size_t>(chunkSize);
  return StrongStatus::Ok;
}

// The key, wiped when it goes.
struct Key {
  unsigned char bytes[kKeyBytes];
  // A plain memset before the end of the lifetime may be optimised away; sodium_memzero is not.
  ~Key() { sodium_memzero(bytes, sizeof bytes); }
};

bool DeriveKey(Key& key, std::string_view password, const unsigned char* salt, const StrongParams& p) {
  return crypto_pwhash(key.bytes, sizeof key.bytes, password.data(), password.size(), salt, p.opsLimit,
                       p.memLimit, crypto_pwhash_ALG_ARGON2ID13) == 0;
}

// Tests the alphabet only; whether each '=' stands in a right place is left to the decoder.
bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
         c == '=';
}

std::string Base64Lines(const std::vector<unsigned char>& bin) {
  const int variant = sodium_base64_VARIANT_ORIGINAL;
  std::string b64(sodium_base64_ENCODED_LEN(bin.size(), variant), '\0');
  sodium_bin2base64(b64.data(), b64.size(), bin.data(), bin.size(), variant);
  b64.resize(b64.size() - 1);  // the terminating NUL
  std::string out;
  // Two break bytes for each full line and two for the rest: 100 characters become lines of 76 and
  // 24, 104 bytes in all.
  out.reserve(b64.size() + b64.size() / kBase64Width * 2 + 2);
  for (size_t i = 0; i < b64.size(); i += kBase64Width) {
    out.append(b64, i, kBase64Width);
    out += kCrLf;
  }
  return out;
}

}  // namespace

StrongParams DefaultStrongParams() {
  return {crypto_pwhash_OPSLIMIT_MODERATE, crypto_pwhash_MEMLIMIT_MODERATE};
}

StrongParams FastestStrongParams() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

bool IsStrongEncrypted(std::string_view text) { return text.substr(0, kStrongTag.size()) == kStrongTag; }

StrongEncryptResult StrongEncrypt(std::string_view noteText, std::string_view password, StrongParams params) {
  StrongEncryptResult r;
  if (password.empty()) {
    r.status = StrongStatus::EmptyPassword;
    return r;
  }
  if (!ParamsAccepted(params)) {
    r.status = StrongStatus::UnsupportedVersion;
    return r;
  }
  if (!SodiumReady()) {
    r.status = StrongStatus::LibraryFailed;
    return r;
  }
  const std::string tagLine = TagLine();
  const std::string paramsLine = ParamsLine(params, kChunk);
  const std::string ad = AssociatedData(tagLine, paramsLine);

  // Rounds up: 65536 bytes make one piece, 65537 make two. An empty note still gets one, as the
  // stream needs a final chunk to end on.
  const size_t pieces = std::max<size_t>(1, (noteText.size() + kChunk - 1) / kChunk);
  // The exact size, so the pushes below fill it to the end. An empty note takes 16 + 24 + 0 + 17 =
  // 57 bytes, which is one full Base64 line.
  std::vector<unsigned char> bin(kSaltBytes + kHeaderBytes + noteText.size() + pieces * kABytes);
  unsigned char* salt = bin.data();
  unsigned char* header = salt + kSaltBytes;
  // A new salt each time gives a new key, so the same note and password never give a recognisably
  // equal file.
  randombytes_buf(salt, kSaltBytes);

  Key key;
  if (!DeriveKey(key, password, salt, params)) {
    r.status = StrongStatus::OutOfMemory;
    return r;
  }
  crypto_secretstream_xchacha20poly1305_state state;
  // Writes the stream header straight into its place in `bin`, between salt and chunks.
  crypto_secretstream_xchacha20poly1305_init_push(&state, header, key.bytes);
  unsigned char* out = header + kHeaderBytes;
  const auto* in = reinterpret_cast<const unsigned char*>(noteText.data());
  size_t left = noteText.size();
  for (size_t i = 0; i < pieces; ++i) {
    const size_t n = std::min(left, kChunk);
    const unsigned char tag = i + 1 == pieces ? crypto_secretstream_xchacha20poly1305_TAG_FINAL
                                              : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE;
    unsigned long long written = 0;
    crypto_secretstream_xchacha20poly1305_push(&state, out, &written, in, n,
                                               reinterpret_cast<const unsigned char*>(ad.data()), ad.size(), tag);
    // Each push writes n + kABytes bytes, so the output moves ahead faster than the input.
    out += written;
    in += n;
    left -= n;
  }
  // The state holds key material of its own, which Key's destructor does not reach.
  sodium_memzero(&state, sizeof state);

  r.fileBytes = tagLine;
  r.fileBytes += kCrLf;
  r.fileBytes += paramsLine;
  r.fileBytes += kCrLf;
  r.fileBytes += Base64Lines(bin);
  return r;
}

StrongDecryptResult StrongDecrypt(std::string_view fileText, std::string_view password) {
  StrongDecryptResult r;
  // Builds a fresh result, so text already gathered in `r` never leaves with a failure.
  auto fail = [](StrongStatus s) {
    StrongDecryptResult f;
    f.status = s;
    return f;
  };
  const std::vector<std::string> lines = TextLines(fileText);
  if (lines.empty() || !IsStrongEncrypted(lines[0])) return fail(StrongStatus::NotEncrypted);
  // The whole line must match, so another version number or a trailing blank is
  // UnsupportedVersion.
  if (lines[0] != TagLine()) return fail(StrongStatus::UnsupportedVersion);
  if (lines.size() < 3) return fail(StrongStatus::Damaged);
  StrongParams params{};
  size_t chunk = 0;
  // Comes before the password check and the costly key derivation, so a file that cannot be read
  // is refused at once.
  if (StrongStatus s = ReadParamsLine(lines[1], params, chunk); s != StrongStatus::Ok) return fail(s);
  if (password.empty()) return fail(StrongStatus::EmptyPassword);
  if (!SodiumReady()) return fail(StrongStatus::LibraryFailed);

  std::string b64;
  // Joined whatever their width, so rewrapped or blank lines do no harm.
  for (size_t i = 2; i < lines.size(); ++i) b64 += lines[i];
  // sodium_base642bin (1.0.18) reads some bytes above 127 as letters: a
  // changed byte must not pass, so the alphabet is checked first.
  if (!std::all_of(b64.begin(), b64.end(), IsBase64Char)) return fail(StrongStatus::Damaged);
  std::vector<unsigned char> bin(b64.size() / 4 * 3 + 3);
  size_t binLen = 0;
  const char* end = nullptr;
  // With `end` passed, the decoder reports success even if it stops early; comparing `end` catches
  // anything left after the padding.
  if (sodium_base642bin(bin.data(), bin.size(), b64.data(), b64.size(), nullptr, &binLen, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != b64.data() + b64.size())
    return fail(StrongStatus::Damaged);
  // The smallest file is a sealed empty note. This also keeps the subtraction for `left` from
  // wrapping below zero.
  if (binLen < kSaltBytes + kHeaderBytes + kABytes) return fail(StrongStatus::Damaged);

  // Taken from the lines as read, not rebuilt from the parsed values, so even a leading zero added
  // to a number makes the first chunk fail.
  const std::string ad = AssociatedData(lines[0], lines[1]);
  const unsigned char* salt = bin.data();
  const unsigned char* header = salt + kSaltBytes;
  const unsigned char* in = header + kHeaderBytes;
  size_t left = binLen - kSaltBytes - kHeaderBytes;

  Key key;
  if (!DeriveKey(key, password, salt, params)) return fail(StrongStatus::OutOfMemory);
  crypto_secretstream_xchacha20poly1305_state state;
  if (crypto_secretstream_xchacha20poly1305_init_pull(&state, header, key.bytes) != 0)
    return fail(StrongStatus::Damaged);

  std::string& plain = r.noteText;
  // `left` is never less than the plain text, so the appends do not reallocate and leave unwiped
  // copies behind.
  plain.reserve(left);
  std::vector<unsigned char> piece(chunk);
  StrongStatus status = StrongStatus::Ok;
  bool ended = false;
  while (left > 0) {
    // A sealed chunk is kABytes longer than its text: 65536 recorded means steps of 65553 bytes,
    // the last one often shorter.
    const size_t n = std::min(left, chunk + kABytes);
    if (n < kABytes || ended) {  // bytes after the final chunk, or a piece too short to be one
      status = StrongStatus::Damaged;
      break;
    }
    unsigned long long got = 0;
    unsigned char tag = 0;
    // The stream state moves on with every chunk, so chunks swapped, repeated or left out fail
    // here like changed ones.
    if (crypto_secretstream_xchacha20poly1305_pull(&state, piece.data(), &got, &tag, in, n,
                                                   reinterpret_cast<const unsigned char*>(ad.data()),
                                                   ad.size()) != 0) {
      status = StrongStatus::WrongPassword;
      break;
    }
    plain.append(reinterpret_cast<const char*>(piece.data()), got);
    ended = tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL;
    in += n;
    left -= n;
  }
  if (status == StrongStatus::Ok && !ended) status = StrongStatus::Damaged;  // cut off after a chunk
  sodium_memzero(&state, sizeof state);
  // The buffer still holds text of the chunks opened last, on success too.
  sodium_memzero(piece.data(), piece.size());
  if (status != StrongStatus::Ok) {
    sodium_memzero(plain.data(), plain.size());
    return fail(status);
  }
  return r;
}

// The switch has no default, so a compiler can warn when a new status lacks its message.
std::string StrongMessage(StrongStatus status) {
  switch (status) {
    case StrongStatus::Ok:
      return {};
    case StrongStatus::EmptyPassword:
      return "The password is empty. Nothing was done.";
    case StrongStatus::NotEncrypted:
      return "This text is not an encrypted note.";
    case StrongStatus::UnsupportedVersion:
      return "This encrypted note was written in a form this program does not know. Nothing was done.";
    case StrongStatus::Damaged:
      return "The encrypted note is damaged and cannot be decrypted. Nothing was changed.";
    case StrongStatus::WrongPassword:
      return "Wrong password, or the encrypted note has been changed. Nothing was changed.";
    case StrongStatus::OutOfMemory:
      return "There is not enough memory to work out the key from the password. Nothing was done.";
    case StrongStatus::LibraryFailed:
      return "The encryption library could not be started. Nothing was done.";
  }
  return {};
}

}  // namespace kelp
