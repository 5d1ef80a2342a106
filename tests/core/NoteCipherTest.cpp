// The legacy note cipher, "#ENCODED=": its rules, golden files, round
// trips and refusals.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "text/Lines.h"
#include "tools/NoteCipher.h"

using namespace kelp;
using namespace std::string_literals;
using Lines = std::vector<std::string>;

namespace {

std::string ReadData(const std::string& name) {
  std::ifstream in(std::string(KELPMARK_TEST_DATA) + "/cipher/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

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
      EXPECT_EQ(r.checksumMismatch, c.mismatch);
      if (r.status == CipherStatus::CodeBelow0) {
        EXPECT_EQ(r.line, c.line);
        EXPECT_EQ(r.column, c.column);
      }
    }
  }
  EXPECT_EQ(Decipher({"x#ENCODED=401", "bd", "fe"}, "abc", 7).storedChecksum, -1);
}

TEST(NoteCipher, TheDefaultMaskNeverTurnsATabOrUmlautIntoARefusal) {
  // Every password byte a prompt can give, against a tab and the Windows-1252
  // umlauts; only 254 and 255 can rise too high.
  for (int p = 1; p < 256; ++p) {
    if (p == '\r' || p == '\n') continue;
    const std::string password(1, static_cast<char>(p));
    EXPECT_EQ(Encipher({"\t\xe4\xf6\xfc\xdf\xfd"}, password).status, CipherStatus::Ok) << p;
  }
}

TEST(NoteCipher, RefusalMessageSaysWhereCountingFromOne) {
  const EncipherResult r = Encipher({"ok", "ab\t"}, "a", 7);
  const std::string m = RefusalMessage(r);
  EXPECT_NE(m.find("Character 3 of line 2"), std::string::npos) << m;
  EXPECT_NE(m.find("Nothing was written"), std::string::npos) << m;
  const std::vector<std::pair<Lines, std::string>> others = {{{"\xff"}, "a"}, {{"\0"s}, "H"}, {{"a"}, ""}};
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
  std::mt19937 rng(20240611);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (uint8_t mask : {kDefaultKeyMask, uint8_t{0x07}, uint8_t{0x1f}}) {
    SCOPED_TRACE(static_cast<int>(mask));
    // Bytes no shift of this mask can refuse.
    auto safe = [mask](int c) {
      if (c == 0 || c == '\r' || c == '\n' || c + mask > 255) return false;
      for (int s = 0; s <= mask; ++s)
        if ((s & ~mask) == 0 && (c + s == '\r' || c + s == '\n')) return false;
      return true;
    };
    int refused = 0;
    for (int n = 0; n < 400; ++n) {
      const bool onlySafe = n % 2 == 0;
      Lines note(pick(0, 6));
      for (auto& line : note) {
        line.resize(pick(0, 30));
        for (char& ch : line) {
          int c;
          do c = pick(0, 255);
          while (c == '\r' || c == '\n' || (onlySafe && !safe(c)));
          ch = static_cast<char>(c);
        }
      }
      std::string password(pick(1, 12), ' ');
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
  const EncipherResult e = Encipher(note, "x", 0);
  ASSERT_EQ(e.status, CipherStatus::Ok);
  EXPECT_EQ(e.checksum, sum - (int64_t{1} << 32));
  EXPECT_EQ(EncodedNoteLines(e).front(), "#ENCODED=" + std::to_string(sum - (int64_t{1} << 32)));
  const DecipherResult d = Decipher(EncodedNoteLines(e), "x", 0);
  EXPECT_FALSE(d.checksumMismatch);
  EXPECT_EQ(d.lines, note);
}

