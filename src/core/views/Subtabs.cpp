#include "views/Subtabs.h"

#include <algorithm>

#include "ports/Ports.h"
#include "text/ByteEscape.h"
#include "text/Integer.h"
#include "base/Session.h"
#include "settings/Texts.h"
#include "base/Commands.h"

namespace kelp {

namespace {

constexpr std::string_view kTenUnderscores = "__________";
// The separator test looks at the first character and the ten after it.
constexpr int kSeparatorChars = 11;
constexpr int kSingleRowHeight = 28;
constexpr int kRowsExtra = 4;
constexpr int kStripFrame = 5;

bool UnderscoresAt(std::string_view line, size_t at) {
  return line.size() >= at + kTenUnderscores.size() && line.compare(at, kTenUnderscores.size(), kTenUnderscores) == 0;
}

std::string Label(std::string_view line, int n) { return std::string(FirstDisplayChars(line, static_cast<size_t>(n))); }

}  // namespace

bool IsSubtabSeparator(std::string_view line) {
  // The first run of ten must start at character 1 or 2. A run at
  // character 1 is the first one; one at character 2 is the first unless
  // there is also one at character 1. Either way the line qualifies.
  if (UnderscoresAt(line, 0)) return true;
  return !line.empty() && UnderscoresAt(line, DisplayCharLength(line, 0));
}

int SubtabStripHeight(bool multiRow, int stripWidth, int tabWidth, int tabHeight, int labelCount) {
  if (!multiRow) return kSingleRowHeight;
  int perRow = tabWidth > 0 ? (stripWidth - kStripFrame) / tabWidth : 0;
  if (perRow < 1) perRow = 1;
  const int rows = labelCount / perRow + (labelCount % perRow != 0 ? 1 : 0);
  return rows * tabHeight + kRowsExtra;
}

Subtabs::Subtabs(Session& session, Commands& commands, const Language& texts, TabStripView& strip)
    : session_(session), commands_(commands), texts_(texts), strip_(strip) {
  commands_.SetChecked(CommandId::ToggleSubtabsOnNotes, true);
  commands_.SetChecked(CommandId::ToggleSubtabsOnTables, true);
  commands_.Register(CommandId::CreateSubtab, this, &Subtabs::CreateSubtab);
  commands_.Register(CommandId::ToggleSubtabsOnNotes, this, &Subtabs::ToggleSubtabsOnNotes);
  commands_.Register(CommandId::ToggleSubtabsOnTables, this, &Subtabs::ToggleSubtabsOnTables);
  commands_.Register(CommandId::SetSubtabSize, this, &Subtabs::AskLabelLength);
  session_.noteShown.Connect([this] {
    BuildSubtabLabels();
    LayoutSubtabStrip();
  });
  session_.tabsChanged.Connect([this] { LayoutSubtabStrip(); });
  session_.layoutChanged.Connect([this] { LayoutSubtabStrip(); });
  session_.viewSwitched.Connect([this] {
    // The strip changes only when the two views want different things.
    if (commands_.IsChecked(CommandId::ToggleSubtabsOnNotes) != commands_.IsChecked(CommandId::ToggleSubtabsOnTables)) {
      BuildSubtabLabels();
      LayoutSubtabStrip();
    }
  });
}

void Subtabs::ApplyOptions() { strip_.SetTabWidth(TabWidth()); }

int Subtabs::TabWidth() const { return labelLength_ * strip_.TextWidth("N"); }

void Subtabs::SetCharactersOnSubtabs(int n) {
  labelLength_ = std::clamp(n, kMinLabelLength, kMaxLabelLength);
  strip_.SetTabWidth(TabWidth());
}

// ---------------------------------------------------------------- the strip

bool Subtabs::TableViewShown() const {
  // The check mark: a note being shown sets it before the grid is filled.
  return commands_.IsChecked(CommandId::ToggleTableView);
}

bool Subtabs::StripWanted() const {
  return commands_.IsChecked(TableViewShown() ? CommandId::ToggleSubtabsOnTables : CommandId::ToggleSubtabsOnNotes);
}

void Subtabs::BuildSubtabLabels() {
  if (!StripWanted()) {
    // The old labels stay: only a shown strip is rebuilt.
    strip_.SetVisible(false);
    return;
  }
  strip_.SetVisible(true);
  labels_.clear();
  const EditorView& editor = session_.Editor();
  const int count = editor.DisplayLineCount();
  const int n = labelLength_;
  labels_.push_back(count > 0 ? Label(editor.DisplayLine(0, n), n) : std::string());
  // Each line is fetched once: the line after a separator gives the label,
  // so a separator on the last line starts nothing; the first line is never
  // tested.
  const int want = std::max(n, kSeparatorChars);
  bool afterSeparator = false;
  for (int i = 1; i < count; ++i) {
    const std::string line = editor.DisplayLine(i, want);
    if (afterSeparator) labels_.push_back(Label(line, n));
    afterSeparator = IsSubtabSeparator(line);
  }
}

void Subtabs::LayoutSubtabStrip() {
  if (!StripWanted()) {
    strip_.SetVisible(false);
    return;
  }
  strip_.SetVisible(true);
  const int h = SubtabStripHeight(commands_.IsChecked(CommandId::ToggleMultiRowTabs), strip_.Width(), TabWidth(),
                                  strip_.TabHeight(), static_cast<int>(labels_.size()));
  if (strip_.Height() != h) strip_.SetHeight(h);
  strip_.SetTabs(labels_);
}

// ---------------------------------------------------------------- jumping

int Subtabs::JumpToSubtab() {
  const int k = strip_.SelectedTab();
  int result = kNoSubtabLine;
  if (k == 0) {
    ScrollToLine(0);
    result = 0;
  } else if (k > 0) {
    const EditorView& editor = session_.Editor();
    const int count = editor.DisplayLineCount();
    int seen = 0;
    for (int line = 1; line <= count - 2; ++line) {
      if (IsSubtabSeparator(editor.DisplayLine(line, kSeparatorChars)) && ++seen == k) {
        ScrollToLine(line);
        result = line;
        break;
      }
    }
  }
  session_.subtabChosen.Emit(k, result);
  return result;
}

void Subtabs::ScrollToLine(int line) {
  EditorView& editor = session_.Editor();
  editor.SetCaretToLine(line);
  const int lastTop = std::max(0, editor.DisplayLineCount() - editor.VisibleLineCount());
  editor.SetTopLine(std::min(line, lastTop));
  editor.SetFocus();
  session_.MarkModified();
}

void Subtabs::OnStripPressed(MouseButton button) {
  if (button == MouseButton::Left) JumpToSubtab();
}

// ---------------------------------------------------------------- commands

void Subtabs::CreateSubtab() {
  // A locked text is not changed by a command either.
  if (commands_.IsChecked(CommandId::ToggleTextLock)) return;
  EditorView& editor = session_.Editor();
  // The edit raises the change event, which marks the note modified. The
  // strip shows the new section the next time the note is shown.
  editor.InsertLineBefore(editor.CaretLine(), kSubtabLine);
}

void Subtabs::SubtabOptionChanged(bool forTableView, bool on) {
  if (TableViewShown() != forTableView) return;
  if (!on) {
    strip_.SetVisible(false);
    return;
  }
  BuildSubtabLabels();
  LayoutSubtabStrip();
}

void Subtabs::ToggleSubtabsOnNotes() { SubtabOptionChanged(false, commands_.Toggle(CommandId::ToggleSubtabsOnNotes)); }

void Subtabs::ToggleSubtabsOnTables() {
  SubtabOptionChanged(true, commands_.Toggle(CommandId::ToggleSubtabsOnTables));
}

void Subtabs::AskLabelLength() {
  auto answer = session_.Boxes().Prompt(texts_.Text(TextId::Dialogs_SizeOfTabs), texts_.Text(TextId::Dialogs_SizeChars),
                                        std::to_string(labelLength_));
  if (!answer) return;
  SetCharactersOnSubtabs(TextToInt(*answer, 0));
  BuildSubtabLabels();
  LayoutSubtabStrip();
}

}  // namespace kelp
