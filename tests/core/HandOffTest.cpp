// Mail, web and phone: what the desktop is handed, what is refused, the
// double click, and the dialer's speed-dial file.
#include <gtest/gtest.h>

#include "Fakes.h"
#include "tools/HandOff.h"

using namespace kelp;
using namespace kelp::test;

namespace {

struct HandOffHarness : Harness {
  TempDir config;  // the per-user config folder, apart from the notebook
  explicit HandOffHarness(const std::string& note, const std::string& tabs = "notes\r\n") {
    dir.Write("tab0.tbs", tabs);
    dir.Write("0-0.txt", note);
    Start();
    core->handOff().SetDialerFile(config.file("Brumex/dialer.ini"));
  }
  // Selects the first occurrence of `what` in the editor.
  void Select(const std::string& what) {
    editor.caret = editor.text.find(what);
    ASSERT_NE(editor.caret, std::string::npos);
    editor.selectionEnd = editor.caret + what.size();
  }
};

}  // namespace

TEST(HandOff, ButtonsHandTheSelectionOnOrRefuseIt) {
  struct Case {
    const char* entry;
    std::string selection;  // empty: nothing selected
    std::string opened;     // empty: nothing opened, a message instead
  };
  const std::string longMail(395, 'a');
  const Case cases[] = {
      {"SendMail", "ann@example.org", "mailto:ann@example.org"},
      {"SendMail", "", "mailto:"},  // an empty new mail, as the user asked
      {"SendMail", longMail, ""},   // 402 characters with the scheme
      {"OpenHTMLpage", "https://example.org/a?b=c", "https://example.org/a?b=c"},
      {"OpenHTMLpage", "HTTP://Example.org", "HTTP://Example.org"},
      {"OpenHTMLpage", "www.example.org", "http://www.example.org"},
      // Never a file or a program, whatever the desktop would do with it.
      {"OpenHTMLpage", "/usr/bin/xterm", ""},
      {"OpenHTMLpage", "file:///etc/passwd", ""},
      {"OpenHTMLpage", "", ""},
  };
  for (const auto& c : cases) {
    HandOffHarness h("see " + c.selection + " here");
    if (!c.selection.empty()) h.Select(c.selection);
    ASSERT_TRUE(h.Run(c.entry));
    if (c.opened.empty()) {
      EXPECT_TRUE(h.shell.opened.empty()) << c.selection;
      EXPECT_EQ(h.dialogs.infos.size(), 1u) << c.selection;
    } else {
      EXPECT_EQ(h.shell.opened, std::vector<std::string>{c.opened});
      EXPECT_TRUE(h.dialogs.infos.empty());
    }
    EXPECT_EQ(h.editor.text, "see " + c.selection + " here");  // the note is not touched
  }
}

TEST(HandOff, TableNoteHandsTheCurrentCell) {
  HandOffHarness h("Name\r\nMail\r\n__________\r\nAnn\r\nann@example.org", "people#\r\n");
  ASSERT_TRUE(h.grid.shown);
  h.grid.current = {1, 1};
  ASSERT_TRUE(h.Run("SendMail"));
  EXPECT_EQ(h.shell.opened, std::vector<std::string>{"mailto:ann@example.org"});
}

TEST(HandOff, DoubleClickOpensMailOrWebWhenSwitchedOn) {
  struct Case {
    std::string selected;
    bool optionOn;
    std::string opened;
  };
  const Case cases[] = {
      {"ann@example.org", true, "mailto:ann@example.org"},
      // "@" is looked for first: a web address holding one goes to mail.
      {"http://x.org/@ann", true, "mailto:http://x.org/@ann"},
      {"http://x.org/" + std::string(287, 'p'), true, "http://x.org/" + std::string(287, 'p')},  // 300
      {"http://x.org/" + std::string(288, 'p'), true, ""},  // 301: not an address
      {"https://x.org", true, ""},  // only "http://" is recognised by a click
      {"word", true, ""},
      {"ann@example.org", false, ""},
  };
  for (const auto& c : cases) {
    HandOffHarness h("a " + c.selected + " b");
    if (h.Checked("EnableDoubleclickformailorHttp1") != c.optionOn) h.Run("EnableDoubleclickformailorHttp1");
    h.Select(c.selected);
    h.core->OnEditorPressed();
    if (c.opened.empty()) EXPECT_TRUE(h.shell.opened.empty()) << c.selected;
    else EXPECT_EQ(h.shell.opened, std::vector<std::string>{c.opened});
    EXPECT_TRUE(h.dialogs.infos.empty());
  }
  // A table cell is edited on a double click, never opened.
  HandOffHarness t("Mail\r\n__________\r\nann@example.org", "people#\r\n");
  if (!t.Checked("EnableDoubleclickformailorHttp1")) t.Run("EnableDoubleclickformailorHttp1");
  t.grid.current = {0, 1};
  t.core->OnEditorPressed();
  EXPECT_TRUE(t.shell.opened.empty());
}

TEST(HandOff, CallPhoneWritesSpeedDialEightAndHandsTheNumberOn) {
  HandOffHarness h("call +44 (20) 7946 0958 now");
  std::filesystem::create_directory(h.config.file("Brumex"));
  h.config.Write("Brumex/dialer.ini",
              "[Speed Dial Settings]\r\nName1=Home\r\nNumber1=123\r\nName8=Old\r\nNumber8=999\r\n[Other]\r\nName8=keep");
  h.Select("+44 (20) 7946 0958");
  ASSERT_TRUE(h.Run("CallPhone1"));
  EXPECT_EQ(h.config.Read("Brumex/dialer.ini"),
            "[Speed Dial Settings]\r\nName1=Home\r\nNumber1=123\r\nName8=KELPMARK\r\nNumber8=+44 (20) 7946 0958\r\n"
            "[Other]\r\nName8=keep\r\n");
  EXPECT_EQ(h.shell.opened, std::vector<std::string>{"tel:+44%20(20)%207946%200958"});
  EXPECT_TRUE(h.dialogs.errors.empty());
}

TEST(HandOff, CallPhoneCreatesTheDialerFileAndStopsWhenItCannotWrite) {
  HandOffHarness h("x");
  ASSERT_TRUE(h.Run("CallPhone1"));  // nothing selected: an empty number
  EXPECT_EQ(h.config.Read("Brumex/dialer.ini"), "[Speed Dial Settings]\r\nName8=KELPMARK\r\nNumber8=\r\n");
  EXPECT_EQ(h.shell.opened, std::vector<std::string>{"tel:"});

  HandOffHarness f("555");
  f.Select("555");
  f.fs.failWriteAt = f.fs.writes;
  ASSERT_TRUE(f.Run("CallPhone1"));
  EXPECT_EQ(f.dialogs.errors, std::vector<std::string>{"Unable to write to dialer.ini"});
  EXPECT_TRUE(f.shell.opened.empty());
  EXPECT_FALSE(f.config.Exists("Brumex/dialer.ini"));
}
