// The print commands over the real session and notebook files: what each
// prints, in which order, under which header, and what it leaves unprinted.
#include <gtest/gtest.h>

#include "FakePrinter.h"
#include "Fakes.h"
#include "NotebookFixture.h"
#include "files/Printing.h"

using namespace kelp;
using namespace kelp::test;

namespace {

using Lines = std::vector<std::string>;

const DateTimeText kNow{"04.03.2024", "14:05:09", false};

// Category "Work%80" (its tabs 80 pixels wide) with three notes, one of
// them a table tab and one without a file; category "Home" with one.
NotebookLayout Book() {
  return {{"Work%80",
           {{"plan", "first\r\nsecond"}, {"empty", std::nullopt}, {"list#", "cell\r\n__________\r\n"}, {"last", "end"}}},
          {"Home", {{"h", "home text"}}}};
}

struct PrintHarness : Harness {
  FakePrinter printer;
  FakePrintDialogs printDialogs;

  PrintHarness() {
    printer.pageWidth = 10000;  // no line is broken
    printer.pageHeight = 100000;
    Lay(dir, Book());
    Start();
  }
  PrintPorts print() { return {printer, printDialogs, core->texts()}; }
  bool PrintTabs() {
    const int c = state().CurrentCategory;
    return kelp::PrintTabs(print(), session().Files(), c, session().CategoryList()[static_cast<size_t>(c)],
                           session().TabList(), kNow);
  }
  bool PrintCurrentTab() { return kelp::PrintCurrentTab(print(), session().CurrentTabName(), editor, kNow); }
};

}  // namespace

TEST(PrintHeader, ProposalIsTheNameThenDateAndTimeInBrackets) {
  struct Case {
    DateTimeText now;
    std::string proposal;
  };
  const Case cases[] = {
      {{"04.03.2024", "14:05:09", false}, "Work%80  [04.03.2024 14:05:09]"},
      {{"3/4/24", "00:00:00", true}, "Work%80  [3/4/24]"},  // exactly midnight: no time
      {{"3/4/24", "00:00:01", false}, "Work%80  [3/4/24 00:00:01]"},
  };
  for (const auto& c : cases) EXPECT_EQ(HeaderProposal("Work%80", c.now), c.proposal);
}

TEST(PrintCurrentTab, PrintsTheEditorsLinesUnderTheHeaderAsAnswered) {
  struct Case {
    std::optional<std::string> answer;
    Lines printed;
  };
  const Case cases[] = {
      {"my header", {"-----my header-----", "first", "second typed"}},
      {"", {"first", "second typed"}},  // a cleared header prints no line of dashes
  };
  for (const auto& c : cases) {
    PrintHarness h;
    h.editor.Type(" typed");  // not saved: the editor's text is what prints
    h.printDialogs.headerAnswers = {c.answer};
    EXPECT_TRUE(h.PrintCurrentTab());
    ASSERT_EQ(h.printDialogs.headerCalls.size(), 1u);
    EXPECT_EQ(h.printDialogs.headerCalls[0].title, "Print the current Tab");
    EXPECT_EQ(h.printDialogs.headerCalls[0].label, "Tab Label");
    EXPECT_EQ(h.printDialogs.headerCalls[0].proposal, "plan  [04.03.2024 14:05:09]");
    EXPECT_EQ(h.printer.Lines(), c.printed);
    EXPECT_EQ(h.printer.titles.size(), 1u);
    EXPECT_EQ(h.printer.ended, 1);
  }
}

TEST(PrintCurrentTab, WithWrapOnPrintsTheDisplayLinesAndOnCancelNothing) {
  PrintHarness h;
  h.editor.SetText("0123456789abcdefghijkl\r\nx");
  h.editor.SetWordWrap(true);  // the fake editor wraps after 10 bytes
  h.printDialogs.headerAnswers = {std::string(""), std::nullopt};
  EXPECT_TRUE(h.PrintCurrentTab());
  EXPECT_EQ(h.printer.Lines(), (Lines{"0123456789", "abcdefghij", "kl", "x"}));

  EXPECT_FALSE(h.PrintCurrentTab());
  EXPECT_EQ(h.printer.titles.size(), 1u);  // no second job
}

