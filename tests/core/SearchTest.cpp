// The notebook search: the byte matching on its own, then the commands
// through the window over notebooks on disk.
#include <gtest/gtest.h>

#include <random>

#include "Fakes.h"
#include "text/ByteEscape.h"
#include "text/Lines.h"
#include "tools/Search.h"

using namespace kelp;
using namespace kelp::test;
using namespace std::string_literals;

namespace {

// npos stands for "no match" in NaiveFind and in the expected columns below, so the results of
// FindIn can be compared with it directly.
constexpr size_t npos = std::string_view::npos;

// The comparison done the slow, obvious way.
size_t NaiveFind(std::string_view hay, std::string_view text, size_t from) {
  // Only a to z are moved down by 32, so 'n' compares as 'N', while '`', '{' and the bytes from
  // 0x80 up stay as they are and match themselves alone.
  auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
  // Without this an empty text would match at `from`, because the inner loop would end at once
  // with j equal to a size of 0.
  if (text.empty()) return npos;
  // The bound is written as a sum because hay.size() - text.size() would wrap around to a huge
  // number for a text longer than the hay. A `from` past the end also just skips the loop.
  for (size_t i = from; i + text.size() <= hay.size(); ++i) {
    size_t j = 0;
    while (j < text.size() && up(hay[i + j]) == up(text[j])) ++j;
    if (j == text.size()) return i;
  }
  return npos;
}

}  // namespace

// ---------------------------------------------------------------- matching

TEST(SearchMatching, FoldsOnlyAsciiLetters) {
  // `from` and `at` are byte offsets from the beginning of the hay. With "needle needle" and from
  // 1 the answer is 7, not 6 as it would be if counted from `from`.
  struct Case { const char* what; std::string hay, text; size_t from, at; };
  const Case cases[] = {
      {"lower finds upper", "xx NEEDLE", "needle", 0, 3},
      {"upper finds mixed", "a NeEdLe", "NEEDLE", 0, 2},
      {"at the very end", "0123456789abcdefgh", "fgh", 0, 15},
      {"across an eight-byte step", "0123456needle", "needle", 0, 7},
      {"one byte", "abcA", "a", 1, 3},
      {"from skips an earlier one", "needle needle", "needle", 1, 7},
      {"from at the last place", "abc", "c", 2, 2},
      {"text longer than the hay", "abc", "abcd", 0, npos},
      {"empty text", "abc", "", 0, npos},
      {"accented letters only match themselves", "caf\xC3\x89", "caf\xC3\xA9", 0, npos},
      {"an accented letter matches itself", "CAF\xC3\xA9", "caf\xC3\xA9", 0, 0},
      // Bytes one bit apart from a letter's other case are no letters.
      {"@ is not `", "a@b", "a`b", 0, npos},
      {"[ is not {", "x[y", "X{Y", 0, npos},
      {"digits are not folded", "1\x11", "\x11\x11", 0, npos},
      {"high bytes are not folded", "\xC1", "\xE1", 0, npos},
  };
  for (const auto& c : cases) EXPECT_EQ(FoldedText(c.text).FindIn(c.hay, c.from), c.at) << c.what;
}

