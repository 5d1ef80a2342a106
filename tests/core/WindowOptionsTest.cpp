// The window options: menus and bars, stay on top, the font and its size,
// one colour or one per tab, and the hand pointer.
#include <gtest/gtest.h>

#include "Fakes.h"

using namespace kelp;
using namespace kelp::test;

// Hiding changes what the view shows and leaves the commands alive: Ctrl+Right still moves from
// tab 0 to tab 1 while the menus are gone.
TEST(WindowOptions, HiddenMenusKeepTheirShortcuts) {
  Harness h;
  h.Start();
  h.Run("ShowMenu2");
  for (const char* m : {"File1", "Edit3", "Tabs1", "Help2"}) EXPECT_FALSE(h.commandView.visible[m]) << m;
  EXPECT_FALSE(h.Checked("ShowMenu1"));  // the twin follows
  EXPECT_TRUE(h.commands().DispatchShortcut("Ctrl+Right"));
  EXPECT_EQ(h.state().CurrentTab, 1);
  // One command hides both toolbars together.
  h.Run("ShowToolbar1");
  EXPECT_FALSE(h.commandView.visible["ToolBar"]);
  EXPECT_FALSE(h.commandView.visible["ToolBar1"]);
  h.Run("ShowTheGoodiesToolBar1");
  EXPECT_TRUE(h.commandView.visible["VerticalBar"]);
  // The right and left entries exclude each other, so checking one has to clear the other.
  h.Run("RightTheToolbar1");
  EXPECT_FALSE(h.frame.barLeft);
  EXPECT_TRUE(h.Checked("RightTheToolbar1"));
  EXPECT_FALSE(h.Checked("LeftTheToolbar1"));
}

// Changing stay on top must not lose the typed text: the note is saved without a tab click or a
// close, and the same tab and text are there afterwards.
TEST(WindowOptions, StayOnTopSavesAndShowsTheSamePositionAgain) {
  Harness h;
  h.Start();
  h.core->OnTabClicked(2);
  h.editor.Type("kept");
  h.Run("StayonTop2");
  EXPECT_TRUE(h.frame.onTop);
  EXPECT_EQ(h.dir.Read("0-2.txt"), "kept");
  EXPECT_EQ(h.state().CurrentTab, 2);
  EXPECT_EQ(h.editor.text, "kept");
}

// From 9 one step down gives 7, and a further step leaves it at 7. Two steps up then give 9 and
// 11. Editor and grid change together.
TEST(WindowOptions, FontSizeStepsByTwoAndNotBelowEight) {
  Harness h;
  h.Start();
  // Copying the editor's font keeps the face and colour, so the points are the one difference.
  FontSpec nine = h.editor.font;
  nine.points = 9;
  h.core->options().SetFont(nine);
  h.Run("Decrease2");
  EXPECT_EQ(h.editor.font.points, 7);
  EXPECT_EQ(h.grid.font.points, 7);
  h.Run("Decrease1");
  EXPECT_EQ(h.editor.font.points, 7);
  h.Run("Increase2");
  h.Run("Increase1");
  EXPECT_EQ(h.editor.font.points, 11);
  // The font dialog's answer is taken over whole, its size included, with no rounding to the steps
  // of two.
  h.fonts.answer = FontSpec{"Serif", 14, 0x0000FF, true, false};
  h.Run("Fonts2");
  EXPECT_EQ(h.editor.font, *h.fonts.answer);
  EXPECT_EQ(h.grid.font, *h.fonts.answer);
}

TEST(WindowOptions, OneColourOrOnePerTab) {
  Harness h;
  // Ten tabs are needed to get past the eight colours and see them repeat; the # at the end of the
  // last name makes that tab a table.
  h.dir.Write("tab0.tbs", "t0\r\nt1\r\nt2\r\nt3\r\nt4\r\nt5\r\nt6\r\nt7\r\nt8\r\ntable#\r\n");
  h.Start();
  h.Run("Randomcolor2");
  EXPECT_TRUE(h.Checked("Randomcolor1"));
  EXPECT_EQ(h.editor.background, 0xf0ffffu);
  h.core->OnTabClicked(1);
  EXPECT_EQ(h.editor.background, 0xffffc8u);
  h.core->OnTabClicked(8);
  // The colour goes by the tab number modulo eight: 8 gives 0 and 9 gives 1.
  EXPECT_EQ(h.editor.background, 0xf0ffffu) << "tab 8 as tab 0";
  h.core->OnTabClicked(9);  // a table: the grid takes the colour, the editor keeps its own
  EXPECT_EQ(h.grid.background, 0xffffc8u);  // tab 9 as tab 1
  EXPECT_EQ(h.editor.background, 0xf0ffffu);
  // Same Color, even cancelled, goes back to one colour.
  h.colours.answer.reset();
  // An empty answer stands for a cancelled colour dialog. The mode still changes, and editor and
  // grid both go back to the common colour, here the system's window colour because none was
  // chosen yet.
  h.Run("Color1");
  EXPECT_TRUE(h.Checked("Color2"));
  EXPECT_EQ(h.editor.background, kSystemWindowColour);
  EXPECT_EQ(h.grid.background, kSystemWindowColour);
  h.colours.answer = 0x123456;
  h.Run("Color2");
  EXPECT_EQ(h.editor.background, 0x123456u);
}

