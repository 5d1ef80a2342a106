// The command line and KELPMARK_NOTEBOOK: which folder a start names.
#include <gtest/gtest.h>

#include "window/StartArguments.h"

using namespace kelp;

TEST(StartArguments, AFolderOnTheCommandLineOrInTheEnvironment) {
  using A = StartArguments::Action;
  struct Case {
    std::vector<std::string> args;
    const char* env;
    A action;
    std::string folder;
  };
  // An empty environment value counts as unset, while an empty argument is refused, since it names
  // no folder. After "--" the next argument is a folder even if it looks like an option, and a
  // lone "-" is a folder too.
  const Case cases[] = {
      {{}, nullptr, A::Run, ""},
      {{}, "", A::Run, ""},
      {{}, "/env/notes", A::Run, "/env/notes"},
      {{"notes"}, nullptr, A::Run, "notes"},
      {{"notes"}, "/env/notes", A::Run, "notes"},  // the command line wins
      {{"--", "-odd"}, nullptr, A::Run, "-odd"},
      {{"--", "--help"}, nullptr, A::Run, "--help"},
      {{"-"}, nullptr, A::Run, "-"},
      {{"--help"}, nullptr, A::Help, ""},
      {{"-h", "x"}, nullptr, A::Help, ""},
      {{"--version"}, nullptr, A::Version, ""},
      {{"--verbose"}, nullptr, A::Fail, ""},
      {{"a", "b"}, nullptr, A::Fail, ""},
      {{""}, nullptr, A::Fail, ""},
  };
  for (const auto& c : cases) {
    const StartArguments got = ParseStartArguments(c.args, c.env);
    const std::string shown = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(got.action, c.action) << shown;
    EXPECT_EQ(got.folder, c.folder) << shown;
    // A problem text goes with Fail and with no other action, so it can serve as the test for
    // failure.
    EXPECT_EQ(got.problem.empty(), c.action != A::Fail) << shown;
  }
  EXPECT_EQ(ParseStartArguments({"--verbose"}, nullptr).problem, "unknown option '--verbose'");
}

TEST(StartArguments, AbsoluteFolder) {
  struct Case { const char *folder, *current, *absolute; };
  // A relative folder is joined to the current one, which must itself be absolute: with "" or
  // "rel" the result is empty. "../.." from "/c" stops at the root.
  const Case cases[] = {
      {"/a/b", "/c", "/a/b"},
      {"b", "/c", "/c/b"},
      {"./b/../d/", "/c", "/c/d"},
      {"../..", "/c", "/"},
      {"//a//b/", "", "/a/b"},
      {"b", "", ""},
      {"b", "rel", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(AbsoluteFolder(c.folder, c.current), c.absolute) << c.folder;
}
