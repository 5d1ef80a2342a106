#pragma once
// How the window looks and behaves without touching a note: menus and tool
// bars shown or hidden, the vertical tool bar's side, multi-row tabs, stay
// on top, wrapped lines, the editor's font and size, one background colour
// or one per tab, and the hand pointer.
#include "settings/SettingsOwner.h"
#include <cstdint>

#include "ports/FontDialog.h"

namespace kelp {

class ColourDialog;
class Commands;
class EditorView;
class FrameView;
class GridView;
class Session;
class TabStripView;

// The system's window colour: the desktop's background for text.
inline constexpr std::uint32_t kSystemWindowColour = 0x80000005;

class WindowOptions : public SettingsOwner {
 public:
  // Its settings (SettingsOwner).
  void LoadSettings(const SettingsLoad& load) override;
  void SaveSettings(SettingsRecord& record) const override;
  struct Views {
    EditorView& editor;
    TabStripView& tabs;
    TabStripView& subtabs;
    GridView& grid;
    FrameView& frame;
    ColourDialog& colours;
    FontDialog& fonts;
  };
  // Sets the defaults: menus and horizontal bars shown, the vertical bar
  // hidden at the left, multi-row tabs, no wrapping, one colour, the hand
  // pointer over the lower strip only.
  WindowOptions(Session& session, Commands& commands, Views views);
  // Hands the options as they are now to the views (start-up, after the
  // settings are read and before the first note is shown).
  void Apply();

  void ToggleWrapLines();
  void ToggleMultiRowTabs();
  void ToggleMenu();
  void ToggleToolbar();
  void ToggleVerticalBar();
  void PutVerticalBar(bool left);
  void ToggleStayOnTop();
  void ChooseFont();
  void ChangeFontSize(int step);
  void UseOneColour();
  void UseRandomColours();
  void ToggleHandCursor(int which);

  // The editor's font: what the settings store and give back.
  FontSpec Font() const { return font_; }
  void SetFont(const FontSpec& font);
  std::uint32_t CommonColour() const { return common_; }
  void SetCommonColour(std::uint32_t colour) { common_ = colour; }

 private:
  void ApplyBars();
  void ApplyColour();
  void ApplyHandCursors();

  Session& session_;
  Commands& commands_;
  Views v_;
  FontSpec font_;
  std::uint32_t common_ = kSystemWindowColour;
};

}  // namespace kelp
