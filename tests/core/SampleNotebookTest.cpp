// Help > Open Sample Notebook: a copy made once in the user's folder and
// opened in a window of its own.
#include <gtest/gtest.h>

#include <filesystem>

#include "Fakes.h"

using namespace kelp;
using namespace kelp::test;

namespace {

struct SampleHarness : Harness {
  TempDir shipped, home;
  std::string copy = home.file("Kelpmark-sample");
  SampleHarness() {
    shipped.Write("categori", "Start\r\n");
    shipped.Write("tab0.tbs", "Welcome\r\n");
    shipped.Write("0-0.txt", "hello");
    Start();
    core->sample().SetFolders(shipped.path(), copy);
  }
};

}  // namespace

TEST(SampleNotebook, CopiedOnceThenOpenedAsTheUserLeftIt) {
  SampleHarness h;
  ASSERT_TRUE(h.Run("OpenSampleNotebook1"));
  EXPECT_EQ(h.shell.windows, std::vector<std::string>{h.copy});
  EXPECT_EQ(h.home.Read("Kelpmark-sample/0-0.txt"), "hello");
  EXPECT_EQ(h.home.Read("Kelpmark-sample/categori"), "Start\r\n");
  EXPECT_NE(h.dir.Read("categori"), std::optional<std::string>("Start\r\n"));  // the open notebook is not it

  h.home.Write("Kelpmark-sample/0-0.txt", "my own words");
  ASSERT_TRUE(h.Run("OpenSampleNotebook1"));
  EXPECT_EQ(h.home.Read("Kelpmark-sample/0-0.txt"), "my own words");
  EXPECT_EQ(h.shell.windows.size(), 2u);
  EXPECT_TRUE(h.dialogs.errors.empty());
}

TEST(SampleNotebook, MissingSampleFailedCopyAndFailedStartAreSaid) {
  {
    SampleHarness h;
    h.core->sample().SetFolders(h.shipped.file("nowhere"), h.copy);
    h.Run("OpenSampleNotebook1");
    EXPECT_EQ(h.dialogs.infos, std::vector<std::string>{"The sample notebook is not installed."});
    EXPECT_TRUE(h.shell.windows.empty());
  }
  {
    // A copy cut short lacks its category list, so the next try copies again.
    SampleHarness h;
    h.fs.failCopyAt = h.fs.copies + 1;
    h.Run("OpenSampleNotebook1");
    EXPECT_EQ(h.dialogs.errors.size(), 1u);
    EXPECT_TRUE(h.shell.windows.empty());
    EXPECT_FALSE(h.home.Exists("Kelpmark-sample/categori"));
    h.Run("OpenSampleNotebook1");
    EXPECT_EQ(h.home.Read("Kelpmark-sample/categori"), "Start\r\n");
    EXPECT_EQ(h.shell.windows.size(), 1u);
  }
  {
    SampleHarness h;
    h.shell.windowStarts = false;
    h.Run("OpenSampleNotebook1");
    EXPECT_EQ(h.dialogs.errors,
              std::vector<std::string>{"Unable to start a window on the sample notebook in " + h.copy});
  }
}
