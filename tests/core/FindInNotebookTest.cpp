// Find in Notebook: every match listed, with case and whole-word options,
// typing included, stopping, and a row showing its match.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "Fakes.h"
#include "text/ByteEscape.h"
#include "tools/FindInNotebook.h"

using namespace kelp;
using namespace kelp::test;

namespace {

// The rule done the slow, obvious way: the note split into the editor's
// lines, each line searched on its own, characters counted from its start.
std::vector<NoteMatch> ObviousFindAll(std::string_view bytes, std::string_view text, FindOptions options) {
  std::vector<NoteMatch> out;
  // An empty text would match at every position and leave `at` where it was, so the search loop
  // below would never end.
  if (text.empty()) return out;
  // The note ends at its first NUL, so a text that contains a NUL can't match anywhere.
  if (const void* nul = std::memchr(bytes.data(), '\0', bytes.size()))
    bytes = bytes.substr(0, static_cast<size_t>(static_cast<const char*>(nul) - bytes.data()));
  // Only a to z are folded; bytes of 0x80 and above pass through unchanged, so an accented letter
  // matches only its own bytes.
  auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
  // Takes an unsigned char so that UTF-8 bytes compare as 0x80 and above, and they all count as
  // part of a word. The `| 0x20` folds A to Z onto a to z.
  auto word = [](unsigned char c) {
    return c == '_' || c >= 0x80 || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
  };
  // Counts the characters that start before `byte`, so an offset in the middle of a character
  // counts that character whole.
  auto chars = [](std::string_view line, size_t byte) {
    int n = 0;
    for (size_t i = 0; i < byte; i += DisplayCharLength(line, i)) ++n;
    return n;
  };
  std::vector<std::string_view> lines;
  for (size_t start = 0;;) {
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    // The break itself is left out of the line, so no match can span two lines. A note that ends
    // in a break gets an empty last line.
    lines.push_back(bytes.substr(start, end - start));
    if (end == bytes.size()) break;
    // CR LF is one break, while a lone CR or LF is one each. At the last byte `compare` sees a
    // single character, so it differs and the step is 1.
    start = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string_view line = lines[n];
    for (size_t at = 0; at + text.size() <= line.size();) {
      size_t j = 0;
      while (j < text.size() && (options.matchCase ? line[at + j] == text[j] : up(line[at + j]) == up(text[j]))) ++j;
      const size_t after = at + text.size();
      const bool whole = (at == 0 || !word(static_cast<unsigned char>(line[at - 1]))) &&
                         (after >= line.size() || !word(static_cast<unsigned char>(line[after])));
      // A rejected position moves on by one byte, but a match is skipped whole, so matches never
      // overlap: "aa" is found once in "aaa".
      if (j < text.size() || (options.wholeWord && !whole)) {
        ++at;
        continue;
      }
      const int from = chars(line, at);
      out.push_back({static_cast<int>(n), from, from + chars(line.substr(at), text.size())});
      at = after;
    }
  }
  return out;
}

}  // namespace

TEST(FindInNotebook, EveryMatchOfANoteWithItsOptions) {
  struct Case {
    const char* what;
    std::string bytes, text;
    FindOptions options;
    // Each match is the zero-based line, the first character and the character after the last:
    // "KELP" at the start of a line is {0, 0, 4}.
    std::vector<NoteMatch> found;
  };
  const Case cases[] = {
      {"two on a line, folded", "Kelp and kelp", "KELP", {}, {{0, 0, 4}, {0, 9, 13}}},
      {"match case", "Kelp and kelp", "kelp", {true, false}, {{0, 9, 13}}},
      {"whole word", "kelpie kelp kelp_x", "kelp", {false, true}, {{0, 7, 11}}},
      {"CR, LF and CR LF end lines", "a\rb kelp\nc\r\nkelp", "kelp", {}, {{1, 2, 6}, {3, 0, 4}}},
      {"characters, not bytes", "\xC3\xA9t\xC3\xA9 kelp", "kelp", {}, {{0, 4, 8}}},
      {"accents are not folded", "\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9", {}, {}},
      {"non-ASCII letter joins a word", "\xC3\xA9kelp", "kelp", {false, true}, {}},
      {"nothing after a NUL", std::string("kelp\0kelp", 9), "kelp", {}, {{0, 0, 4}}},
      {"empty text finds nothing", "kelp", "", {}, {}},
  };
  // EXPECT rather than ASSERT, so one failing case doesn't hide the ones after it.
  for (const auto& c : cases) EXPECT_EQ(FindAllInNote(c.bytes, c.text, c.options), c.found) << c.what;
}