// The stored common colour is the editor's at the start; the grid keeps its
// own until "Same Color..." gives it the common one too.
TEST(WindowOptions, OneColourAtTheStartIsTheEditorsOnly) {
  Harness h;
  // Settings hold text, and the colour is stored as a decimal number: 0x00C8FFFF becomes
  // "13172735".
  h.settings.values = {{"Color", std::to_string(0x00C8FFFF)}, {"SameColor", "1"}};
  h.Start();
  EXPECT_EQ(h.editor.background, 0x00C8FFFFu);
  EXPECT_EQ(h.grid.background, kSystemWindowColour);
  h.colours.answer.reset();
  // The dialog is cancelled, so the colour the grid receives can only be the stored one.
  h.Run("Color1");
  EXPECT_EQ(h.grid.background, 0x00C8FFFFu);
}

// Each command flips its own flag: the bars go from off to on, while the lower tabs start with the
// hand and lose it.
TEST(WindowOptions, HandPointers) {
  Harness h;
  h.Start();
  EXPECT_TRUE(h.frame.handLower);
  EXPECT_FALSE(h.frame.handBars);
  h.Run("ToolbarHandPoint1");
  h.Run("UpTabs1");
  h.Run("BottomTabs1");
  EXPECT_TRUE(h.frame.handBars);
  EXPECT_TRUE(h.frame.handUpper);
  EXPECT_FALSE(h.frame.handLower);
}

TEST(WindowOptions, BarTextureFollowsItsCheckAndTheSettings) {
  Harness h;
  // The setting has to be there before Start(), which reads it for both the frame and the check
  // mark.
  h.settings.values.emplace_back("CoolTexture", "1");
  h.Start();
  EXPECT_TRUE(h.frame.texture);
  EXPECT_TRUE(h.Checked("CoolbarTexture1"));
  h.Run("CoolbarTexture1");
  EXPECT_FALSE(h.frame.texture);
  ASSERT_TRUE(h.core->OnCloseRequested());
  const auto& v = h.settings.values;
  const auto stored = std::find_if(v.begin(), v.end(), [](const auto& kv) { return kv.first == "CoolTexture"; });
  // This has to stop the test when the key is missing, since the next line dereferences the
  // iterator.
  ASSERT_NE(stored, v.end());
  EXPECT_EQ(stored->second, "0");
}

TEST(WindowOptions, TrayIsActiveByDefaultAndRestoreBringsTheWindowBack) {
  Harness h;
  h.Start();
  EXPECT_TRUE(h.frame.trayActive);  // "Minimize on Tray" starts checked
  h.Run("MinimizeonTray1");
  EXPECT_FALSE(h.frame.trayActive);
  EXPECT_FALSE(h.Checked("MinimizeonTray1"));
  h.Run("Restore1");
  // The fake frame counts the calls, so this also shows that minimising to the tray and back did
  // not restore the window a second time.
  EXPECT_EQ(h.frame.restores, 1);
}

TEST(WindowOptions, WindowPlaceComesBackAndIsKeptOnlyOnceStored) {
  {
    Harness first;
    first.Start();
    EXPECT_EQ(first.frame.place, WindowPlace{});  // untouched: the window's own size
  }
  Harness h;
  h.settings.values = {{"FormLeft", "300"}, {"FormTop", "40"}, {"FormWidth", "900"}, {"FormHeight", "700"},
                       {"WindowMax", "1"}};
  h.Start();
  EXPECT_EQ(h.frame.place, (WindowPlace{300, 40, 900, 700, false, true}));
  // The place is read from the frame at the close, so changing it here stands for the user moving
  // and minimising the window.
  h.frame.place = {10, 20, 640, 480, true, false};
  ASSERT_TRUE(h.core->OnCloseRequested());
  // A key that was not stored reads as an empty string from the map and fails its comparison
  // below.
  std::map<std::string, std::string> saved(h.settings.values.begin(), h.settings.values.end());
  EXPECT_EQ(saved["FormLeft"], "10");
  EXPECT_EQ(saved["FormTop"], "20");
  EXPECT_EQ(saved["FormWidth"], "640");
  EXPECT_EQ(saved["FormHeight"], "480");
  EXPECT_EQ(saved["WindowMin"], "1");
  EXPECT_EQ(saved["WindowMax"], "0");
}

// Minimised or maximised is applied when no place is stored with it; the
// window then keeps its own place and size.
TEST(WindowOptions, TheWindowStateAppliesWithoutAStoredPlace) {
  struct Case { std::vector<std::pair<std::string, std::string>> stored; WindowPlace shown; };
  WindowPlace maximized, minimized, both;
  maximized.maximized = both.maximized = true;
  minimized.minimized = both.minimized = true;
  // A place marked as not placed carries the window state alone, so its left, top, width and
  // height must not be applied.
  maximized.placed = minimized.placed = both.placed = false;
  const Case cases[] = {
      {{{"WindowMax", "1"}}, maximized},
      {{{"WindowMin", "1"}}, minimized},
      {{{"WindowMin", "1"}, {"WindowMax", "1"}}, both},
      {{{"WindowMin", "0"}, {"WindowMax", "0"}}, WindowPlace{}},  // untouched
  };
  // Minimised and maximised are independent flags, so both can be set at once. Two stored zeros
  // give the same result as no stored state at all.
  for (const auto& c : cases) {
    Harness h;
    h.settings.values = c.stored;
    h.Start();
    EXPECT_EQ(h.frame.place, c.shown) << testing::PrintToString(c.stored);
  }
}
