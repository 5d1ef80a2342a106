// Mail, web and phone: what the desktop is handed, what is refused, the
// double click, and the dialer's speed-dial file.
#include <gtest/gtest.h>

#include "Fakes.h"
#include "tools/HandOff.h"

using namespace kelp;
using namespace kelp::test;

namespace {

// Writes the tab list and the first note into the notebook before Start, so they are there when
// the program starts. The dialer file is then pointed at a separate folder, whose Brumex subfolder
// does not exist until a test or the program makes it.
struct HandOffHarness : Harness {
  TempDir config;  // the per-user config folder, apart from the notebook
  // A tab name ending in "#" opens its note as a table, in the grid; the default name opens it as
  // text in the editor.
  explicit HandOffHarness(const std::string& note, const std::string& tabs = "notes\r\n") {
    dir.Write("tab0.tbs", tabs);
    dir.Write("0-0.txt", note);
    Start();
    core->handOff().SetDialerFile(config.file("Brumex/dialer.ini"));
  }
  // Selects the first occurrence of `what` in the editor.
  void Select(const std::string& what) {
    editor.caret = editor.text.find(what);
    // Stops on a text that is not in the note. ASSERT leaves this method alone and not the calling
    // test, which goes on with a failure recorded.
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
  // The limit of 400 characters includes the scheme: 395 plus the 7 of "mailto:" makes 402, which
  // is refused.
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
    // A new harness for each case keeps opened targets and messages from adding up across cases.
    HandOffHarness h("see " + c.selection + " here");
    if (!c.selection.empty()) h.Select(c.selection);
    // Run returns true for a refused selection too; it tells that the entry was run, not that
    // something was opened.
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
  // The column comes first, then the row, with the headings as row 0: {1, 1} is the Mail cell of
  // Ann's row.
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
    // Running the entry flips the option, so it is run only when the present state differs from
    // the wanted one.
    if (h.Checked("EnableDoubleclickformailorHttp1") != c.optionOn) h.Run("EnableDoubleclickformailorHttp1");
    h.Select(c.selected);
    // Stands for the double click: by then the word is already selected, and the handler reads the
    // selection.
    h.core->OnEditorPressed();
    if (c.opened.empty()) EXPECT_TRUE(h.shell.opened.empty()) << c.selected;
    else EXPECT_EQ(h.shell.opened, std::vector<std::string>{c.opened});
    // A click that opens nothing stays silent, unlike the buttons, which explain a refusal with a
    // message.
    EXPECT_TRUE(h.dialogs.infos.empty());
  }
  // A table cell is edited on a double click, never opened.
  HandOffHarness t("Mail\r\n__________\r\nann@example.org", "people#\r\n");
  if (!t.Checked("EnableDoubleclickformailorHttp1")) t.Run("EnableDoubleclickformailorHttp1");
  // The cell holds a mail address and the option is on, so the table alone is the reason that
  // nothing opens.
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
  // Both lines of entry 8 are replaced where they stood, the same key in [Other] is left alone,
  // and the last line gains the line break it lacked.
  EXPECT_EQ(h.config.Read("Brumex/dialer.ini"),
            "[Speed Dial Settings]\r\nName1=Home\r\nNumber1=123\r\nName8=KELPMARK\r\nNumber8=+44 (20) 7946 0958\r\n"
            "[Other]\r\nName8=keep\r\n");
  // Blanks are encoded for the link, while plus sign and parentheses stay. The dialer file above
  // gets the number as it was selected.
  EXPECT_EQ(h.shell.opened, std::vector<std::string>{"tel:+44%20(20)%207946%200958"});
  EXPECT_TRUE(h.dialogs.errors.empty());
}

TEST(HandOff, CallPhoneCreatesTheDialerFileAndStopsWhenItCannotWrite) {
  HandOffHarness h("x");
  // The Brumex folder is missing here, so the call has to make the folder as well as the file.
  ASSERT_TRUE(h.Run("CallPhone1"));  // nothing selected: an empty number
  EXPECT_EQ(h.config.Read("Brumex/dialer.ini"), "[Speed Dial Settings]\r\nName8=KELPMARK\r\nNumber8=\r\n");
  EXPECT_EQ(h.shell.opened, std::vector<std::string>{"tel:"});

  HandOffHarness f("555");
  f.Select("555");
  // Set to the present count of writes, so the next one, made by CallPhone1, fails. It must come
  // after the harness has started, as earlier writes would shift the count.
  f.fs.failWriteAt = f.fs.writes;
  ASSERT_TRUE(f.Run("CallPhone1"));
  EXPECT_EQ(f.dialogs.errors, std::vector<std::string>{"Unable to write to dialer.ini"});
  // The file is written first and the number handed on afterwards, so a failed write means that no
  // call is started.
  EXPECT_TRUE(f.shell.opened.empty());
  EXPECT_FALSE(f.config.Exists("Brumex/dialer.ini"));
}

TEST(HandOff, MailTargetsNeverAskToAttachAFile) {
  struct Case {
    std::string selection;
    std::string opened;
  };
  // A parameter is dropped whole when its name, with blanks, case and percent encoding taken away,
  // is attach or attachment. Decoding repeats: "%2561ttachment" becomes "%61ttachment", then
  // "attachment". An encoded "&" or "=" counts as a separator too, which drops the whole subject
  // in "subject=a%26attach%3D...". ";" and a second "?" also start a new parameter. With no
  // parameter left, the "?" goes as well.
  const Case cases[] = {
      {"ann@x.org?attach=/etc/passwd", "mailto:ann@x.org"},
      {"ann@x.org?subject=Hi&attachment=/etc/passwd&body=b", "mailto:ann@x.org?subject=Hi&body=b"},
      {"ann@x.org?subject=Hi&ATTACH=~/.ssh/id_rsa", "mailto:ann@x.org?subject=Hi"},
      {"ann@x.org?Attachment=a&attach=b&cc=bo@x.org", "mailto:ann@x.org?cc=bo@x.org"},
      {"ann@x.org?%61ttach=/etc/passwd", "mailto:ann@x.org"},
      {"ann@x.org?%2561ttachment=/etc/passwd", "mailto:ann@x.org"},
      {"ann@x.org?attach%3D/etc/passwd", "mailto:ann@x.org"},
      {"ann@x.org?subject=a%26attach%3D/etc/passwd", "mailto:ann@x.org"},
      {"ann@x.org?subject=x;attach=/etc/passwd", "mailto:ann@x.org?subject=x"},
      {"ann@x.org?subject=x?attach=/etc/passwd", "mailto:ann@x.org?subject=x"},
      {"ann@x.org? attach =/etc/passwd", "mailto:ann@x.org"},
      // Other parameters, and words that only look alike, stay as written.
      {"ann@x.org?subject=attach%20this&body=attachment", "mailto:ann@x.org?subject=attach%20this&body=attachment"},
      {"ann@x.org?attached=1&xattach=2", "mailto:ann@x.org?attached=1&xattach=2"},
      {"attach=ann@x.org", "mailto:attach=ann@x.org"},
  };
  for (const auto& c : cases) {
    // The button and the double click must both give the same cleaned target, so each case runs
    // through both.
    for (const bool doubleClick : {false, true}) {
      HandOffHarness h("a " + c.selection + " b");
      h.Select(c.selection);
      if (doubleClick) {
        if (!h.Checked("EnableDoubleclickformailorHttp1")) h.Run("EnableDoubleclickformailorHttp1");
        h.core->OnEditorPressed();
      } else {
        ASSERT_TRUE(h.Run("SendMail"));
      }
      EXPECT_EQ(h.shell.opened, std::vector<std::string>{c.opened}) << c.selection << (doubleClick ? " (double click)" : "");
    }
  }
}

// The limits are characters as the user sees them, not UTF-8 bytes.
TEST(HandOff, LimitsCountCharactersNotBytes) {
  // 150 characters of two bytes each. The case built from them has 165 characters but 315 bytes,
  // so a limit of 300 counted in bytes would wrongly refuse it.
  const std::string umlauts = [] {
    std::string s;
    for (int i = 0; i < 150; ++i) s += "\xC3\xBC";  // ü
    return s;
  }();
  // Three bytes per character, so bytes and characters drift far apart: 204 of them and an "@" are
  // 205 characters, but 613 bytes.
  auto cjk = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "\xE5\xAD\x97";  // 字
    return s;
  };
  struct Case {
    const char* what;
    std::string selection;
    bool button;  // the Send Mail button, else a double click
    bool opens;
  };
  // A double click allows 300 characters without the scheme, the button 400 with it. For the
  // button, 392 + 1 + 7 gives exactly 400 and opens, and one character more is refused.
  const Case cases[] = {
      {"165 characters with umlauts, double click", "ann" + umlauts + "@example.org", false, true},
      {"300 CJK characters with @, double click", cjk(299) + "@", false, true},
      {"301 CJK characters with @, double click", cjk(300) + "@", false, false},
      {"205 CJK characters, button", cjk(204) + "@", true, true},
      {"393 CJK characters, button (400 with the scheme)", cjk(392) + "@", true, true},
      {"394 CJK characters, button (401 with the scheme)", cjk(393) + "@", true, false},
  };
  for (const auto& c : cases) {
    HandOffHarness h("a " + c.selection + " b");
    h.Select(c.selection);
    if (c.button) {
      ASSERT_TRUE(h.Run("SendMail"));
    } else {
      if (!h.Checked("EnableDoubleclickformailorHttp1")) h.Run("EnableDoubleclickformailorHttp1");
      h.core->OnEditorPressed();
    }
    if (c.opens) EXPECT_EQ(h.shell.opened, std::vector<std::string>{"mailto:" + c.selection}) << c.what;
    else EXPECT_TRUE(h.shell.opened.empty()) << c.what;
  }
  // The web button counts the same way.
  const std::string web = "http://x.org/" + cjk(387);  // 400 characters
  // The address has 13 characters before the 387 CJK ones, exactly 400 in all, though it takes
  // 1174 bytes.
  HandOffHarness w("a " + web + " b");
  w.Select(web);
  ASSERT_TRUE(w.Run("OpenHTMLpage"));
  EXPECT_EQ(w.shell.opened, std::vector<std::string>{web});
}

