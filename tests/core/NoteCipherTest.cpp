// The note cipher: the legacy "#ENCODED=" scrambling (rules, golden files,
// round trips, refusals), the libsodium encryption beside it, and the
// command flows with their prompts and messages.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "Fakes.h"
#include "ports/PasswordPrompt.h"
#include "settings/Texts.h"
#include "text/Lines.h"
#include "tools/NoteCipher.h"
#include "tools/NoteEncryption.h"
#include "tools/StrongCipher.h"

using namespace kelp;
using namespace std::string_literals;
using Lines = std::vector<std::string>;

namespace {

// A missing fixture is reported by name, but the test runs on with an empty string. Binary mode
// matters because the golden files are compared byte for byte, CR LF included.
std::string ReadData(const std::string& name) {
  std::ifstream in(std::string(KELPMARK_TEST_DATA) + "/cipher/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Goes from left to right and does not look again at what it has put in. The text searched for
// must not be empty, or the loop would never move on. If it does not occur, the result is an
// unchanged copy.
std::string Replace(std::string_view s, std::string_view from, std::string_view to) {
  std::string out;
  size_t start = 0;
  for (size_t at = s.find(from); at != std::string_view::npos; at = s.find(from, start)) {
    out.append(s.substr(start, at - start));
    out.append(to);
    start = at + from.size();
  }
  out.append(s.substr(start));
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// Legacy cipher

TEST(NoteCipher, EdgeCases) {
  enum Way { Enc, Dec };
  struct Case {
    const char* what;
    Way way;
    Lines in;
    std::string password;
    uint8_t mask;
    CipherStatus status;
    Lines out;  // Enc: the file's lines, header first; Dec: the plain lines
    bool mismatch = false;
    size_t line = 0, column = 0;  // where a refusal stands
  };
  // With mask 0x07 the password "abc" shifts by 1, 2, 3: "ab" "cd" takes
  // a+1 b+2 | c+3 d+1, so the second line goes on at the third password byte.
  // Its checksum is 'b'+'d'+'f'+'e' = 401 = $191.
  const Case cases[] = {
      {"empty note", Enc, {}, "abc", 7, CipherStatus::Ok, {"#ENCODED=0"}},
      {"three empty lines", Enc, {"", "", ""}, "abc", 7, CipherStatus::Ok, {"#ENCODED=0", "", "", ""}},
      {"key position runs across lines", Enc, {"ab", "cd"}, "abc", 7, CipherStatus::Ok,
       {"#ENCODED=401", "bd", "fe"}},
      {"and back", Dec, {"#ENCODED=401", "bd", "fe"}, "abc", 7, CipherStatus::Ok, {"ab", "cd"}},
      {"header after one blank", Dec, {" #ENCODED=401", "bd", "fe"}, "abc", 7, CipherStatus::Ok, {"ab", "cd"}},
      {"one other character before the tag: checksum -1", Dec, {"x#ENCODED=401", "bd", "fe"}, "abc", 7,
       CipherStatus::Ok, {"ab", "cd"}, true},
      {"two blanks before the tag", Dec, {"  #ENCODED=401", "bd", "fe"}, "abc", 7, CipherStatus::NotEncoded, {}},
      {"tag further on", Dec, {"ab#ENCODED=0"}, "abc", 7, CipherStatus::NotEncoded, {}},
      {"no lines", Dec, {}, "abc", 7, CipherStatus::NotEncoded, {}},
      {"empty first line", Dec, {"", "#ENCODED=0"}, "abc", 7, CipherStatus::NotEncoded, {}},
      {"header alone, checksum 0", Dec, {"#ENCODED=0"}, "abc", 7, CipherStatus::Ok, {}},
      {"header alone, checksum 5", Dec, {"#ENCODED=5"}, "abc", 7, CipherStatus::Ok, {}, true},
      {"checksum off by one", Dec, {"#ENCODED=400", "bd", "fe"}, "abc", 7, CipherStatus::Ok, {"ab", "cd"}, true},
      {"no number", Dec, {"#ENCODED=", "bd", "fe"}, "abc", 7, CipherStatus::Ok, {"ab", "cd"}, true},
      {"checksum by the integer rule: hex", Dec, {"#ENCODED=$191", "bd", "fe"}, "abc", 7, CipherStatus::Ok,
       {"ab", "cd"}},
      // Only the enciphered bytes are summed: a wrong password that keeps
      // every code at 0 or above is not noticed.
      {"wrong password, codes stay >= 0", Dec, {"#ENCODED=401", "bd", "fe"}, "aaa", 7, CipherStatus::Ok,
       {"ac", "ed"}},
      {"wrong password goes below 0", Dec, {"#ENCODED=3", "\x02", "\x01"}, "aG", 7, CipherStatus::CodeBelow0, {},
       false, 2, 0},
      {"empty password, enciphering", Enc, {"a"}, "", 7, CipherStatus::EmptyPassword, {}},
      {"empty password, empty note", Enc, {}, "", 7, CipherStatus::EmptyPassword, {}},
      {"empty password, deciphering", Dec, {"#ENCODED=0"}, "", 7, CipherStatus::EmptyPassword, {}},
      // 'a' shifts by 1, 'd' by 4, 'H' by 0 under mask 0x07.
      {"tab becomes LF", Enc, {"ok", "ab\t"}, "a", 7, CipherStatus::LineBreakCode, {}, false, 1, 2},
      {"tab becomes CR", Enc, {"\t"}, "d", 7, CipherStatus::LineBreakCode, {}, false, 0, 0},
      {"255 rises above 255", Enc, {"x", "\xff"}, "a", 7, CipherStatus::CodeAbove255, {}, false, 1, 0},
      {"NUL stays NUL", Enc, {"a\0"s}, "H", 7, CipherStatus::NulCode, {}, false, 0, 1},
      {"mask 0: the file holds the note", Enc, {"ab"}, "abc", 0, CipherStatus::Ok, {"#ENCODED=195", "ab"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.way == Enc) {
      const EncipherResult r = Encipher(c.in, c.password, c.mask);
      EXPECT_EQ(r.status, c.status);
      if (r.status == CipherStatus::Ok) {
        EXPECT_EQ(EncodedNoteLines(r), c.out);
      } else {
        EXPECT_TRUE(r.lines.empty());
        EXPECT_EQ(r.line, c.line);
        EXPECT_EQ(r.column, c.column);
      }
    } else {
      const DecipherResult r = Decipher(c.in, c.password, c.mask);
      EXPECT_EQ(r.status, c.status);
      EXPECT_EQ(r.lines, c.out);
      // A mismatch is a remark beside a good status, not a refusal: the plain lines are given all
      // the same.
      EXPECT_EQ(r.checksumMismatch, c.mismatch);
      if (r.status == CipherStatus::CodeBelow0) {
        EXPECT_EQ(r.line, c.line);
        EXPECT_EQ(r.column, c.column);
      }
    }
  }
  // The table sees only the mismatch flag, which would look the same for any wrong number. This
  // shows that the 401 after the tag is not used when another character stands before it.
  EXPECT_EQ(Decipher({"x#ENCODED=401", "bd", "fe"}, "abc", 7).storedChecksum, -1);
}

TEST(NoteCipher, TheDefaultMaskNeverTurnsATabOrUmlautIntoARefusal) {
  // Every password byte a prompt can give, against a tab and the Windows-1252
  // umlauts; only 254 and 255 can rise too high.
  for (int p = 1; p < 256; ++p) {
    if (p == '\r' || p == '\n') continue;
    const std::string password(1, static_cast<char>(p));
    // The default mask shifts by 0 or 2. A tab goes from 9 to 11 at most and so jumps over LF, and
    // 0xFD reaches 255, the highest code that still fits.
    EXPECT_EQ(Encipher({"\t\xe4\xf6\xfc\xdf\xfd"}, password).status, CipherStatus::Ok) << p;
  }
}

TEST(NoteCipher, RefusalMessageSaysWhereCountingFromOne) {
  const EncipherResult r = Encipher({"ok", "ab\t"}, "a", 7);
  const std::string m = RefusalMessage(r);
  EXPECT_NE(m.find("Character 3 of line 2"), std::string::npos) << m;
  EXPECT_NE(m.find("Nothing was written"), std::string::npos) << m;
  const std::vector<std::pair<Lines, std::string>> others = {{{"\xff"}, "a"}, {{"\0"s}, "H"}, {{"a"}, ""}};
  // The three notes are refused for a code above 255, for a NUL and for an empty password. Each
  // needs words of its own choosing, while a note that was accepted gives an empty message.
  for (const auto& [lines, password] : others) EXPECT_FALSE(RefusalMessage(Encipher(lines, password, 7)).empty());
  EXPECT_TRUE(RefusalMessage(Encipher({"a"}, "a", 7)).empty());
}

TEST(NoteCipher, GoldenFilesEncipherByteForByteAndDecipherBack) {
  // Written once by this program with the password "Tide&Kelp42"; a file the
  // program wrote must open in every later version.
  struct Golden { const char* plain; const char* encoded; uint8_t mask; };
  const Golden goldens[] = {
      {"ascii.plain.txt", "ascii.encoded.txt", kDefaultKeyMask},
      {"cp1252.plain.txt", "cp1252.encoded.txt", kDefaultKeyMask},  // bytes 0x80 and up
      {"three-empty.plain.txt", "three-empty.encoded.txt", kDefaultKeyMask},
      {"empty.plain.txt", "empty.encoded.txt", kDefaultKeyMask},
      {"ascii.plain.txt", "ascii-mask07.encoded.txt", 0x07},
  };
  const std::string password = "Tide&Kelp42";
  for (const Golden& g : goldens) {
    SCOPED_TRACE(g.encoded);
    const std::string plain = ReadData(g.plain);
    const std::string encoded = ReadData(g.encoded);
    // The legacy cipher adds nothing random, so the same note, password and mask must always give
    // the same bytes. That is what makes a comparison with a stored file possible.
    const EncipherResult e = Encipher(LinesOfFileBytes(plain), password, g.mask);
    ASSERT_EQ(e.status, CipherStatus::Ok);
    EXPECT_EQ(EncodedNoteBytes(e), encoded);

    // The file may come back with any kind of line break: no enciphered
    // byte is CR or LF, so changing them touches only the breaks.
    for (const std::string& file : {encoded, Replace(encoded, "\r\n", "\n"), Replace(encoded, "\r\n", "\r")}) {
      const DecipherResult d = Decipher(LinesOfFileBytes(file), password, g.mask);
      ASSERT_EQ(d.status, CipherStatus::Ok);
      EXPECT_FALSE(d.checksumMismatch);
      EXPECT_EQ(d.lines, LinesOfFileBytes(plain));
      EXPECT_EQ(DecipheredText(d), plain);  // the plain fixtures end every line in CR LF
    }
  }
}

TEST(NoteCipher, RandomNotesComeBackFromTheirFile) {
  // The engine's numbers are the same everywhere, but the standard leaves the distribution's
  // algorithm open, so another standard library may draw other notes from this seed.
  std::mt19937 rng(20240611);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (uint8_t mask : {kDefaultKeyMask, uint8_t{0x07}, uint8_t{0x1f}}) {
    SCOPED_TRACE(static_cast<int>(mask));
    // Bytes no shift of this mask can refuse.
    auto safe = [mask](int c) {
      // The largest shift equals the mask, so c + mask above 255 could be refused. NUL is left out
      // because a shift of 0 would keep it NUL.
      if (c == 0 || c == '\r' || c == '\n' || c + mask > 255) return false;
      // Only values made of bits in the mask can occur as shifts, and each is tried. Under 0x07 a
      // tab is not safe, as a shift of 1 makes it LF and one of 4 makes it CR.
      for (int s = 0; s <= mask; ++s)
        if ((s & ~mask) == 0 && (c + s == '\r' || c + s == '\n')) return false;
      return true;
    };
    int refused = 0;
    for (int n = 0; n < 400; ++n) {
      // Even rounds draw only bytes that no password can push into a refusal, so they must
      // succeed. Odd rounds may draw anything a line can hold and may be refused.
      const bool onlySafe = n % 2 == 0;
      Lines note(pick(0, 6));
      for (auto& line : note) {
        line.resize(pick(0, 30));
        for (char& ch : line) {
          int c;
          // Draws again until the byte is allowed. CR and LF are barred in both kinds of round,
          // since they would end the line they stand in.
          do c = pick(0, 255);
          while (c == '\r' || c == '\n' || (onlySafe && !safe(c)));
          ch = static_cast<char>(c);
        }
      }
      std::string password(pick(1, 12), ' ');
      // Starting at 32 keeps NUL, CR and LF out of the password.
      for (char& ch : password) ch = static_cast<char>(pick(32, 255));

      const EncipherResult e = Encipher(note, password, mask);
      if (onlySafe) {
        ASSERT_EQ(e.status, CipherStatus::Ok);
      }
      if (e.status != CipherStatus::Ok) {
        ++refused;
        continue;
      }
      // Whatever is written must read back as the note it was written from.
      const DecipherResult d = Decipher(LinesOfFileBytes(EncodedNoteBytes(e)), password, mask);
      ASSERT_EQ(d.status, CipherStatus::Ok);
      EXPECT_FALSE(d.checksumMismatch);
      EXPECT_EQ(d.lines, note);
      // DecipheredText ends every line in CR LF, and TextLines must not take the last break as the
      // start of one more empty line, or the note would come back a line longer.
      EXPECT_EQ(TextLines(DecipheredText(d)), note);
    }
    if (mask != kDefaultKeyMask) {
      EXPECT_GT(refused, 0);  // the unrestricted notes did meet refusals
    }
  }
}

TEST(NoteCipher, ChecksumWrapsAsASigned32BitSum) {
  // 8.5 million bytes of 253 sum to more than INT32_MAX.
  const size_t n = 8'500'000;
  const Lines note{std::string(n, '\xfd')};
  const int64_t sum = static_cast<int64_t>(n) * 253;
  ASSERT_GT(sum, INT32_MAX);
  // Mask 0 makes every shift 0, so each byte stays 253 and the sum can be worked out beforehand.
  const EncipherResult e = Encipher(note, "x", 0);
  ASSERT_EQ(e.status, CipherStatus::Ok);
  // 8,500,000 times 253 is 2,150,500,000, just over the limit of 2,147,483,647. Less 2^32 that
  // gives -2,144,467,296.
  EXPECT_EQ(e.checksum, sum - (int64_t{1} << 32));
  EXPECT_EQ(EncodedNoteLines(e).front(), "#ENCODED=" + std::to_string(sum - (int64_t{1} << 32)));
  // Reading back has to accept the minus sign in the header and let its own sum wrap in the same
  // way, or every very long note would be reported as corrupted.
  const DecipherResult d = Decipher(EncodedNoteLines(e), "x", 0);
  EXPECT_FALSE(d.checksumMismatch);
  EXPECT_EQ(d.lines, note);
}

// ---------------------------------------------------------------------------
// Strong encryption

namespace {

// Key derivation is slow by design, and the test that changes every byte may need it twice for
// each byte of the file. The parameters are written into the file, so decrypting takes only the
// password.
const StrongParams kFast = FastestStrongParams();

// mt19937 is fixed by the standard and no distribution is used, so one size and seed give the same
// bytes on every platform.
std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xff);
  return s;
}

// Plain base64 (original alphabet, padded), to cut a file's sealed bytes.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Collects six bits per character and takes out a byte once eight are there: for "TQ==", 19 and 16
// give 1232, and 1232 >> 4 is 77, 'M'. High bits that fall out of acc were already used. The input
// must hold no line breaks, because a character outside the alphabet would spoil the bits around
// it.
std::string FromBase64(std::string_view s) {
  std::string out;
  unsigned acc = 0;
  int bits = 0;
  for (char c : s) {
    if (c == '=') break;
    acc = (acc << 6) | static_cast<unsigned>(kAlphabet.find(c));
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xff);
    }
  }
  return out;
}
// Packs three bytes into four characters, with "=" for each byte missing at the end. A single 'M'
// (77) gives 77 >> 2 = 19, 'T', then the two bits left over as 16, 'Q', and so "TQ==".
std::string ToBase64(std::string_view bin) {
  std::string out;
  for (size_t i = 0; i < bin.size(); i += 3) {
    unsigned v = static_cast<unsigned char>(bin[i]) << 16;
    if (i + 1 < bin.size()) v |= static_cast<unsigned char>(bin[i + 1]) << 8;
    if (i + 2 < bin.size()) v |= static_cast<unsigned char>(bin[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < bin.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += i + 2 < bin.size() ? kAlphabet[v & 63] : '=';
  }
  return out;
}
// The file with its sealed bytes replaced by edit(bytes).
template <class Edit>
std::string EditSealed(const std::string& file, Edit edit) {
  Lines lines = TextLines(file);
  std::string b64;
  for (size_t i = 2; i < lines.size(); ++i) b64 += lines[i];
  return lines[0] + "\r\n" + lines[1] + "\r\n" + ToBase64(edit(FromBase64(b64))) + "\r\n";
}

}  // namespace

TEST(StrongCipher, NotesComeBackByteForByte) {
  const std::string notes[] = {
      "",
      "one line",
      "a\r\n\r\nb\r\n",
      "#ENCODED=0\r\n",
      std::string(64 * 1024, 'x'),        // exactly one chunk
      RandomBytes(200'000, 7),            // several chunks, NULs and breaks inside
  };
  for (const std::string& note : notes) {
    SCOPED_TRACE(note.size());
    const StrongEncryptResult e = StrongEncrypt(note, "correct horse", kFast);
    ASSERT_EQ(e.status, StrongStatus::Ok);
    EXPECT_TRUE(IsStrongEncrypted(e.fileBytes));
    // As saved, and as a note's text after an import turned its breaks into LF.
    for (const std::string& file : {e.fileBytes, Replace(e.fileBytes, "\r\n", "\n")}) {
      // The note's own breaks lie inside the encrypted bytes, so changing the breaks of the file
      // around them must not alter the text that comes out.
      const StrongDecryptResult d = StrongDecrypt(file, "correct horse");
      ASSERT_EQ(d.status, StrongStatus::Ok);
      EXPECT_EQ(d.noteText, note);
    }
  }
  // Two encryptions of one note differ: a fresh salt and stream header each time.
  EXPECT_NE(StrongEncrypt("same", "pw", kFast).fileBytes, StrongEncrypt("same", "pw", kFast).fileBytes);
}

TEST(StrongCipher, AFileMadeWithTheDefaultParametersOpens) {
  // The other tests pass the fast parameters. Only a file with the defaults shows that the limits
  // set for reading admit what is written when no parameters are given.
  const StrongEncryptResult e = StrongEncrypt("note", "pw");
  ASSERT_EQ(e.status, StrongStatus::Ok);
  EXPECT_EQ(StrongDecrypt(e.fileBytes, "pw").noteText, "note");
}

TEST(StrongCipher, WrongPasswordGivesNoText) {
  const std::string file = StrongEncrypt("secret", "right", kFast).fileBytes;
  // The last three are near misses, which show that a password is neither folded in case nor
  // trimmed nor compared only at its start.
  for (const char* wrong : {"wrong", "Right", "right ", "righ"}) {
    const StrongDecryptResult d = StrongDecrypt(file, wrong);
    EXPECT_EQ(d.status, StrongStatus::WrongPassword) << wrong;
    EXPECT_TRUE(d.noteText.empty());
  }
  // An empty password has a status of its own in both directions, so it can be told from a wrong
  // one.
  EXPECT_EQ(StrongDecrypt(file, "").status, StrongStatus::EmptyPassword);
  EXPECT_EQ(StrongEncrypt("x", "", kFast).status, StrongStatus::EmptyPassword);
}

TEST(StrongCipher, EveryChangedByteOfTheFileIsRefused) {
  const std::string file = StrongEncrypt("a short secret note", "pw", kFast).fileBytes;
  // The unchanged file has to open first; otherwise the refusals below would prove nothing.
  ASSERT_EQ(StrongDecrypt(file, "pw").status, StrongStatus::Ok);
  for (size_t i = 0; i < file.size(); ++i) {
    // The file is ASCII, so 0x80 gives a byte that cannot belong there. 0x01 often gives another
    // valid base64 character, 'B' to 'C' for instance, so the change has to be noticed in the
    // decoded bytes.
    for (char flip : {'\x01', '\x80'}) {
      std::string changed = file;
      changed[i] ^= flip;
      const StrongDecryptResult d = StrongDecrypt(changed, "pw");
      // The kind of refusal depends on where the byte stands, so only success is ruled out,
      // together with any text left in the result.
      EXPECT_NE(d.status, StrongStatus::Ok) << "byte " << i << " ^ " << int(static_cast<unsigned char>(flip));
      EXPECT_TRUE(d.noteText.empty());
    }
  }
}

TEST(StrongCipher, CutOrLengthenedFilesAreRefused) {
  // Two chunks: 64 KiB, then the rest. The sealed bytes are salt (16),
  // stream header (24), then each chunk with 17 bytes of its own.
  const std::string note = RandomBytes(70'000, 3);
  const std::string file = StrongEncrypt(note, "pw", kFast).fileBytes;
  // That is 65,593 bytes. The second chunk holds the other 70,000 - 65,536 = 4,464 bytes of the
  // note and 17 more, and the cut at 40 below falls right after salt and stream header.
  const size_t firstChunkEnd = 16 + 24 + 64 * 1024 + 17;
  struct Cut { const char* what; std::function<std::string(std::string)> edit; };
  const Cut cuts[] = {
      {"after the first chunk", [&](std::string b) { return b.substr(0, firstChunkEnd); }},
      {"inside the last chunk", [&](std::string b) { return b.substr(0, b.size() - 5); }},
      {"before the first chunk", [&](std::string b) { return b.substr(0, 40); }},
      {"a byte added", [&](std::string b) { return b + 'x'; }},
      {"the last chunk twice", [&](std::string b) { return b + b.substr(firstChunkEnd); }},
  };
  // EditSealed rewraps the base64, so a run without any edit comes first. It shows that the
  // refusals below are due to the cuts and not to the new layout.
  ASSERT_EQ(StrongDecrypt(EditSealed(file, [](std::string b) { return b; }), "pw").noteText, note);
  for (const Cut& c : cuts) {
    const StrongDecryptResult d = StrongDecrypt(EditSealed(file, c.edit), "pw");
    // After the first cut the file holds only genuine data, so reading must notice that the last
    // chunk is missing and must not hand out the first 64 KiB.
    EXPECT_NE(d.status, StrongStatus::Ok) << c.what;
    EXPECT_TRUE(d.noteText.empty()) << c.what;
  }
}

TEST(StrongCipher, UnknownOrOutrageousParametersAreRefusedBeforeAnyKeyIsMade) {
  const std::string file = StrongEncrypt("note", "pw", kFast).fileBytes;
  const Lines lines = TextLines(file);
  // The strings to replace are built from the parameters in use. A fixed number that did not occur
  // in the file would make Replace do nothing, and the case would test an intact file.
  const std::string ops = "ops=" + std::to_string(kFast.opsLimit);
  const std::string mem = "mem=" + std::to_string(kFast.memLimit);
  struct Case { const char* what; std::string first, second; StrongStatus status; };
  const Case cases[] = {
      {"newer version", "#KELPMARK-ENCRYPTED=2", lines[1], StrongStatus::UnsupportedVersion},
      {"other key derivation", lines[0], Replace(lines[1], "argon2id13", "scrypt"), StrongStatus::UnsupportedVersion},
      {"a terabyte of memory", lines[0], Replace(lines[1], mem, "mem=1099511627776"), StrongStatus::UnsupportedVersion},
      {"no passes", lines[0], Replace(lines[1], ops, "ops=0"), StrongStatus::UnsupportedVersion},
      {"no chunk size", lines[0], Replace(lines[1], "chunk=65536", "chunk=0"), StrongStatus::UnsupportedVersion},
      {"signed number", lines[0], Replace(lines[1], ops, "ops=+1"), StrongStatus::Damaged},
      {"missing line", lines[0], "", StrongStatus::Damaged},
  };
  for (const Case& c : cases) {
    Lines edited = TextLines(file);
    edited[0] = c.first;
    edited[1] = c.second;
    // A number that is well formed but outside the accepted range counts as unsupported, while one
    // that is not written as plain digits, such as "+1", counts as damage.
    EXPECT_EQ(StrongDecrypt(JoinListEntries(edited), "pw").status, c.status) << c.what;
  }
  EXPECT_EQ(StrongDecrypt(TextLines(file)[0] + "\r\n", "pw").status, StrongStatus::Damaged);
  // Writing applies the limit as well, so no file is made with zero passes, which reading would
  // refuse.
  EXPECT_EQ(StrongEncrypt("note", "pw", {0, kFast.memLimit}).status, StrongStatus::UnsupportedVersion);
}

TEST(StrongCipher, NeitherFormatIsTakenForTheOther) {
  const std::string strong = StrongEncrypt("note", "pw", kFast).fileBytes;
  const std::string legacy = ReadData("ascii.encoded.txt");
  EXPECT_TRUE(IsStrongEncrypted(strong));
  // One decrypt command opens both formats, so a text that passed both checks would be ambiguous.
  // Each reader must also turn the other's file away with its own "not encrypted" status.
  EXPECT_FALSE(IsEncodedText(strong));
  EXPECT_FALSE(IsEncodedNote(LinesOfFileBytes(strong)));
  EXPECT_EQ(Decipher(LinesOfFileBytes(strong), "pw").status, CipherStatus::NotEncoded);

  EXPECT_TRUE(IsEncodedText(legacy));
  EXPECT_FALSE(IsStrongEncrypted(legacy));
  EXPECT_EQ(StrongDecrypt(legacy, "pw").status, StrongStatus::NotEncrypted);
  // The strong tag counts only at the very start of the text.
  EXPECT_FALSE(IsStrongEncrypted(" #KELPMARK-ENCRYPTED=1\r\n"));
}

// ---------------------------------------------------------------------------
// The command flows

namespace {

using test::FakePasswordPrompt;

// Members are built in the order they are declared, so prompt, dialogs and texts must stand before
// cipher, which is handed all three. Texts set later still reach the prompts, so a test may change
// them after the Flow exists.
struct Flow {
  FakePasswordPrompt prompt;
  test::FakeDialogs dialogs;
  Language texts;
  NoteEncryption cipher{prompt, dialogs, texts, FastestStrongParams()};
};

// The text an import gives for a saved file: every break CR LF.
std::string Imported(const Lines& fileLines) { return NormalizeNoteText(JoinListEntries(fileLines)); }

}  // namespace

TEST(NoteEncryptionFlow, EncipheredFileDecipheredGivesTheNote) {
  for (const std::string note : {"", "one", "a\r\nb", "a\r\n\r\n", "\r\n\r\n\r\n"}) {
    SCOPED_TRACE(testing::PrintToString(note));
    Flow f;
    // One answer is for enciphering and one for deciphering; the legacy way asks only once each
    // time.
    f.prompt.answers = {"pw", "pw"};
    auto file = f.cipher.EncipherNote(note, kDefaultKeyMask);
    ASSERT_TRUE(file);
    auto text = f.cipher.DecipherNote(Imported(*file), kDefaultKeyMask);
    ASSERT_TRUE(text);
    // Lines are compared and not the text, because deciphering ends every line in CR LF: "one"
    // comes back as "one\r\n".
    EXPECT_EQ(TextLines(*text), TextLines(note));
    EXPECT_TRUE(f.dialogs.infos.empty());
  }
}

TEST(NoteEncryptionFlow, PromptsOfferTheLastConfirmedPassword) {
  Flow f;
  // nullopt stands for Cancel. The third prompt still offers "first", so neither the cancelled
  // prompt nor the offer itself changes what is remembered.
  f.prompt.answers = {"first", std::nullopt, "second"};
  ASSERT_TRUE(f.cipher.EncipherNote("note", kDefaultKeyMask));
  EXPECT_FALSE(f.cipher.DecipherNote("#ENCODED=0", kDefaultKeyMask));  // Cancel keeps "first"
  ASSERT_TRUE(f.cipher.DecipherNote("#ENCODED=0", kDefaultKeyMask));
  ASSERT_EQ(f.prompt.calls.size(), 3u);
  EXPECT_EQ(f.prompt.calls[0].text, "");
  EXPECT_EQ(f.prompt.calls[1].text, "first");
  EXPECT_EQ(f.prompt.calls[2].text, "first");
  EXPECT_EQ(f.cipher.RememberedPassword(), "second");
  // The enciphering prompt's texts come from the language file, the
  // deciphering one's are fixed.
  Flow g;
  g.texts.Set("Dialogs", "LockWord", "Mot");
  g.texts.Set("Dialogs", "PasswMes", "Entrez");
  g.prompt.answers = {"pw", "pw"};
  g.cipher.EncipherNote("x", kDefaultKeyMask);
  g.cipher.DecipherNote("#ENCODED=0", kDefaultKeyMask);
  // The enciphering prompt also says that it only scrambles.
  EXPECT_TRUE((g.prompt.calls[0].title + "|" + g.prompt.calls[0].label).starts_with("Mot|Entrez\r(light scrambling"));
  // The same Language has new words for both texts by now, so the fixed English here shows that
  // this prompt does not read them.
  EXPECT_EQ(g.prompt.calls[1].title + "|" + g.prompt.calls[1].label, "Locking Word|Enter a Password");
}

TEST(NoteEncryptionFlow, AnEmptyPasswordIsAskedAgain) {
  Flow f;
  f.prompt.answers = {"", "", "pw"};
  EXPECT_TRUE(f.cipher.EncipherNote("note", kDefaultKeyMask));
  // One call asked three times: an empty answer repeats the prompt instead of ending the command.
  EXPECT_EQ(f.prompt.calls.size(), 3u);
  EXPECT_EQ(f.cipher.RememberedPassword(), "pw");
  // Cancel after an empty answer ends the command without a file, and neither of the two replaces
  // the password remembered before.
  f.prompt.answers = {"", std::nullopt};
  EXPECT_FALSE(f.cipher.EncipherNote("note", kDefaultKeyMask));
  EXPECT_EQ(f.cipher.RememberedPassword(), "pw");
}

TEST(NoteEncryptionFlow, DecipherOutcomes) {
  const Language english;
  // A Language that has loaded nothing already holds the English texts, so the expected message
  // comes from the table and is not written out here.
  const std::string notEncoded = english.Text(TextId::Dialogs_EncrMes);
  struct Case {
    const char* what;
    std::string note, password;
    std::optional<std::string> text;
    std::vector<std::string> infos;
    size_t prompts;
  };
  // The default mask shifts by bit 1 of each password byte: 'b' by 2, 'a' by 0.
  const Case cases[] = {
      {"not encoded", "plain\r\n", "b", std::nullopt, {notEncoded}, 0},
      {"right checksum", "#ENCODED=100\r\nd\r\n", "b", "b\r\n", {}, 1},
      {"wrong checksum", "#ENCODED=7\r\nd\r\n", "b", "b\r\n", {"The file seems to be corrupted!"}, 1},
      {"below 0: silent, note kept", "#ENCODED=1\r\n\x01\r\n", "b", std::nullopt, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Flow f;
    f.prompt.answers = {c.password};
    // For the second case 'd' is 100, which matches the header, and 100 - 2 = 98 is 'b'. In the
    // last one 1 - 2 falls below 0. A wrong checksum still gives the text, with a warning.
    EXPECT_EQ(f.cipher.DecipherNote(c.note, kDefaultKeyMask), c.text);
    EXPECT_EQ(f.dialogs.infos, c.infos);
    // Zero prompts for a plain note means that the format is checked before anyone is asked for a
    // password.
    EXPECT_EQ(f.prompt.calls.size(), c.prompts);
  }
}

TEST(NoteEncryptionFlow, ARefusedNoteSaysWhyAndGivesNothingToWrite) {
  Flow f;
  // Under the default mask 'a' shifts by 0 and 'b' by 2, which 255 cannot take.
  f.prompt.answers = {"a"};
  // With a shift of 0 the byte 255 stays as it is, so the same note is accepted here and refused
  // under "b".
  EXPECT_TRUE(f.cipher.EncipherNote("ok\r\nsome \xff", kDefaultKeyMask));
  f.prompt.answers = {"b"};
  EXPECT_FALSE(f.cipher.EncipherNote("ok\r\nsome \xff", kDefaultKeyMask));
  ASSERT_EQ(f.dialogs.infos.size(), 1u);
  // "some " takes five characters, so the byte 255 is the sixth, and the message counts from one.
  EXPECT_NE(f.dialogs.infos[0].find("Character 6 of line 2"), std::string::npos) << f.dialogs.infos[0];
}

TEST(NoteEncryptionFlow, OfferDecryptionAsksOnlyForEncryptedNotes) {
  Flow f;
  EXPECT_FALSE(f.cipher.OfferDecryption("plain", kDefaultKeyMask));
  EXPECT_TRUE(f.dialogs.confirms.empty());

  f.dialogs.confirmAnswers = {false};
  EXPECT_FALSE(f.cipher.OfferDecryption("#ENCODED=0\r\n", kDefaultKeyMask));
  EXPECT_EQ(f.dialogs.confirms, Lines{"File seems to be Encrypted! Decrypt it?"});
  // Declining the offer ends it at once, before any password is asked for.
  EXPECT_TRUE(f.prompt.calls.empty());

  f.dialogs.confirmAnswers = {true};
  f.prompt.answers = {"b"};
  EXPECT_EQ(f.cipher.OfferDecryption("#ENCODED=100\r\nd\r\n", kDefaultKeyMask), "b\r\n");

  const std::string strong = StrongEncrypt("kept exactly", "s", FastestStrongParams()).fileBytes;
  f.dialogs.confirmAnswers = {true};
  f.prompt.answers = {"s"};
  // The strong format gives back the exact text, without the CR LF that the legacy one puts after
  // the last line, even though the file's own breaks were normalized first.
  EXPECT_EQ(f.cipher.OfferDecryption(NormalizeNoteText(strong), kDefaultKeyMask), "kept exactly");
}

TEST(NoteEncryptionFlow, StrongEncryptionAsksTwiceAndOpensThroughDecrypt) {
  Flow f;
  f.prompt.answers = {"one", "two"};
  EXPECT_FALSE(f.cipher.EncryptNoteStrong("note"));
  EXPECT_EQ(f.dialogs.infos, Lines{"The two passwords differ. Nothing was written."});
  // Passwords that differ are not remembered, so the next prompt does not offer one that the user
  // may have mistyped.
  EXPECT_EQ(f.cipher.RememberedPassword(), "");

  f.prompt.answers = {"pw", "pw"};
  auto file = f.cipher.EncryptNoteStrong("a\r\nnote\r\n");
  ASSERT_TRUE(file);
  f.prompt.answers = {"bad"};
  EXPECT_FALSE(f.cipher.DecipherNote(Imported(*file), kDefaultKeyMask));
  // The list still holds the earlier message about differing passwords, so only the last entry
  // belongs to this attempt.
  EXPECT_EQ(f.dialogs.infos.back(), StrongMessage(StrongStatus::WrongPassword));
  f.prompt.answers = {"pw"};
  EXPECT_EQ(f.cipher.DecipherNote(Imported(*file), kDefaultKeyMask), "a\r\nnote\r\n");
}

// Deciphering in the window: the plain text is what the view shows and what
// the next save writes, in a table tab as in a text tab.
TEST(NoteEncryptionFlow, DecipheredTextReachesTheFileFromEitherView) {
  struct Case {
    const char* tabs;
    std::string plain;
    std::vector<Lines> cells;  // what the grid shows; none for a text tab
  };
  // Lines above the underscores are column headings and those below fill the rows. The grid is one
  // column wider than the headings: two headings give rows of three, and with one heading "a" and
  // "b" share a row.
  const Case cases[] = {
      {"t#\r\n", "Name\r\nPhone\r\n__________\r\nAnn\r\n42", {{"Name", "Phone", ""}, {"Ann", "42", ""}}},
      {"t#\r\n", "H\r\n__________\r\na\r\nb", {{"H", ""}, {"a", "b"}}},
      {"t\r\n", "one\r\ntwo", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plain);
    // No mask is given, so the file is made with the default one, and the program must use the
    // same when it decrypts.
    const EncipherResult coded = Encipher(TextLines(c.plain), "pw");
    ASSERT_EQ(coded.status, CipherStatus::Ok);
    test::Harness h;
    h.dir.Write("tab0.tbs", c.tabs);
    h.dir.Write("0-0.txt", EncodedNoteBytes(coded));
    // The tab list and the enciphered note are already in the folder at this point, so the note
    // opens enciphered and the command has something to work on.
    h.Start();
    h.passwords.answers = {"pw"};
    ASSERT_TRUE(h.Run("Decrypttext1"));
    // The plain text is only in the window so far and the file still holds the enciphered note, so
    // the note must count as modified for the save below to matter.
    EXPECT_TRUE(h.state().NoteModified);
    if (!c.cells.empty()) {
      ASSERT_TRUE(h.grid.shown);
      EXPECT_EQ(h.grid.Shown(), c.cells);
    }
    h.session().SaveNote();
    // Comparing lines leaves aside whether the saved file ends in a break. A file that is missing
    // reads as empty and so fails the comparison.
    EXPECT_EQ(TextLines(h.dir.Read("0-0.txt").value_or("")), TextLines(c.plain));
  }
}
