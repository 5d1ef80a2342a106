// The first start's bar: the sample notebook and the help offered once, on
// a new notebook, and never again once used or closed.
#include <gtest/gtest.h>

#include "Fakes.h"

using namespace kelp;
using namespace kelp::test;

namespace {

using Values = std::vector<std::pair<std::string, std::string>>;

// Everything the window finds at its start has to be in place before Start() runs, so settings,
// notebook files and the shipped sample are all set up in the constructor. A test that wants
// another starting point builds another harness.
struct WelcomeHarness : Harness {
  TempDir shipped, home;
  explicit WelcomeHarness(const Values& stored = {}, const Values& files = {}) {
    settings.values = stored;
    for (const auto& [name, bytes] : files) dir.Write(name, bytes);
    shipped.Write("categori", "Start\r\n");
    core->sample().SetFolders(shipped.path(), home.file("Kelpmark-sample"));
    Start();
  }
  // The window has to close first: the flag is read from the settings as they stand after the
  // close request.
  std::string DoneAtTheEnd() {
    EXPECT_TRUE(core->OnCloseRequested());
    return settings.Value("WelcomeDone");
  }
};

}  // namespace

// The flag WelcomeDone or a file holding the user's own work turns the offer down. A tab list
// alone does not, because a start on an empty folder writes one itself. For a note file its
// presence counts and not its content, so an empty 0-0.txt is enough.
TEST(Welcome, OfferedOnlyOnANewNotebookWithoutTheFlag) {
  struct Case {
    const char* what;
    Values stored, files;
    bool offered;
    const char* doneAtTheEnd;
  };
  const Case cases[] = {
      {"no settings yet, an empty folder", {}, {}, true, "0"},
      {"settings of an earlier version, an empty folder", {{"FontSize", "10"}}, {}, true, "0"},
      {"only the tab list an earlier start wrote", {}, {{"tab0.tbs", "note1\r\nnote2\r\n...\r\n"}}, true, "0"},
      {"answered before", {{"WelcomeDone", "1"}}, {}, false, "1"},
      {"a note of a tab shown", {}, {{"0-2.txt", "mine"}}, false, "1"},
      {"an empty note file", {}, {{"0-0.txt", ""}}, false, "1"},
      {"a category list", {}, {{"categori", "Work\r\n"}}, false, "1"},
  };
  for (const auto& c : cases) {
    WelcomeHarness h(c.stored, c.files);
    EXPECT_EQ(h.frame.welcome.has_value(), c.offered) << c.what;
    EXPECT_EQ(h.frame.welcomesShown, c.offered ? 1 : 0) << c.what;
    // Only the window shows it: no note is written for it.
    if (c.files.empty()) {
      EXPECT_EQ(h.dir.Names(), std::vector<std::string>{"tab0.tbs"}) << c.what;
    }
    // An offer left unanswered stores "0", so it can be made again; a notebook that already has
    // content stores "1" without having shown the bar.
    EXPECT_EQ(h.DoneAtTheEnd(), c.doneAtTheEnd) << c.what;
  }
}

TEST(Welcome, EachButtonDoesItsWorkClosesTheBarAndItNeverComesBack) {
  struct Case {
    const char* what;
    void (Welcome::*press)();
  };
  const Case cases[] = {
      {"open the sample", &Welcome::OpenSample},
      {"read the help", &Welcome::ReadHelp},
      {"close", &Welcome::Close},
  };
  for (const auto& c : cases) {
    WelcomeHarness h;
    ASSERT_TRUE(h.frame.welcome) << c.what;
    EXPECT_EQ(h.frame.welcome->sample, "Open the sample notebook");
    (h.core->welcome().*c.press)();
    EXPECT_FALSE(h.frame.welcome) << c.what;
    EXPECT_FALSE(h.core->welcome().Shown()) << c.what;
    // The pressed member decides which side effect is expected; for Close both are false, so
    // neither a new window nor a help topic may appear.
    const bool sample = c.press == &Welcome::OpenSample, help = c.press == &Welcome::ReadHelp;
    EXPECT_EQ(h.shell.windows, sample ? std::vector<std::string>{h.home.file("Kelpmark-sample")}
                                      : std::vector<std::string>{})
        << c.what;
    EXPECT_EQ(h.frame.helpTopics.size(), help ? 1u : 0u) << c.what;
    EXPECT_EQ(h.DoneAtTheEnd(), "1") << c.what;

    // The next start, on the same still empty notebook and settings.
    WelcomeHarness again(h.settings.values);
    // The second harness gets the settings but a fresh empty folder, so the stored flag alone
    // keeps the bar away.
    EXPECT_EQ(again.frame.welcomesShown, 0) << c.what;
  }
}

TEST(Welcome, ItsWordsComeFromTheLanguageFile) {
  // The message is read from [Dialogs] and the three button texts from [DialogButt]. The file lies
  // in the notebook folder, and the Language setting names it.
  WelcomeHarness h({{"Language", "LTest.ini"}}, {{"LTest.ini", "[Dialogs]\nWelcomeMes=Neu hier?\n[DialogButt]\n"
                                                                "WelcomeSample=Beispiel\nWelcomeHelp=Hilfe\n"
                                                                "WelcomeClose=Schliessen\n"}});
  ASSERT_TRUE(h.frame.welcome);
  EXPECT_EQ(h.frame.welcome->message, "Neu hier?");
  EXPECT_EQ(h.frame.welcome->sample, "Beispiel");
  EXPECT_EQ(h.frame.welcome->help, "Hilfe");
  EXPECT_EQ(h.frame.welcome->close, "Schliessen");
}