TEST(FindInNotebook, AgreesWithTheObviousRuleOnRandomText) {
  // Bytes near every edge of the rule: both cases, line breaks of each
  // kind, NUL, word and non-word neighbours, UTF-8 and undecodable bytes.
  const std::string alphabet = std::string("aAbB_1 .\r\n\r\n", 14) + std::string(1, '\0') + "\xC3\xA9\x89\xFF\xE2\x82\xAC";
  // The fixed seed makes a failing round come up again on the next run.
  std::mt19937 rng(28);
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1), len(0, 200), textLen(1, 4);
  for (int round = 0; round < 20000; ++round) {
    std::string bytes(len(rng), ' ');
    for (char& ch : bytes) ch = alphabet[pick(rng)];
    std::string text(textLen(rng), ' ');
    // The first eight characters of the alphabet hold no line break, NUL or non-ASCII byte.
    for (char& ch : text) ch = alphabet[pick(rng) % 8];  // mostly text without breaks
    if (round % 3 == 0) text[rng() % text.size()] = alphabet[pick(rng)];
    // The two low bits of `round` go through all four option pairs, and as 3 and 4 share no
    // factor, each pair also meets the texts altered above.
    const FindOptions options{(round & 1) != 0, (round & 2) != 0};
    ASSERT_EQ(FindAllInNote(bytes, text, options), ObviousFindAll(bytes, text, options))
        << "bytes [" << bytes << "] text [" << text << "] case " << options.matchCase << " word " << options.wholeWord;
  }
}

TEST(FindInNotebook, ListsTheFirstTenThousandMatchesAndCountsTheRest) {
  Harness h;
  h.dir.Write("categori", "One\r\n");
  h.dir.Write("tab0.tbs", "a\r\nb\r\nc\r\n");
  std::string many;
  for (int i = 0; i < 6000; ++i) many += "e\r\n";
  h.dir.Write("0-0.txt", many);
  h.dir.Write("0-1.txt", many);
  h.dir.Write("0-2.txt", "e e");
  h.Start();
  h.core->finder().Find("e", {});
  ASSERT_EQ(h.findDialog.rows.size(), 10000u);
  EXPECT_EQ(h.core->finder().Rows().size(), 10000u);
  const FoundRow& last = h.findDialog.rows.back();
  EXPECT_EQ(std::tie(last.tab, last.line), std::make_tuple(1, 3999));
  // The total goes on past the listed rows: 6000 + 6000 + 2 = 12002. The false says that the
  // search wasn't stopped.
  EXPECT_EQ(h.findDialog.finished, (std::pair<int, bool>{12002, false}));
}

TEST(FindInNotebook, ListsEveryNoteIncludingWhatWasJustTypedAndShowsARow) {
  Harness h;
  h.dir.Write("categori", "One\r\nTwo\r\n");
  h.dir.Write("tab0.tbs", "a\r\nb\r\n");
  h.dir.Write("0-0.txt", "first\r\n");
  h.dir.Write("0-1.txt", "x\r\ny kelp\r\n");
  h.dir.Write("tab1.tbs", "c\r\n");
  h.dir.Write("1-0.txt", "Kelp here");
  h.Start();
  h.editor.Type("kelp typed");
  ASSERT_TRUE(h.Run("FindinNotebook1"));
  EXPECT_EQ(h.findDialog.shows, 1);
  h.core->finder().Find("kelp", {});
  ASSERT_EQ(h.findDialog.rows.size(), 3u);
  EXPECT_EQ(h.dir.Read("0-0.txt"), "first\r\nkelp typed");  // saved first
  const FoundRow& typed = h.findDialog.rows[0];
  EXPECT_EQ(std::tie(typed.category, typed.tab, typed.line, typed.fromChar), std::make_tuple(0, 0, 1, 0));
  EXPECT_EQ(h.findDialog.rows[1].lineText, "y kelp");
  EXPECT_EQ(h.findDialog.rows[2].categoryName, "Two");
  EXPECT_EQ(h.findDialog.rows[2].tabName, "c");
  EXPECT_EQ(h.findDialog.finished, (std::pair<int, bool>{3, false}));

  h.core->finder().ShowRow(2);
  EXPECT_EQ(h.state().CurrentCategory, 1);
  // The selection has the note's own capital K, though the search was for "kelp".
  EXPECT_EQ(h.editor.text.substr(h.editor.caret, h.editor.selectionLength), "Kelp");

  // Stopped after the first note: what was found so far stays listed.
  h.findDialog.keepGoingCalls = 0;
  h.findDialog.stopAfter = 0;
  h.core->finder().Find("kelp", {});
  EXPECT_EQ(h.findDialog.finished, (std::pair<int, bool>{1, true}));
  // One row, not four: a new search replaces the rows of the one before.
  EXPECT_EQ(h.findDialog.rows.size(), 1u);
}
