#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>

#include "Fakes.h"
#include "base/CommandTable.h"

using namespace kelp;
using namespace kelp::test;

TEST(CommandTable, EveryParentExistsAndNamesAreUnique) {
  // Lookups go by name, so a duplicate would make one of the two entries unreachable. Entries
  // without a name are left out of this check.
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

TEST(CommandTable, OneHandlerNamePerCommandAndEveryCommandHasAnEntry) {
  std::map<CommandId, std::string_view> handlerOf;
  for (const auto& e : CommandTable()) {
    if (e.id == CommandId::None) {
      // Menus and separators run nothing; the category box's handler is its
      // own event, not a command.
      EXPECT_TRUE(e.handler.empty() || e.kind == EntryKind::ComboBox) << e.name;
      continue;
    }
    // emplace keeps the first handler found for a command, so a later entry with the same id is
    // compared with it and does not replace it.
    auto [it, fresh] = handlerOf.emplace(e.id, e.handler);
    EXPECT_EQ(it->second, e.handler) << e.name << " runs the command of " << it->second;
    EXPECT_TRUE(e.kind == EntryKind::Item || e.kind == EntryKind::Button) << e.name;
  }
  // None is skipped above, so a full table gives one handler fewer than kCommandCount.
  EXPECT_EQ(handlerOf.size(), kCommandCount - 1);
  for (const auto& e : CommandTable())
    if (e.kind == EntryKind::DropDown) {
      // The menu a drop-down opens is found by name, so a misspelt one shows up here as null.
      const CommandEntry* menu = FindEntry(e.opens);
      ASSERT_NE(menu, nullptr) << e.name;
      EXPECT_EQ(menu->kind, EntryKind::Popup) << e.name;
    }
}

TEST(Commands, UnknownEntryNamesAreErrors) {
  Harness h;
  EXPECT_THROW(EntryNamed("Wraplines3"), std::logic_error);
  EXPECT_THROW(h.commands().SetVisible("Wraplines3", false), std::logic_error);
  // Differs from the real Wraplines1 only in its first letter: the lookup is case-sensitive.
  EXPECT_THROW(h.commands().IsEntryEnabled("wraplines1"), std::logic_error);
  // A name the window's controls send that is not in the table runs nothing.
  EXPECT_FALSE(h.commands().Run("Wraplines3"));
}

TEST(Commands, ACheckMarkBelongsToTheCommandSoEveryTwinFollows) {
  Harness h;
  h.Start();
  struct Case { CommandId id; std::vector<const char*> twins; };
  const Case cases[] = {
      {CommandId::ToggleWrapLines, {"Wraplines1", "Wraplines2"}},
      {CommandId::ToggleTableView, {"ShowInTableForm1", "ShowasTable1"}},
      {CommandId::UseOneColour, {"Color1", "Color2"}},
  };
  for (const auto& c : cases) {
    // On and then off, so that clearing a mark is shown to reach the twins as well as setting it.
    for (bool on : {true, false}) {
      h.commands().SetChecked(c.id, on);
      for (const char* twin : c.twins) {
        EXPECT_EQ(h.Checked(twin), on) << twin;
        EXPECT_EQ(h.commandView.checked[twin], on) << twin;
      }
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
  // The short hint is the part before the bar.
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
  // The menu is enabled again first, so that only the entry's own flag can stop the key this time.
  h.core->commands().SetEntryEnabled("Tabs1", true);
  h.core->commands().SetEntryEnabled("NextTab1", false);
  EXPECT_TRUE(h.core->commands().DispatchShortcut("Ctrl+Right"));
  EXPECT_EQ(h.state().CurrentTab, 1);
}

TEST(ShortcutDispatch, HiddenMenusStillWorkAndUnknownKeysPassThrough) {
  Harness h;
  h.Start();
  // Hiding differs from disabling: the keys of entries in a hidden menu still run their commands.
  h.core->commands().SetVisible("Tabs1", false);
  h.core->commands().SetVisible("File1", false);
  h.editor.Type("x");
  EXPECT_TRUE(h.core->commands().DispatchShortcut("Ctrl+S"));
  EXPECT_EQ(h.dir.Read("0-0.txt"), "x");
  EXPECT_TRUE(h.core->commands().DispatchShortcut("Ctrl+Right"));
  EXPECT_EQ(h.state().CurrentTab, 1);
  EXPECT_FALSE(h.core->commands().DispatchShortcut("Ctrl+K"));
  // The modifiers must match exactly, so Ctrl+S does not answer for it.
  EXPECT_FALSE(h.core->commands().DispatchShortcut("Ctrl+Shift+S"));
}

// The tab keys of other programs, beside Ctrl+Right and Ctrl+Left: taken by
// the window like a shortcut, and, like one, swallowed at either end.
TEST(ShortcutDispatch, TabKeysOfOtherProgramsShowTheNextAndPreviousTab) {
  std::set<std::string_view> shortcuts;
  for (const auto& e : CommandTable())
    if (!e.shortcut.empty()) shortcuts.insert(e.shortcut);
  for (const auto& more : MoreKeys()) {
    EXPECT_EQ(shortcuts.count(more.key), 0u) << more.key << " is an entry's own shortcut";
    EXPECT_FALSE(FindEntry(more.entry)->shortcut.empty()) << more.entry;
  }

  struct Step { const char* key; int tab; };
  const Step steps[] = {
      {"Ctrl+Tab", 1}, {"Ctrl+Tab", 2}, {"Ctrl+Tab", 2},  // no wrap past the last tab
      {"Ctrl+Shift+Tab", 1}, {"Ctrl+PgDown", 2}, {"Ctrl+PgUp", 1}, {"Ctrl+PgUp", 0}, {"Ctrl+PgUp", 0},
  };
  Harness h;
  h.Start();
  ASSERT_EQ(h.session().TabList().size(), 3u);
  for (const auto& s : steps) {
    EXPECT_TRUE(h.core->OnKey(s.key)) << s.key;
    EXPECT_EQ(h.state().CurrentTab, s.tab) << s.key;
  }
  // A disabled entry's other keys do nothing, as its own does.
  h.commands().SetEntryEnabled("NextTab1", false);
  EXPECT_TRUE(h.core->OnKey("Ctrl+Tab"));
  EXPECT_EQ(h.state().CurrentTab, 0);
  // Tab alone, and with Shift, stays the editor's.
  EXPECT_FALSE(h.core->OnKey("Tab"));
  EXPECT_FALSE(h.core->OnKey("Shift+Tab"));
}

TEST(ShortcutDispatch, PopupEntriesHaveNoShortcutsOfTheirOwn) {
  Harness h;
  h.Start();
  // The popup's twin of Next Tab has no key; only main-menu keys dispatch.
  EXPECT_TRUE(FindEntry("Save2")->shortcut.empty());
  // A disabled entry gives false, the same result as an unknown name.
  EXPECT_FALSE(h.core->commands().Run("HelponTables1"));  // always disabled
}

// Every bar and popup the code names by id is an entry of its kind, so a
// misspelt name cannot quietly show nothing.
TEST(CommandTable, EveryMenuIdNamesABarOrPopupOfTheTable) {
  struct Case { MenuId id; EntryKind kind; };
  const Case cases[] = {{MenuId::ToolBar, EntryKind::ToolBar},       {MenuId::ToolBar1, EntryKind::ToolBar},
                        {MenuId::VerticalBar, EntryKind::VerticalBar}, {MenuId::TabPopup, EntryKind::Popup},
                        {MenuId::GridPopup, EntryKind::Popup},       {MenuId::PicturePopup, EntryKind::Popup},
                        {MenuId::TrayPopup, EntryKind::Popup}};
  for (const auto& c : cases) {
    const CommandEntry* entry = FindEntry(MenuName(c.id));
    ASSERT_NE(entry, nullptr) << MenuName(c.id);
    EXPECT_EQ(entry->kind, c.kind) << MenuName(c.id);
  }
}
