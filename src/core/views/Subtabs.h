#pragma once
// The lower tab strip: one tab per section of the shown note, the jump to a
// section, Create Subtab and the subtab options.
#include "settings/SettingsOwner.h"
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kelp {

class Dialogs;
class EditorView;

class Commands;
class Language;
class Session;
class TabStripView;
enum class MouseButton;

// A line that starts a section: ten underscores beginning at its first or
// second character.
bool IsSubtabSeparator(std::string_view line);

// Height of the lower strip: 28 px on one row; on several rows, 18 px tabs
// give rows x tab height + 4. A strip too narrow for one tab holds one tab
// per row. More than kMaxTabRows rows: one row after all.
int SubtabStripHeight(bool multiRow, int stripWidth, int tabWidth, int tabHeight, int labelCount);

class Subtabs : public SettingsOwner {
 public:
  // Its settings (SettingsOwner).
  void LoadSettings(const SettingsLoad& load) override;
  void SaveSettings(SettingsRecord& record) const override;
  // What JumpToSubtab returns when the strip no longer matches the text
  // (edited since it was built): no line was scrolled, and there is no
  // picture to show for it.
  static constexpr int kNoSubtabLine = -1;
  static constexpr int kMinLabelLength = 2;
  static constexpr int kMaxLabelLength = 20;
  static constexpr int kDefaultLabelLength = 8;
  static constexpr const char* kSubtabLine = "______________";

  // Sets the options to their defaults: subtabs on notes and tables, labels
  // of 8 characters.
  Subtabs(Session& session, Dialogs& boxes, EditorView& editor, Commands& commands, const Language& texts, TabStripView& strip);
  // Hands the options as they are now to the strip (start-up, after the
  // settings are read and before the first note is shown).
  void ApplyOptions();

  // Visibility test: the option of the view that is shown (text or table).
  bool StripWanted() const;
  void BuildSubtabLabels();
  void LayoutSubtabStrip();

  // Brings the selected lower tab's section to the top of the editor;
  // returns its separator line (0 for the first section) or kNoSubtabLine.
  int JumpToSubtab();
  // Line to the top of the editor (the end of the text when the line is on
  // the last screenful), caret at its start, focus on the editor. Marks the
  // note modified, so a note left after a jump is saved again.
  void ScrollToLine(int line);

  // A press on the lower strip, which has already selected the tab under it.
  void OnStripPressed(MouseButton button);
  void CreateSubtab();
  void ToggleSubtabsOnNotes();
  void ToggleSubtabsOnTables();
  void AskLabelLength();

  // Label length N (charactersOnSubtabs), clamped to 2..20; the lower tabs
  // are N times as wide as a capital "N".
  int CharactersOnSubtabs() const { return labelLength_; }
  void SetCharactersOnSubtabs(int n);

  const std::vector<std::string>& SubtabLabels() const { return labels_; }
  // A section added at the end of the note: its label joins the strip,
  // selected.
  void AppendSection(const std::string& label);

 private:
  // A separator display line: display line `lineInText` of text line
  // `textLine`.
  struct Separator {
    int textLine;
    int lineInText;
  };
  // Calls found(separator, next) for every separator that starts a section,
  // in order (the note's first and last display lines never do), `next`
  // being the display line after it; the first section's label first.
  // Without countLines a separator's textLine may be -1.
  using SeparatorFound = std::function<void(Separator, std::string_view next)>;
  void VisitSeparators(std::string& firstLabel, bool countLines, const SeparatorFound& found) const;
  void VisitUnwrappedSeparators(std::string_view text, std::string& firstLabel, bool countLines,
                                const SeparatorFound& found) const;
  std::vector<Separator> FindSeparators() const;
  // Display line `lineInText` of `textLine` to the top, caret at its start,
  // focus on the editor; returns its display line number.
  int ShowLine(int textLine, int lineInText);
  int TabWidth() const;
  bool TableViewShown() const;
  // After a check mark flipped: shows, builds and lays out the strip, or
  // hides it, when the option belongs to the view that is shown.
  void SubtabOptionChanged(bool forTableView, bool on);

  Session& session_;
  Dialogs& boxes_;
  EditorView& editor_;
  Commands& commands_;
  const Language& texts_;
  TabStripView& strip_;
  std::vector<std::string> labels_;
  int labelLength_ = kDefaultLabelLength;
};

}  // namespace kelp
