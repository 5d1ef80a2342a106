#include <gtest/gtest.h>

#include <set>

#include "Fakes.h"
#include "window/CommandTable.h"

using namespace kelp;
using namespace kelp::test;

TEST(CommandTable, EveryParentExistsAndNamesAreUnique) {
  std::set<std::string_view> names;
  for (const auto& e : CommandTable()) {
    if (!e.parent.empty()) {
      const CommandEntry* p = FindEntry(e.parent);
      ASSERT_NE(p, nullptr) << e.name << " in " << e.parent;
      EXPECT_TRUE(IsRoot(p->kind) || p->kind == EntryKind::Submenu) << e.parent;
    }
    if (!e.name.empty()) {
      EXPECT_TRUE(names.insert(e.name).second) << "duplicate " << e.name;
    }
  }
}

TEST(CommandTable, ShortcutsBelongToOneMainMenuEntryEach) {
  std::set<std::string_view> keys;
  for (const auto& e : CommandTable())
    if (!e.shortcut.empty()) {
      EXPECT_TRUE(keys.insert(e.shortcut).second) << e.shortcut;
    }
  EXPECT_EQ(FindEntry("NextTab1")->shortcut, "Ctrl+Right");
  EXPECT_EQ(FindEntry("SearchNext1")->shortcut, "F3");
  EXPECT_EQ(ShortHint("Undo|Undo the last action"), "Undo");
}

TEST(ShortcutDispatch, DisabledEntryConsumesItsKeyAndRunsNothing) {
  Harness h;
  h.Start();
  // Locked tabs disable "Lock"-governed entries; use Save and Next Tab, which
  // exist now, and disable Next Tab's menu to show the parent rule.
  EXPECT_TRUE(h.core->commands().DispatchShortcut("Ctrl+Right"));
  EXPECT_EQ(h.state().CurrentTab, 1);
  h.core->commands().SetEntryEnabled("Tabs1", false);
  EXPECT_TRUE(h.core->commands().DispatchShortcut("Ctrl+Right"));  // consumed...
  EXPECT_EQ(h.state().CurrentTab, 1);                           // ...but nothing ran
  h.core->commands().SetEntryEnabled("Tabs1", true);
  h.core->commands().SetEntryEnabled("NextTab1", false);
  EXPECT_TRUE(h.core->commands().DispatchShortcut("Ctrl+Right"));
  EXPECT_EQ(h.state().CurrentTab, 1);
}

TEST(ShortcutDispatch, HiddenMenusStillWorkAndUnknownKeysPassThrough) {
  Harness h;
  h.Start();
  h.core->commands().SetVisible("Tabs1", false);
  h.core->commands().SetVisible("File1", false);
  h.editor.Type("x");
  EXPECT_TRUE(h.core->commands().DispatchShortcut("Ctrl+S"));
  EXPECT_EQ(h.dir.Read("0-0.txt"), "x");
  EXPECT_TRUE(h.core->commands().DispatchShortcut("Ctrl+Right"));
  EXPECT_EQ(h.state().CurrentTab, 1);
  EXPECT_FALSE(h.core->commands().DispatchShortcut("Ctrl+K"));
  EXPECT_FALSE(h.core->commands().DispatchShortcut("Ctrl+Shift+S"));
}

TEST(ShortcutDispatch, PopupEntriesHaveNoShortcutsOfTheirOwn) {
  Harness h;
  h.Start();
  // The popup's twin of Next Tab has no key; only main-menu keys dispatch.
  EXPECT_TRUE(FindEntry("Save2")->shortcut.empty());
  EXPECT_FALSE(h.core->commands().Run("HelponTables1"));  // always disabled
}