TEST(SearchMatching, AgreesWithTheObviousComparisonOnRandomBytes) {
  // Bytes near the folding rule's edges, so that first/last-byte candidates
  // and false neighbours are common.
  const std::string alphabet = "aAbBzZ@`[{\xC3\xA9\x89\x81\xE1 _\r\n";
  // A fixed seed repeats the same sequence on every run with the same standard library, so a
  // failing round can be reproduced.
  std::mt19937 rng(7);
  // textLen starts at 1, so no round here has an empty text; that case is left to the table above.
  // hay may be empty.
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1), len(0, 100), textLen(1, 5);
  for (int round = 0; round < 20000; ++round) {
    std::string hay(len(rng), ' ');
    for (char& ch : hay) ch = alphabet[pick(rng)];
    std::string text(textLen(rng), ' ');
    for (char& ch : text) ch = alphabet[pick(rng)];
    // Half the time the text is taken from the hay, its case flipped at random.
    if (round % 2 == 0 && !hay.empty()) {
      // The hay is known not to be empty here, so size() - 1 can't wrap around. An `at` near the
      // end makes substr return fewer bytes than asked for, but at least one.
      const size_t at = std::uniform_int_distribution<size_t>(0, hay.size() - 1)(rng);
      text = hay.substr(at, textLen(rng));
      // Setting bit 0x20 turns an upper-case letter into its lower-case form, which tests for a
      // letter of either case; flipping the same bit then swaps the case. '@' and '[' become '`'
      // and '{', just outside a to z, and so are left alone.
      for (char& ch : text)
        if (((ch | 0x20) >= 'a' && (ch | 0x20) <= 'z') && (rng() & 1)) ch ^= 0x20;
    }
    // The start goes up to one past the end of the hay, where both searches have to answer npos
    // rather than read beyond it.
    const size_t from = std::uniform_int_distribution<size_t>(0, hay.size() + 1)(rng);
    ASSERT_EQ(FoldedText(text).FindIn(hay, from), NaiveFind(hay, text, from))
        << "hay [" << hay << "] text [" << text << "] from " << from;
  }
}

TEST(SearchMatching, FindsTheFirstMatchFromTheStartLineInTheEditorsLines) {
  // `line` and `character` say where the search starts, both counted from 0. A NoteMatch holds the
  // line, the first character and the character after the last, so "needle" in "a needle b" is {0,
  // 2, 8}.
  struct Case { const char* what; std::string note; int line, character; std::optional<NoteMatch> match; };
  const Case cases[] = {
      {"on the first line", "a needle b", 0, 0, NoteMatch{0, 2, 8}},
      {"CR LF, lone CR and lone LF each end a line", "x\r\ny\rz\nneedle", 0, 0, NoteMatch{3, 0, 6}},
      {"CR LF counts once", "x\r\n\r\nneedle", 0, 0, NoteMatch{2, 0, 6}},
      {"long lines between lone CRs", std::string(600, 'x') + "\r" + std::string(900, 'y') + "\rneedle", 0, 0,
       NoteMatch{2, 0, 6}},
      {"a start line after long lone-CR lines", std::string(600, 'x') + "\rneedle\r" + std::string(900, 'y') + "\rneedle",
       2, 0, NoteMatch{3, 0, 6}},
      {"a long line before CR LF", std::string(5000, 'x') + "\r\nneedle", 0, 0, NoteMatch{1, 0, 6}},
      {"lines before the start are passed over", "needle\r\nno\r\nneedle", 1, 0, NoteMatch{2, 0, 6}},
      {"the first of two on a line", "needle needle", 0, 0, NoteMatch{0, 0, 6}},
      {"characters before the start character", "needle needle", 0, 1, NoteMatch{0, 7, 13}},
      {"a start character past the line's end", "ab\r\nneedle", 0, 9, NoteMatch{1, 0, 6}},
      {"a start line the note does not have", "needle\r\n", 1, 0, std::nullopt},
      {"a start line far beyond", "needle", 5, 0, std::nullopt},
      {"nothing after a NUL counts", "abc\r\n\0needle"s, 0, 0, std::nullopt},
      {"before a NUL counts", "needle\0needle"s, 0, 0, NoteMatch{0, 0, 6}},
      {"characters, not bytes", "\xC3\xA9\xE2\x82\xAC needle", 0, 0, NoteMatch{0, 3, 9}},
      {"a start character of several bytes", "\xC3\xA9needle", 0, 1, NoteMatch{0, 1, 7}},
      {"an undecodable byte is one character", "\xFF\xFEneedle", 0, 0, NoteMatch{0, 2, 8}},
  };
  // The text is given in capitals while the notes have it in small letters, so each expected match
  // also depends on folding. In the "characters, not bytes" row two letters of 2 and 3 bytes and a
  // space come first, so the match starts at character 3 although it is at byte 6.
  for (const auto& c : cases)
    EXPECT_EQ(FindInNote(c.note, FoldedText("NEEDLE"), c.line, c.character), c.match) << c.what;
  // A text ending inside a character selects that whole character.
  EXPECT_EQ(FindInNote("ab\xC3\xA9z", FoldedText("b\xC3"), 0, 0), (NoteMatch{0, 1, 3}));
}