TEST(PrintTabs, ShowsTheShownCategorysTabsAndPrintsTheChosenInTabOrder) {
  PrintHarness h;
  // Clicked last tab first: the order of printing is the tabs' own.
  h.printDialogs.okPresses = {{{3, 2, 1, 0}, std::nullopt}};
  EXPECT_TRUE(h.PrintTabs());
  ASSERT_EQ(h.printDialogs.shown.size(), 1u);
  const auto& shown = h.printDialogs.shown[0];
  EXPECT_EQ(shown.texts.title, "Print Tabs");
  EXPECT_EQ(shown.texts.headerLabel, "Header of the text");
  EXPECT_EQ(shown.texts.listLabel, "Select Tabs for Print (Shift+Click , Ctrl+Click)");
  EXPECT_EQ(shown.texts.selectAll, "Select All");
  EXPECT_EQ(shown.texts.deselectAll, "Deselect All");
  EXPECT_EQ(shown.header, "Work%80  [04.03.2024 14:05:09]");  // the entry as stored
  EXPECT_EQ(shown.tabs, (Lines{"plan", "empty", "list#", "last"}));
  EXPECT_TRUE(shown.closedByOk);
  EXPECT_EQ(h.printer.Lines(), (Lines{"-----Work%80  [04.03.2024 14:05:09]-----", "====plan====", "first", "second",
                                      "====empty====",  // no note file: its title alone
                                      "====list#====", "cell", "__________", "====last====", "end"}));
  EXPECT_EQ(h.printer.titles.size(), 1u);  // one job for all
  EXPECT_EQ(h.printer.ended, 1);
}

TEST(PrintTabs, PrintsTheSavedNotesNotTheTypingSinceAndSavesNothing) {
  PrintHarness h;
  h.editor.Type(" unsaved");
  h.printDialogs.okPresses = {{{0}, std::string("")}};
  EXPECT_TRUE(h.PrintTabs());
  EXPECT_EQ(h.printer.Lines(), (Lines{"====plan====", "first", "second"}));
  EXPECT_EQ(h.dir.Read("0-0.txt"), "first\r\nsecond");
  EXPECT_TRUE(h.state().NoteModified);
}

TEST(PrintTabs, OkWithNothingSelectedAsksAgainAndCancelPrintsNothing) {
  PrintHarness h;
  h.printDialogs.okPresses = {{{}, std::nullopt}, {{1}, std::string("H")}};
  EXPECT_TRUE(h.PrintTabs());
  EXPECT_EQ(h.printDialogs.infos, (Lines{"Please select at least one item"}));
  EXPECT_EQ(h.printer.Lines(), (Lines{"-----H-----", "====empty===="}));

  // Only OK without a selection, then Cancel.
  PrintHarness cancelled;
  cancelled.printDialogs.okPresses = {{{}, std::nullopt}};
  EXPECT_FALSE(cancelled.PrintTabs());
  EXPECT_FALSE(cancelled.printDialogs.shown[0].closedByOk);
  EXPECT_TRUE(cancelled.printer.titles.empty());
}

TEST(PrintTabs, ANoteThatCannotBeReadStopsThePrintoutBeforeItStarts) {
  PrintHarness h;
  h.fs.failReadsOf = h.session().Files().PathOf("0-3.txt");
  h.printDialogs.okPresses = {{{0, 3}, std::nullopt}};
  try {
    h.PrintTabs();
    ADD_FAILURE() << "no FileError";
  } catch (const FileError& err) {
    EXPECT_EQ(err.path(), h.fs.failReadsOf);
  }
  EXPECT_TRUE(h.printDialogs.shown[0].closedByOk);
  EXPECT_TRUE(h.printer.titles.empty());
}

TEST(PrintTabs, AnAbortedJobIsEndedAndPrintsNoMore) {
  PrintHarness h;
  h.printer.abortAfterDraws = 2;
  h.printDialogs.okPresses = {{{0, 3}, std::nullopt}};
  EXPECT_TRUE(h.PrintTabs());
  EXPECT_EQ(h.printer.Lines().size(), 2u);
  EXPECT_EQ(h.printer.callsWhileAborted, 0);
  EXPECT_EQ(h.printer.ended, 1);
}

// Through the window's commands: the shown note, also when a table holds
// its text, with a header proposed from the clock and the regional settings.
TEST(PrintCommands, ThePrintCommandsReachThePrinter) {
  for (bool table : {false, true}) {
    SCOPED_TRACE(table ? "table" : "text");
    Harness h;
    h.dir.Write("tab0.tbs", table ? "t#\r\n" : "t\r\n");
    h.dir.Write("0-0.txt", "a\r\n__________\r\nb");
    h.Start();
    h.clock.Set(2024, 12, 21, 9, 5, 7);
    h.printDialogs.headerAnswers = {std::string("Hdr")};
    ASSERT_TRUE(h.Run("Print1"));
    ASSERT_EQ(h.printDialogs.headerCalls.size(), 1u);
    EXPECT_EQ(h.printDialogs.headerCalls[0].proposal, "t" + std::string(table ? "#" : "") + "  [12/21/2024 09:05:07]");
    std::string printed;
    for (const auto& d : h.printer.draws) printed += d.text + "|";
    EXPECT_TRUE(printed.starts_with("-----Hdr--|---|")) << printed;  // broken at the page width
    EXPECT_NE(printed.find("b"), std::string::npos) << printed;
    h.Run("PrinterSetup1");
    EXPECT_EQ(h.printDialogs.setups, 1);
  }
}
