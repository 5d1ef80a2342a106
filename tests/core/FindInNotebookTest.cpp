// Find in Notebook: every match listed, with case and whole-word options,
// typing included, stopping, and a row showing its match.
#include <gtest/gtest.h>

#include "Fakes.h"
#include "tools/FindInNotebook.h"

using namespace kelp;
using namespace kelp::test;

TEST(FindInNotebook, EveryMatchOfANoteWithItsOptions) {
  struct Case {
    const char* what;
    std::string bytes, text;
    FindOptions options;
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
  for (const auto& c : cases) EXPECT_EQ(FindAllInNote(c.bytes, c.text, c.options), c.found) << c.what;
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

  // Rows count from zero, so this is the match in the second category. The capital K in the
  // selected text shows that its note was loaded and that the selection covers the match.
  h.core->finder().ShowRow(2);
  EXPECT_EQ(h.state().CurrentCategory, 1);
  EXPECT_EQ(h.editor.text.substr(h.editor.caret, h.editor.selectionLength), "Kelp");

  // Stopped after the first note: what was found so far stays listed.
  h.findDialog.keepGoingCalls = 0;
  h.findDialog.stopAfter = 0;
  h.core->finder().Find("kelp", {});
  // The pair holds the match count and whether the search was stopped. One row, not four, shows
  // that a new search replaces the earlier list.
  EXPECT_EQ(h.findDialog.finished, (std::pair<int, bool>{1, true}));
  EXPECT_EQ(h.findDialog.rows.size(), 1u);
}