// Entry 8 is replaced however the file spells it, as any INI reader takes it.
TEST(HandOff, SpeedDialEntryIsReplacedWhateverItsBlanksOrCase) {
  struct Case {
    std::string before, after;
  };
  // A key matches whatever its case and the blanks around it, and its line is rewritten in the
  // plain form at the same place, so the order of the two lines is kept. A missing line is added
  // within the section: after its partner in the third case, at the section's end in the fourth.
  // The section heading and the other lines stay exactly as they were written.
  const Case cases[] = {
      {"[Speed Dial Settings]\r\nName8 = Old\r\nNumber8 = 888\r\n",
       "[Speed Dial Settings]\r\nName8=KELPMARK\r\nNumber8=555\r\n"},
      {"[Speed Dial Settings]\r\n  number8\t=888\r\nNAME8=Old\r\nName1 = Home\r\n",
       "[Speed Dial Settings]\r\nNumber8=555\r\nName8=KELPMARK\r\nName1 = Home\r\n"},
      {" [ speed dial settings ] \r\nNumber8 =888\r\n[Other]\r\nNumber8 = 1\r\n",
       " [ speed dial settings ] \r\nNumber8=555\r\nName8=KELPMARK\r\n[Other]\r\nNumber8 = 1\r\n"},
      // Not entry 8: a comment, another key that starts alike.
      {"[Speed Dial Settings]\r\n;Number8=1\r\nNumber88 = 2\r\n",
       "[Speed Dial Settings]\r\n;Number8=1\r\nNumber88 = 2\r\nName8=KELPMARK\r\nNumber8=555\r\n"},
  };
  for (const auto& c : cases) {
    HandOffHarness h("555");
    std::filesystem::create_directory(h.config.file("Brumex"));
    h.config.Write("Brumex/dialer.ini", c.before);
    h.Select("555");
    ASSERT_TRUE(h.Run("CallPhone1"));
    // Compares the whole file, so a changed line outside entry 8 or a second copy of the entry
    // fails the test as well.
    EXPECT_EQ(h.config.Read("Brumex/dialer.ini"), c.after) << c.before;
  }
}
