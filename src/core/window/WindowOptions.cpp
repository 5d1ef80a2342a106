/*
 * The look of the window lives in the checks of the menu commands plus two fields, the font and
 * the one common colour. The constructor registers handlers for those commands. At start-up
 * LoadSettings fills the checks and fields from the stored settings, and Apply, called after it,
 * hands them to the views. Later the handlers change a check or field and tell the views
 * concerned. SaveSettings collects the same state again and asks the frame for the window's place.
 */
#include "window/WindowOptions.h"

#include "base/Commands.h"
#include "base/Session.h"
#include "ports/ColourDialog.h"
#include "ports/GridView.h"
#include "ports/Ports.h"

namespace kelp {

namespace {
// The nine menus of the menu bar.
constexpr const char* kMenus[] = {"File1", "Edit3", "Search1", "Tabs1", "Categories1",
                                  "Table1", "Goodies1", "Options1", "Help2"};

// LoadSettings and SaveSettings walk this same table, so an option added here is both read and
// written.
constexpr CheckSetting kChecks[] = {
    {SettingId::WrapLines, CommandId::ToggleWrapLines},
    {SettingId::Multilinetabs, CommandId::ToggleMultiRowTabs},
    {SettingId::ShowGoodies, CommandId::ToggleVerticalBar},
    {SettingId::ShowMenu, CommandId::ToggleMenu},
    {SettingId::ShowToolbar, CommandId::ToggleToolbar},
    {SettingId::StayonTop, CommandId::ToggleStayOnTop},
    {SettingId::TBarHandPoint, CommandId::ToggleToolbarHandCursor},
    {SettingId::UpTabsHandPoint, CommandId::ToggleUpperTabsHandCursor},
    {SettingId::BotTabsHandPoint, CommandId::ToggleLowerTabsHandCursor},
    {SettingId::DblClkMail, CommandId::ToggleDoubleClickOpens},
    {SettingId::CoolTexture, CommandId::ToggleBarTexture},
    {SettingId::MinTray, CommandId::ToggleMinimizeToTray},
};
// One yes/no setting stands for two commands of which one is checked at a time; the handlers set
// both checks together to keep it so.
constexpr RadioSetting kRadios[] = {
    {SettingId::SameColor, CommandId::UseOneColour, CommandId::UseRandomColours},
    {SettingId::LeftGoodies, CommandId::PutVerticalBarLeft, CommandId::PutVerticalBarRight},
};

}  // namespace

// font_ starts as the editor's own font, so when no font is stored Apply hands that same font back
// and also gives it to the grid.
WindowOptions::WindowOptions(Session& session, Commands& commands, Views views)
    : session_(session), commands_(commands), v_(views), font_(views.editor.Font()) {
  commands_.Register(CommandId::ToggleWrapLines, this, &WindowOptions::ToggleWrapLines);
  commands_.Register(CommandId::ToggleMultiRowTabs, this, &WindowOptions::ToggleMultiRowTabs);
  commands_.Register(CommandId::ToggleMenu, this, &WindowOptions::ToggleMenu);
  commands_.Register(CommandId::ToggleToolbar, this, &WindowOptions::ToggleToolbar);
  commands_.Register(CommandId::ToggleVerticalBar, this, &WindowOptions::ToggleVerticalBar);
  commands_.Register(CommandId::PutVerticalBarLeft, [this] { PutVerticalBar(true); });
  commands_.Register(CommandId::PutVerticalBarRight, [this] { PutVerticalBar(false); });
  commands_.Register(CommandId::ToggleStayOnTop, this, &WindowOptions::ToggleStayOnTop);
  commands_.Register(CommandId::ChooseFont, this, &WindowOptions::ChooseFont);
  commands_.Register(CommandId::IncreaseFont, [this] { ChangeFontSize(+2); });
  commands_.Register(CommandId::DecreaseFont, [this] { ChangeFontSize(-2); });
  commands_.Register(CommandId::UseOneColour, this, &WindowOptions::UseOneColour);
  commands_.Register(CommandId::UseRandomColours, this, &WindowOptions::UseRandomColours);
  commands_.Register(CommandId::ToggleToolbarHandCursor, [this] { ToggleHandCursor(0); });
  commands_.Register(CommandId::ToggleUpperTabsHandCursor, [this] { ToggleHandCursor(1); });
  commands_.Register(CommandId::ToggleLowerTabsHandCursor, [this] { ToggleHandCursor(2); });
  // Read by the double click on a mail or web address.
  commands_.Register(CommandId::ToggleBarTexture,
                     [this] { v_.frame.SetBarTexture(commands_.Toggle(CommandId::ToggleBarTexture)); });
  commands_.Register(CommandId::ToggleMinimizeToTray,
                     [this] { v_.frame.SetTrayActive(commands_.Toggle(CommandId::ToggleMinimizeToTray)); });
  commands_.Register(CommandId::RestoreFromTray, [this] { v_.frame.RestoreWindow(); });
  // Only the check changes here; no view has to be told.
  commands_.Register(CommandId::ToggleDoubleClickOpens, [this] { commands_.Toggle(CommandId::ToggleDoubleClickOpens); });
  // One colour per tab follows the shown note.
  session_.noteShown.Connect(ShowPhase::Decorate, [this] {
    // With one colour the background does not depend on the tab, so a newly shown note leaves it
    // alone.
    if (!commands_.IsChecked(CommandId::UseOneColour)) ApplyColour();
  });
}

// Checks and the common colour are only stored here and reach the views in Apply. The window's
// place, the vertical bar's visibility and the font take effect at once.
void WindowOptions::LoadSettings(const SettingsLoad& load) {
  const SettingsRecord& r = load.record;
  LoadChecks(kChecks, load, commands_);
  LoadRadios(kRadios, load, commands_);
  // Apply sets the vertical bar's side but not its visibility, so a stored visibility has to be
  // put in force here.
  if (load.Takes(SettingId::ShowGoodies)) commands_.SetVisible(MenuId::VerticalBar, r.YesNo(SettingId::ShowGoodies));
  auto has = [&load](SettingId id) { return load.Has(id); };
  // The window where it was. A first start keeps the size the window was
  // made with: the old default of 530 by 350 is small on today's screens.
  // Minimised or maximised applies whether or not a place is stored too.
  const bool placed =
      has(SettingId::FormWidth) || has(SettingId::FormHeight) || has(SettingId::FormLeft) || has(SettingId::FormTop);
  const bool minimized = r.YesNo(SettingId::WindowMin), maximized = r.YesNo(SettingId::WindowMax);
  // The last member tells the frame whether the four numbers come from a stored place. With only
  // WindowMax stored as yes, the frame is still called, with maximized true and placed false.
  if (placed || minimized || maximized)
    v_.frame.SetPlace({r.Integer(SettingId::FormLeft), r.Integer(SettingId::FormTop), r.Integer(SettingId::FormWidth),
                       r.Integer(SettingId::FormHeight), minimized, maximized, placed});
  // The font as stored; without one the desktop's stays.
  if (has(SettingId::FontName) || has(SettingId::FontSize) || has(SettingId::FontColor)) {
    // Starting from the current font keeps whatever is not stored: with only a size of 12 stored,
    // the name and colour stay as they are.
    FontSpec font = font_;
    if (has(SettingId::FontName)) font.name = r.Text(SettingId::FontName);
    if (has(SettingId::FontSize)) font.points = r.Integer(SettingId::FontSize);
    if (has(SettingId::FontColor)) font.colour = static_cast<std::uint32_t>(r.Colour(SettingId::FontColor));
    SetFont(font);
  }
  if (has(SettingId::Color)) common_ = static_cast<std::uint32_t>(r.Colour(SettingId::Color));
}

void WindowOptions::SaveSettings(SettingsRecord& record) const {
  SaveChecks(kChecks, record, commands_);
  SaveRadios(kRadios, record, commands_);
  // Written after SaveChecks, whose table also lists ShowGoodies, so the bar's real visibility is
  // what ends up in the record.
  record.SetYesNo(SettingId::ShowGoodies, commands_.IsVisible(MenuId::VerticalBar));
  const WindowPlace place = v_.frame.Place();
  record.SetInteger(SettingId::FormLeft, place.left);
  record.SetInteger(SettingId::FormTop, place.top);
  record.SetInteger(SettingId::FormWidth, place.width);
  record.SetInteger(SettingId::FormHeight, place.height);
  record.SetYesNo(SettingId::WindowMin, place.minimized);
  record.SetYesNo(SettingId::WindowMax, place.maximized);
  record.SetText(SettingId::FontName, font_.name);
  record.SetInteger(SettingId::FontSize, font_.points);
  record.SetColour(SettingId::FontColor, static_cast<int32_t>(font_.colour));
  // The colour is unsigned here and signed in the record. The default 0x80000005 goes out as
  // -2147483643, and the cast in LoadSettings restores the same bits.
  record.SetColour(SettingId::Color, static_cast<int32_t>(common_));
}

// Reads the checks without flipping them, so calling it again gives the same result.
void WindowOptions::Apply() {
  const bool multi = commands_.IsChecked(CommandId::ToggleMultiRowTabs);
  v_.tabs.SetMultiRow(multi);
  v_.subtabs.SetMultiRow(multi);
  v_.editor.SetWordWrap(commands_.IsChecked(CommandId::ToggleWrapLines));
  ApplyBars();
  v_.frame.SetVerticalBarLeft(commands_.IsChecked(CommandId::PutVerticalBarLeft));
  v_.frame.SetStayOnTop(commands_.IsChecked(CommandId::ToggleStayOnTop));
  // The field keeps its value; the call is there to give the font to both the editor and the grid.
  SetFont(font_);
  // At the start one colour is the editor's only; the grid takes it from
  // "Same Color..." (per tab, each shown view takes its own).
  if (commands_.IsChecked(CommandId::UseOneColour)) v_.editor.SetBackground(common_);
  else ApplyColour();
  ApplyHandCursors();
  v_.frame.SetBarTexture(commands_.IsChecked(CommandId::ToggleBarTexture));
  v_.frame.SetTrayActive(commands_.IsChecked(CommandId::ToggleMinimizeToTray));
}

void WindowOptions::ToggleWrapLines() { v_.editor.SetWordWrap(commands_.Toggle(CommandId::ToggleWrapLines)); }

void WindowOptions::ToggleMultiRowTabs() {
  const bool on = commands_.Toggle(CommandId::ToggleMultiRowTabs);
  v_.tabs.SetMultiRow(on);
  v_.subtabs.SetMultiRow(on);
  // Emitted once both strips have their new mode, so listeners do not lay out the window with only
  // one of them changed.
  session_.layoutChanged.Emit();
}

void WindowOptions::ApplyBars() {
  // Hidden menus keep their shortcuts: keys are dispatched from the table.
  const bool menus = commands_.IsChecked(CommandId::ToggleMenu);
  for (const char* m : kMenus) commands_.SetVisible(m, menus);
  const bool bars = commands_.IsChecked(CommandId::ToggleToolbar);
  // Two tool bars follow the one check.
  commands_.SetVisible(MenuId::ToolBar, bars);
  commands_.SetVisible(MenuId::ToolBar1, bars);
}

void WindowOptions::ToggleMenu() {
  // The check has to change first, because ApplyBars reads it to decide what is visible.
  commands_.Toggle(CommandId::ToggleMenu);
  ApplyBars();
}

void WindowOptions::ToggleToolbar() {
  commands_.Toggle(CommandId::ToggleToolbar);
  ApplyBars();
}

void WindowOptions::ToggleVerticalBar() {
  commands_.SetVisible(MenuId::VerticalBar, commands_.Toggle(CommandId::ToggleVerticalBar));
}

// Both checks are set outright rather than flipped, so choosing the side already in use changes
// nothing.
void WindowOptions::PutVerticalBar(bool left) {
  commands_.SetChecked(CommandId::PutVerticalBarLeft, left);
  commands_.SetChecked(CommandId::PutVerticalBarRight, !left);
  v_.frame.SetVerticalBarLeft(left);
}

void WindowOptions::ToggleStayOnTop() {
  const bool on = commands_.Toggle(CommandId::ToggleStayOnTop);
  // Saved before anything is loaded again, so that text just typed is in the file when ReloadNote
  // runs.
  session_.SaveNote();
  v_.frame.SetStayOnTop(on);
  // The same position is shown again, as after a fresh start.
  session_.RememberPosition();
  // Loaded from the outside in: the categories, then the tabs, then the note.
  session_.LoadCategories();
  session_.LoadTabs();
  session_.ReloadNote();
}

// Font changes from the settings, the dialog and the size commands all pass through here, which
// keeps the field, the editor and the grid alike. The argument may be font_ itself, as in Apply.
void WindowOptions::SetFont(const FontSpec& font) {
  font_ = font;
  // The grid always has the editor's font.
  v_.editor.SetFont(font_);
  v_.grid.SetFont(font_);
}

void WindowOptions::ChooseFont() {
  // A cancelled dialog returns nothing, and the font stays.
  if (auto chosen = v_.fonts.ChooseFont(font_)) SetFont(*chosen);
}

// The limit looks at the size before the step: 10 points go down to 8 and stop there, while 9 go
// down to 7.
void WindowOptions::ChangeFontSize(int step) {
  // Smaller only from above 8 points; larger without a limit.
  if (step < 0 && font_.points <= 8) return;
  FontSpec f = font_;
  f.points += step;
  SetFont(f);
}

// One colour goes to both the editor and the grid; a colour per tab goes only to the view now
// shown, so it must be applied again when another note is shown.
void WindowOptions::ApplyColour() {
  if (commands_.IsChecked(CommandId::UseOneColour)) {
    v_.editor.SetBackground(common_);
    v_.grid.SetBackground(common_);
    return;
  }
  // Tabs 0 to 7 take the first 8 colours of the list, tab 8 the first again.
  const int t = session_.State().CurrentTab;
  // The second remainder keeps the index within 0 to 7 even for a negative tab: -1 gives -1, plus
  // 8 is 7, while tab 10 gives 2. The list must hold at least 8 colours.
  const std::uint32_t colour = session_.ColourList()[static_cast<size_t>(((t % 8) + 8) % 8)];
  if (commands_.IsChecked(CommandId::ToggleTableView)) v_.grid.SetBackground(colour);
  else v_.editor.SetBackground(colour);
}

void WindowOptions::UseOneColour() {
  // Both checks are set before ApplyColour, which reads UseOneColour to pick its branch.
  commands_.SetChecked(CommandId::UseOneColour, true);
  commands_.SetChecked(CommandId::UseRandomColours, false);
  if (auto chosen = v_.colours.ChooseColour(common_, session_.ColourList())) common_ = *chosen;
  // Cancelled or not, the one colour now applies.
  ApplyColour();
}

// common_ is left untouched, so a later return to one colour offers the same colour in the dialog.
void WindowOptions::UseRandomColours() {
  commands_.SetChecked(CommandId::UseOneColour, false);
  commands_.SetChecked(CommandId::UseRandomColours, true);
  ApplyColour();
}

// The frame takes the three choices in one call, so changing one of them means passing all three
// again.
void WindowOptions::ApplyHandCursors() {
  v_.frame.SetHandCursors(commands_.IsChecked(CommandId::ToggleToolbarHandCursor),
                          commands_.IsChecked(CommandId::ToggleUpperTabsHandCursor),
                          commands_.IsChecked(CommandId::ToggleLowerTabsHandCursor));
}

// The index must be 0 for the tool bar, 1 for the upper tabs or 2 for the lower tabs, the values
// the constructor's handlers pass.
void WindowOptions::ToggleHandCursor(int which) {
  constexpr CommandId kIds[] = {CommandId::ToggleToolbarHandCursor, CommandId::ToggleUpperTabsHandCursor,
                                CommandId::ToggleLowerTabsHandCursor};
  commands_.Toggle(kIds[which]);
  ApplyHandCursors();
}

}  // namespace kelp
