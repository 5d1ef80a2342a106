#pragma once
// The view options of the window: wrapped lines, multi-row tab strips and
// the vertical tool bar.
namespace kelp {

class Commands;
class EditorView;
class Session;
class TabStripView;

class WindowOptions {
 public:
  // Sets the defaults: multi-row tabs, no wrapping, no vertical tool bar.
  WindowOptions(Session& session, Commands& commands, EditorView& editor, TabStripView& tabs, TabStripView& subtabs);
  // Hands the options as they are now to the views (start-up, after the
  // settings are read and before the first note is shown).
  void Apply();

  void ToggleWrapLines();
  void ToggleMultiRowTabs();

 private:
  Session& session_;
  Commands& commands_;
  EditorView& editor_;
  TabStripView& tabs_;
  TabStripView& subtabs_;
};

}  // namespace kelp