TEST(SearchMatching, TableLinesAndCells) {
  // Name, Phone | row 1: Ann, 42 | row 2: one empty line
  const std::string note = "Name\r\nPhone\r\n__________\r\nAnn\r\n42\r\nx__________y\r\n\r\n";
  struct Case { int line; GridCell cell; };
  const Case cells[] = {{0, {0, 0}}, {1, {1, 0}}, {2, {0, 1}}, {3, {0, 1}}, {4, {1, 1}}, {5, {0, 2}}, {6, {0, 2}}};
  for (const auto& c : cells) {
    const GridCell at = CellOfLine(note, c.line);
    EXPECT_EQ(at.col, c.cell.col) << c.line;
    EXPECT_EQ(at.row, c.cell.row) << c.line;
  }
  struct Back { GridCell cell; int line; };
  const Back lines[] = {{{1, 0}, 1}, {{0, 1}, 3}, {{1, 1}, 4}, {{2, 1}, 5}, {{0, 2}, 6}, {{1, 2}, 7}, {{0, 9}, 7}};
  for (const auto& b : lines) EXPECT_EQ(LineOfCell(note, b.cell), b.line) << b.cell.col << "," << b.cell.row;
}

// ---------------------------------------------------------------- commands

namespace {

using Notes = std::vector<std::vector<std::string>>;  // by category, then tab

// A window on a notebook of categories c0, c1, ... with tabs t0, t1, ...
struct SearchHarness : Harness {
  // The files and the wrap setting are in place before Start(), so the window opens on them. A
  // category without notes still gets a tab list file, an empty one; a test that needs the list
  // missing has to delete it.
  explicit SearchHarness(const Notes& notes, bool wrap = false) {
    std::string categories;
    for (size_t c = 0; c < notes.size(); ++c) {
      categories += "c" + std::to_string(c) + "\r\n";
      std::string tabs;
      for (size_t t = 0; t < notes[c].size(); ++t) {
        tabs += "t" + std::to_string(t) + "\r\n";
        dir.Write(Notebook::NoteName(int(c), int(t)), notes[c][t]);
      }
      dir.Write(Notebook::TabListName(int(c)), tabs);
    }
    dir.Write("categori", categories);
    if (wrap) core->commands().SetChecked(Id("Wraplines1"), true);
    Start();
  }
  // Queues the answer before running the command, which asks for the text while it runs.
  // std::nullopt stands for a cancelled prompt.
  void Search(const std::optional<std::string>& answer) {
    dialogs.promptAnswers.push_back(answer);
    Run("Search2");
  }
  void Next() { Run("SearchNext1"); }
  const std::string& Text() { return core->search().SearchText(); }
  // Where the editor's selection stands: category, tab, text line, character.
  std::vector<int> At() {
    const auto place = editor.CaretPlace();
    return {state().CurrentCategory, state().CurrentTab, place.line, place.character};
  }
  void Show(int category, int tab) {
    // The category has to change first, since the tab number refers to the tabs of the category
    // then shown. Choosing is skipped when the category is already current.
    if (category != state().CurrentCategory) core->OnCategoryChosen(category);
    core->OnTabClicked(tab);
  }
};

std::string NotFound(const std::string& text) { return "Search String \"" + text + "\" not found"; }

}  // namespace

TEST(SearchCommand, AsksWithTheLastTextAndKeepsItOnCancel) {
  SearchHarness h(Notes{{"nothing here"}});
  h.Search("kelp");
  h.Search(std::nullopt);
  ASSERT_EQ(h.dialogs.prompts.size(), 2u);
  EXPECT_EQ(h.dialogs.prompts[0].title, "Search");
  EXPECT_EQ(h.dialogs.prompts[0].label, "Enter Word to search for");
  EXPECT_EQ(h.dialogs.prompts[0].text, "");
  EXPECT_EQ(h.dialogs.prompts[1].text, "kelp");
  EXPECT_EQ(h.Text(), "kelp");
  // Only the first prompt searched.
  EXPECT_EQ(h.dialogs.infos, std::vector<std::string>{NotFound("kelp")});
  // An empty answer searches nothing and leaves no text, so Next asks again.
  h.Search("");
  EXPECT_EQ(h.Text(), "");
  h.Next();
  // Three searches and one Next make four prompts. The count of messages stays at 1, so neither
  // the empty answer nor the prompt from Next led to a search.
  EXPECT_EQ(h.dialogs.prompts.size(), 4u);
  EXPECT_EQ(h.dialogs.infos.size(), 1u);
}

