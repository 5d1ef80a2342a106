// Notes set aside by a tab or category command that the trash refused at
// the time: each opening tries again, and while it cannot, says where they are.
#include <gtest/gtest.h>

#include <filesystem>

#include "Fakes.h"
#include "NotebookFixture.h"
#include "base/FileSteps.h"
#include "base/HeldFiles.h"

using namespace kelp;
using namespace kelp::test;

namespace {

struct Held { std::string name, trashedAs; };
// As earlier failures leave them; the last two have no clear original name.
const Held kHeld[] = {
    {".kelpmark-held-1-0-5.txt", "0-5.txt"},
    {".kelpmark-held-2-tab3.tbs", "tab3.tbs"},
    {".kelpmark-held-x", ".kelpmark-held-x"},
    {".kelpmark-held-7-", ".kelpmark-held-7-"},
};

void Prepare(Harness& h) {
  Lay(h.dir, {{"A", {{"a0", "A0"}}}});
  for (const auto& f : kHeld) h.dir.Write(f.name, "text of " + f.name);
  // Not ours to move: a folder under a held name, a name that only looks alike.
  std::filesystem::create_directory(h.dir.file(".kelpmark-held-9-0-1.txt"));
  h.dir.Write(".kelpmark-hold-1-0-1.txt", "other");
}

size_t Mentions(const std::vector<std::string>& infos, const std::string& what) {
  size_t n = 0;
  for (const auto& i : infos)
    for (size_t at = i.find(what); at != std::string::npos; at = i.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(HeldFiles, AtTheNextOpeningTheyGoToTheTrashUnderTheNamesTheyHad) {
  Harness h;
  Prepare(h);
  h.Start();
  for (const auto& f : kHeld) EXPECT_FALSE(h.dir.Exists(f.name)) << f.name;
  std::vector<std::string> names;
  for (const auto& f : kHeld) names.push_back(f.trashedAs);
  std::sort(names.begin(), names.end());
  std::vector<std::string> trashed = h.trash.Names();
  std::sort(trashed.begin(), trashed.end());
  EXPECT_EQ(trashed, names);
  for (const auto& item : h.trash.items) EXPECT_TRUE(item.bytes.starts_with("text of .kelpmark-held-")) << item.name;
  EXPECT_TRUE(std::filesystem::is_directory(h.dir.file(".kelpmark-held-9-0-1.txt")));
  EXPECT_EQ(h.dir.Read(".kelpmark-hold-1-0-1.txt"), "other");
  EXPECT_TRUE(h.dialogs.infos.empty());
  EXPECT_TRUE(h.dialogs.errors.empty());
}

TEST(HeldFiles, WhileTheTrashRefusesThemTheyStayAndTheNoticeSaysWhere) {
  Harness h;
  Prepare(h);
  h.trash.available = false;
  h.Start();
  ASSERT_EQ(h.dialogs.infos.size(), 1u);
  for (const auto& f : kHeld) {
    EXPECT_EQ(h.dir.Read(f.name), "text of " + f.name);
    EXPECT_EQ(Mentions(h.dialogs.infos, "It is kept as " + h.dir.file(f.name) + "."), 1u) << f.name;
  }
  EXPECT_TRUE(h.trash.items.empty());
}

TEST(HeldFiles, AreLeftToAJournalThatIsStillThereAndTriedOnceAfterOneIsFinished) {
  {  // a journal that is not run is kept aside, and so are the files it may speak of
    Harness h;
    Prepare(h);
    h.dir.Write(std::string(kJournalName), "not a journal\n");
    h.Start();
    for (const auto& f : kHeld) EXPECT_TRUE(h.dir.Exists(f.name)) << f.name;
    EXPECT_TRUE(h.trash.items.empty());
  }
  {  // a finished journal's own held file is refused once and named once
    Harness h;
    Prepare(h);
    const std::string body = "kelpmark-journal 2\nheld " + kHeld[0].name + "\n";
    h.dir.Write(std::string(kJournalName), body + EndLine(body, h.fs.FolderIdentity(h.dir.path())));
    h.trash.failAt = 0;
    h.Start();
    EXPECT_FALSE(h.dir.Exists(std::string(kJournalName)));
    EXPECT_TRUE(h.dir.Exists(kHeld[0].name));
    EXPECT_EQ(Mentions(h.dialogs.infos, "It is kept as " + h.dir.file(kHeld[0].name)), 1u);
    EXPECT_EQ(h.trash.calls, static_cast<int>(std::size(kHeld)));
    for (size_t i = 1; i < std::size(kHeld); ++i) EXPECT_FALSE(h.dir.Exists(kHeld[i].name)) << kHeld[i].name;
  }
}