TEST(SearchCommand, NextRightAfterTheStartAsksAndSearchesFromTheCaretsOwnLine) {
  SearchHarness h(Notes{{"needle first\r\nneedle second"}});
  h.dialogs.promptAnswers.push_back("NEEDLE");
  h.Next();
  ASSERT_EQ(h.dialogs.prompts.size(), 1u);
  EXPECT_EQ(h.At(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(h.editor.Selected(), "needle");
}

TEST(SearchCommand, SearchStartsAtTheCaretsLineAndNextAtTheLineAfter) {
  // Two matches on line 0, one on line 2; the caret after both on line 0.
  SearchHarness h(Notes{{"needle and NEEDLE\r\nnone\r\nnot the first: Needle", "needle in the next tab"}});
  // Byte 15 lies inside "NEEDLE", which starts at 11. The search still selects the match at 0,
  // because it begins at the start of the caret's line and not at the caret.
  h.editor.caret = 15;
  h.Search("needle");
  EXPECT_EQ(h.At(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(h.editor.Selected(), "needle");
  // Next never goes to the second match on the same line.
  h.Next();
  // "not the first: " is 15 characters long, hence character 15.
  EXPECT_EQ(h.At(), (std::vector<int>{0, 0, 2, 15}));
  EXPECT_EQ(h.editor.Selected(), "Needle");
  h.Next();
  EXPECT_EQ(h.At(), (std::vector<int>{0, 1, 0, 0}));
  EXPECT_TRUE(h.dialogs.infos.empty());
}

TEST(SearchCommand, ShowsTheMatchLikeAJumpToItsLine) {
  std::string note;
  for (int i = 0; i < 30; ++i) note += "line " + std::to_string(i) + (i == 12 ? " needle" : "") + "\r\n";
  SearchHarness h(Notes{{"start", note}});
  h.editor.visibleLines = 5;
  const int focus = h.editor.focusCount;
  h.Search("needle");
  EXPECT_EQ(h.At(), (std::vector<int>{0, 1, 12, 8}));
  EXPECT_EQ(h.editor.topLine, 12);
  EXPECT_GT(h.editor.focusCount, focus);
  // Nothing was typed, yet the note counts as modified and is written again.
  EXPECT_TRUE(h.state().NoteModified);
}

TEST(SearchCommand, TheShownNoteIsSearchedInItsFile) {
  SearchHarness h(Notes{{"saved line\r\nsaved needle here"}});
  h.editor.caret = h.editor.text.size();
  h.editor.Type(" typed needle");
  h.editor.caret = 0;
  h.Search("needle");
  // Typed text is not searched; the match is where the file has it.
  EXPECT_EQ(h.At(), (std::vector<int>{0, 0, 1, 6}));
  EXPECT_EQ(h.editor.Selected(), "needle");
  h.editor.caret = h.editor.text.size();
  h.Next();
  EXPECT_EQ(h.dialogs.infos, std::vector<std::string>{NotFound("needle")});
  EXPECT_EQ(*h.dir.Read("0-0.txt"), "saved line\r\nsaved needle here");
  EXPECT_EQ(h.editor.text, "saved line\r\nsaved needle here typed needle");
}

TEST(SearchCommand, AMatchInTheFileIsSelectedWhereItStandsAfterTyping) {
  // Each edit replaces `removed` bytes at `at` of the shown text by `typed`.
  struct Edit { size_t at, removed; std::string typed; };
  // `selected` and `line` describe the editor after the edits, not the file. An empty `selected`
  // means that the caret is placed but nothing is selected.
  struct Case { const char* what; std::string note; std::vector<Edit> edits; std::string selected; int line; };
  const Case cases[] = {
      {"typed before it on its line", "a needle b", {{0, 0, "The "}}, "needle", 0},
      {"a line typed above", "x\r\nsaved needle", {{0, 0, "new line\r\n"}}, "needle", 2},
      {"edits before and after it", "needle one\r\nx\r\nend", {{18, 0, " more"}, {0, 0, "top\r\nup "}}, "needle", 1},
      {"lines removed above", "one\r\ntwo\r\nthree needle", {{0, 10, ""}}, "needle", 0},
      {"a line above changed, characters not bytes", "abc\r\n\xC3\xA9 needle", {{1, 1, "\xE2\x82\xAC"}, {5, 0, "\xC3\xA9"}},
       "needle", 1},
      {"typed inside it: what stands in its place", "a needle", {{5, 0, "XX"}}, "neeXXdle", 0},
      {"its line deleted: nothing", "a\r\nneedle\r\nb", {{3, 8, ""}}, "", 1},
  };
  for (const auto& c : cases) {
    SearchHarness h(Notes{{c.note}});
    // Edits are applied in turn, so each offset refers to the text left by the edit before. The
    // "before and after" case therefore appends at byte 18 first; inserting at 0 first would have
    // moved the end.
    for (const Edit& e : c.edits) {
      h.editor.caret = e.at;
      h.editor.selectionEnd = e.at + e.removed;
      h.editor.ReplaceSelection(e.typed);
    }
    h.editor.caret = 0;
    h.editor.selectionEnd = 0;
    h.Search("needle");
    EXPECT_EQ(h.editor.Selected(), c.selected) << c.what;
    EXPECT_EQ(h.editor.CaretPlace().line, c.line) << c.what;
    EXPECT_EQ(*h.dir.Read("0-0.txt"), c.note) << c.what;  // found in the file, which is not written
  }
}

TEST(SearchMatching, AMatchInTheFileFollowsRandomEditsAroundIt) {
  // Random lines, a match in one of them, and edits anywhere but inside the
  // match: it is found again, standing for the same characters.
  const std::string alphabet = "ab \xC3\xA9";
  std::mt19937 rng(287);
  // Builds at least n bytes. The two-byte letter is added whole, so a word may be one byte longer
  // than asked but never ends inside a character.
  auto word = [&](size_t n) {
    std::string w;
    while (w.size() < n) {
      const size_t i = rng() % 4;
      w += i == 3 ? std::string("\xC3\xA9") : std::string(1, alphabet[i]);
    }
    return w;
  };
  for (int round = 0; round < 2000; ++round) {
    std::vector<std::string> lines(1 + rng() % 12);
    for (auto& l : lines) l = word(rng() % 10);
    const size_t line = rng() % lines.size();
    const std::string before = word(rng() % 5), after = word(rng() % 5);
    lines[line] = before + "NEEDLE" + after;
    std::string file;
    // The file mixes CR LF and lone LF while the edited text has CR LF throughout, so byte offsets
    // differ between the two even before an edit. Only lines and characters can carry the match
    // over.
    for (const auto& l : lines) file += l + (rng() % 2 ? "\r\n" : "\n");
    // The editor holds CR LF breaks; edits happen away from the match.
    std::string edited;
    for (const auto& l : lines) edited += l + "\r\n";
    // Words are made of a, b, space and one accented letter, so the capitals of NEEDLE occur once
    // and this finds the right place.
    size_t matchAt = edited.find("NEEDLE");
    for (int e = 0, edits = 1 + static_cast<int>(rng() % 4); e < edits; ++e) {
      const bool ahead = rng() % 2 == 0;
      // An edit goes either into the text up to the match or into the text from its end on. Both
      // limits are included, so something may be typed directly against the match without
      // splitting it.
      const size_t lo = ahead ? 0 : matchAt + 6, hi = ahead ? matchAt : edited.size();
      size_t at = lo + (hi > lo ? rng() % (hi - lo + 1) : 0);
      while (at > lo && at < edited.size() && (static_cast<unsigned char>(edited[at]) & 0xC0) == 0x80) --at;
      if (at > 0 && edited[at - 1] == '\r') --at;  // never between CR and LF
      const std::string typed = rng() % 3 ? word(1 + rng() % 6) : std::string("\r\n");
      edited.insert(at, typed);
      // Only text inserted ahead moves the match. The offset has to keep up, or a later round
      // would take the wrong limits and could type inside it.
      if (ahead) matchAt += typed.size();
    }
    // NoteMatch counts characters, so the bytes of `before` are walked one character at a time:
    // "a\xC3\xA9" is three bytes but gives 2.
    const int fromChar = [&] {
      int k = 0;
      for (size_t i = 0; i < before.size(); i += DisplayCharLength(before, i)) ++k;
      return k;
    }();
    const NoteMatch found = MatchInEditedText(file, edited, {static_cast<int>(line), fromChar, fromChar + 6});
    const std::vector<std::string_view> now = LineViews(edited);
    ASSERT_LT(static_cast<size_t>(found.line), now.size()) << round;
    const std::string_view shown = now[static_cast<size_t>(found.line)];
    size_t from = 0;
    // Turns the character position back into a byte offset in the shown line, so that substr can
    // check what really stands there.
    for (int k = 0; k < found.fromChar; ++k) from += DisplayCharLength(shown, from);
    ASSERT_EQ(shown.substr(from, 6), "NEEDLE") << "round " << round << " [" << edited << "] file [" << file << "] line " << line << " got " << found.line << "," << found.fromChar;
    ASSERT_EQ(found.toChar - found.fromChar, 6) << round;
  }
}

TEST(SearchCommand, WrappedLinesAreDisplayLinesForTheStartAndTheMatch) {
  // Wrapped at 10 bytes, line 0 is three display lines, each holding the
  // text; in the second note the text runs across a wrap.
  const std::string three = "ab needle ab needle ab needle\r\nlast";
  const std::string across = "0123456needle\r\nlast";
  struct Case { const char* what; const std::string& note; bool wrap; size_t caret; bool next; int from; int top; };
  const Case cases[] = {
      {"wrap off: the line's first match", three, false, 12, false, 3, 0},
      {"wrap off: next goes past the line", three, false, 12, true, -1, 0},
      {"wrap on: the caret's display line", three, true, 12, false, 13, 1},
      {"wrap on: the display line after", three, true, 12, true, 23, 2},
      {"wrap on: the last display line", three, true, 22, false, 23, 2},
      {"wrap on: a match across a wrap is found", across, true, 0, false, 7, 0},
  };
  for (const auto& c : cases) {
    SearchHarness h(Notes{{c.note}}, c.wrap);
    // With a single visible line, topLine has to be exactly the display line where the match
    // starts.
    h.editor.visibleLines = 1;
    if (c.next) {
      // Next needs a text from an earlier search, or it would ask for one. What that search did is
      // then undone: its messages are cleared and the caret is put where the case wants it.
      h.Search("needle");
      h.dialogs.infos.clear();
      h.editor.caret = c.caret;
      h.Next();
    } else {
      h.editor.caret = c.caret;
      h.Search("needle");
    }
    if (c.from < 0) {
      EXPECT_EQ(h.dialogs.infos, std::vector<std::string>{NotFound("needle")}) << c.what;
      continue;
    }
    EXPECT_EQ(h.At(), (std::vector<int>{0, 0, 0, c.from})) << c.what;
    EXPECT_EQ(h.editor.Selected(), "needle") << c.what;
    EXPECT_EQ(h.editor.topLine, c.top) << c.what;
  }
}

TEST(SearchCommand, LettersAToZMatchEitherCaseAndNothingElseIsFolded) {
  struct Case { std::string note, text; bool found; };
  // The last literal is split because "\x9Fe" would take the e as a further hex digit. The row
  // shows that a sharp s is not treated as SS.
  const Case cases[] = {
      {"Kelp Forest", "kELP fOREST", true},
      {"caf\xC3\xA9", "CAF\xC3\xA9", true},
      {"caf\xC3\xA9", "caf\xC3\x89", false},
      {"stra\xC3\x9F" "e", "STRASSE", false},
  };
  for (const auto& c : cases) {
    SearchHarness h(Notes{{c.note}});
    h.Search(c.text);
    EXPECT_EQ(h.dialogs.infos.empty(), c.found) << c.text;
  }
}

TEST(SearchCommand, AMatchInAnotherCategorySavesTheShownNoteAndShowsTheMatch) {
  SearchHarness h(Notes{{"first"}, {"a", "b", "c\r\nthe needle"}});
  h.editor.Type(" typed");
  h.Search("needle");
  // Going to another note saves the one being left, so the typed text reaches the disk although no
  // save was asked for.
  EXPECT_EQ(*h.dir.Read("0-0.txt"), "first typed");
  EXPECT_EQ(h.At(), (std::vector<int>{1, 2, 1, 4}));
  EXPECT_EQ(h.editor.Selected(), "needle");
  EXPECT_EQ(h.editor.text, "c\r\nthe needle");
  EXPECT_EQ(h.tabs.tabs, (std::vector<std::string>{"t0", "t1", "t2"}));
  EXPECT_EQ(h.tabs.selected, 2);
  EXPECT_EQ(h.categories.selected, 1);
  EXPECT_EQ(h.state().LastUsedTab, 2);
}

TEST(SearchCommand, TheWalkGoesForwardOnlyAndReadsMissingListsAsTheDefaultTabs) {
  // Category 1 has no tab list: its notes are those of the tabs note1, note2, ...
  SearchHarness h(Notes{{"needle 0-0", "x"}, {}, {"needle 2-0"}});
  h.dir.Write("1-1.txt", "needle 1-1");
  std::remove(h.dir.file("tab1.tbs").c_str());
  // Starting on tab 1 leaves the match in note 0-0 behind the caret. The last Next must report
  // "not found" rather than come round to it.
  h.Show(0, 1);
  h.Search("needle");
  EXPECT_EQ(h.At(), (std::vector<int>{1, 1, 0, 0}));
  EXPECT_EQ(h.tabs.tabs, Notebook::DefaultTabList());
  h.Next();
  EXPECT_EQ(h.At(), (std::vector<int>{2, 0, 0, 0}));
  h.Next();
  EXPECT_EQ(h.dialogs.infos, std::vector<std::string>{NotFound("needle")});
}

TEST(SearchCommand, AtTheEndOfTheNotebookTellsSoEachTimeAndChangesNothing) {
  SearchHarness h(Notes{{"needle"}, {"x", "needle\r\nlast"}});
  h.Show(1, 1);
  h.editor.caret = 9;
  h.editor.Type("!");
  h.editor.caret = 9;
  // Counted after the setup, so only writes made by the searches themselves would change it.
  const size_t written = h.fs.written.size();
  h.Search("needle");
  for (int i = 0; i < 2; ++i) h.Next();
  EXPECT_EQ(h.dialogs.infos, std::vector<std::string>(3, NotFound("needle")));
  EXPECT_EQ(h.At(), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(h.editor.text, "needle\r\nlast!");
  EXPECT_TRUE(h.state().NoteModified);
  EXPECT_EQ(*h.dir.Read("1-1.txt"), "needle\r\nlast");
  // The walk wrote nothing either.
  EXPECT_EQ(h.fs.written.size(), written);
}

TEST(SearchCommand, ProgressCountsTheNotesAheadAndCancelStopsQuietly) {
  SearchHarness h(Notes{{"a", "b", "c"}, {"d", "needle"}});
  h.Show(0, 1);
  // The stop comes at the third step, which shows that steps are numbered from 0. The match in 1-1
  // would have been the fourth.
  h.progress.stopAtStep = 2;  // after 0-1, 0-2 and 1-0 were searched
  h.Search("needle");
  EXPECT_EQ(h.progress.begins, 1);
  // The total covers the notes from the shown one to the end: 0-1, 0-2, 1-0 and 1-1. Note 0-0 lies
  // behind and is not counted.
  EXPECT_EQ(h.progress.total, 4);
  EXPECT_EQ(h.progress.title, "Search");
  EXPECT_EQ(h.progress.label, "\"needle\"");
  EXPECT_EQ(h.progress.steps, 3);
  EXPECT_EQ(h.progress.ends, 1);
  EXPECT_TRUE(h.dialogs.infos.empty());
  EXPECT_EQ(h.At(), (std::vector<int>{0, 1, 0, 0}));
  // Without the stop the same walk reaches the match, the box gone first.
  h.progress.stopAtStep = -1;
  h.Search("needle");
  EXPECT_EQ(h.progress.ends, 2);
  EXPECT_EQ(h.At(), (std::vector<int>{1, 1, 0, 0}));
}

TEST(SearchCommand, AFailedReadOrSaveStopsTheSearchWhereItStood) {
  {
    SearchHarness h(Notes{{"a", "b"}, {"needle"}});
    h.fs.failReadsOf = h.dir.file("0-1.txt");
    h.Search("needle");
    EXPECT_EQ(h.dialogs.errors, std::vector<std::string>{"Cannot open file " + h.dir.file("0-1.txt")});
    EXPECT_EQ(h.At(), (std::vector<int>{0, 0, 0, 0}));
    // A failed read must still close the progress box. The two counts are compared with each
    // other, so this holds whether or not a box was opened.
    EXPECT_EQ(h.progress.ends, h.progress.begins);
  }
  {
    SearchHarness h(Notes{{"a", "needle"}});
    h.editor.Type(" typed");
    // Makes the next write fail, which is the save of the shown note before the search leaves it.
    // The window then has to stay on tab 0 with the typed text kept and still marked as modified,
    // or the edit would be lost.
    h.fs.failWriteAt = h.fs.writes;
    h.Search("needle");
    EXPECT_EQ(h.dialogs.errors.size(), 1u);
    EXPECT_EQ(h.At(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(h.editor.text, "a typed");
    EXPECT_EQ(h.tabs.selected, 0);
    EXPECT_TRUE(h.state().NoteModified);
  }
}

TEST(SearchCommand, AMatchInATableIsShownInItsCellAndNextGoesOn) {
  // Header: Name, needle | row 1: Ann, needle 42 | row 2: needle
  const std::string table = "Name\r\nneedle\r\n__________\r\nAnn\r\nneedle 42\r\n__________\r\nneedle";
  SearchHarness h(Notes{{"start"}, {"x", table, "after"}});
  // The list is replaced so that the middle tab is named "t1#", the form of name under which the
  // note is shown in the grid.
  h.dir.Write("tab1.tbs", "t0\r\nt1#\r\nt2\r\n");
  h.dir.Write("1-2.txt", "needle after");
  struct Step { int tab; GridCell cell; };
  const Step steps[] = {{1, {1, 1}}, {1, {1, 1}}, {1, {0, 2}}, {2, {0, 0}}};
  h.Search("needle");
  for (size_t i = 0; i < std::size(steps); ++i) {
    if (i > 0) h.Next();
    EXPECT_EQ(h.state().CurrentCategory, 1) << i;
    EXPECT_EQ(h.state().CurrentTab, steps[i].tab) << i;
    if (steps[i].tab != 1) break;
    EXPECT_TRUE(h.grid.shown) << i;
    EXPECT_EQ(h.grid.current.col, steps[i].cell.col) << i;
    EXPECT_EQ(h.grid.current.row, steps[i].cell.row) << i;
  }
  // The first match stood in the header row: its column was shown under it,
  // and the next search went on to row 1 rather than back to the header.
  EXPECT_TRUE(h.dialogs.infos.empty());
  // Searching does not count as an edit of the table, which would rewrite
  // the note in the grid's own form.
  EXPECT_EQ(*h.dir.Read("1-1.txt"), table);
}

TEST(SearchCommand, ANoteTooLargeToEditIsShownAndTheNextSearchGoesPastIt) {
  // The line is longer than the editor takes, but the match stands at its start, so the search
  // finds a note that can't be opened for editing.
  const std::string huge = "needle " + std::string(kMaxEditableLine + 1, 'x');
  SearchHarness h(Notes{{"start", huge, "needle after"}});
  h.Search("needle");
  EXPECT_EQ(h.state().CurrentTab, 1);
  EXPECT_TRUE(h.session().NoteUnreadable());
  h.Next();
  EXPECT_EQ(h.At(), (std::vector<int>{0, 2, 0, 0}));
  EXPECT_EQ(h.editor.Selected(), "needle");
}
