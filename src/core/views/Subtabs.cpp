#include "views/Subtabs.h"

#include <algorithm>

#include "ports/Ports.h"
#include "text/ByteEscape.h"
#include "text/Integer.h"
#include "views/TableNotes.h"
#include "window/TForm1.h"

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

Subtabs::Subtabs(TForm1& form) : form_(form) {
  auto& c = form_.Cmds();
  c.SetChecked("ShowSubtabsNote1", true);
  c.SetChecked("ShowSubtabsImgTables1", true);
  for (const char* e : {"Multilinetabs1", "Multilinetabs2"}) c.SetChecked(e, true);
  for (const char* e : {"Wraplines1", "Wraplines2"}) c.SetChecked(e, false);
}

void Subtabs::RegisterCommands() {
  auto bind = [this](const char* handler, void (Subtabs::*fn)()) { form_.Cmds().Register(handler, this, fn); };
  bind("InsertPageBreak1Click", &Subtabs::InsertPageBreak1Click);
  bind("ShowSubtabsNote1Click", &Subtabs::ShowSubtabsNote1Click);
  bind("ShowSubtabsImgTables1Click", &Subtabs::ShowSubtabsImgTables1Click);
  bind("Sizeofthesubtabs1Click", &Subtabs::Sizeofthesubtabs1Click);
  bind("Wraplines1Click", &Subtabs::Wraplines1Click);
  bind("Multilinetabs1Click", &Subtabs::Multilinetabs1Click);
}

void Subtabs::ApplyOptions() {
  auto& v = form_.Views();
  const bool multi = form_.Cmds().IsChecked("Multilinetabs1");
  v.tabs.SetMultiRow(multi);
  v.subtabs.SetMultiRow(multi);
  v.editor.SetWordWrap(form_.Cmds().IsChecked("Wraplines1"));
  v.subtabs.SetTabWidth(TabWidth());
}

int Subtabs::TabWidth() const { return labelLength_ * form_.Views().subtabs.TextWidth("N"); }

void Subtabs::SetCharactersOnSubtabs(int n) {
  labelLength_ = std::clamp(n, kMinLabelLength, kMaxLabelLength);
  form_.Views().subtabs.SetTabWidth(TabWidth());
}

// ---------------------------------------------------------------- the strip

bool Subtabs::TableViewShown() const {
  // The check mark: a note being shown sets it before the grid is filled.
  return form_.Cmds().IsChecked("ShowInTableForm1");
}

bool Subtabs::StripWanted() const {
  const auto& c = form_.Cmds();
  return TableViewShown() ? c.IsChecked("ShowSubtabsImgTables1") : c.IsChecked("ShowSubtabsNote1");
}

void Subtabs::BuildSubtabLabels() {
  TabStripView& strip = form_.Views().subtabs;
  if (!StripWanted()) {
    // The old labels stay: only a shown strip is rebuilt.
    strip.SetVisible(false);
    return;
  }
  strip.SetVisible(true);
  labels_.clear();
  const EditorView& editor = form_.Views().editor;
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
  TabStripView& strip = form_.Views().subtabs;
  if (!StripWanted()) {
    strip.SetVisible(false);
    return;
  }
  strip.SetVisible(true);
  const int h = SubtabStripHeight(form_.Cmds().IsChecked("Multilinetabs1"), strip.Width(), TabWidth(),
                                  strip.TabHeight(), static_cast<int>(labels_.size()));
  if (strip.Height() != h) strip.SetHeight(h);
  strip.SetTabs(labels_);
}

void Subtabs::RefreshTabStrips() {
  if (!form_.Cmds().IsChecked("LockTabsPosition1")) UpdateMoveCommands();
  LayoutSubtabStrip();
}

void Subtabs::UpdateMoveCommands() {
  const auto& st = form_.State();
  const bool left = st.CurrentTab > 0;
  const bool right = st.CurrentTab < static_cast<int>(form_.TabList().size()) - 1;
  auto& c = form_.Cmds();
  for (const char* e : {"left3", "Moveleft1", "MoveLeft2"}) c.SetEnabled(e, left);
  for (const char* e : {"right3", "Moveright1", "MoveRight2"}) c.SetEnabled(e, right);
}

// ---------------------------------------------------------------- jumping

int Subtabs::JumpToSubtab() {
  const int k = form_.Views().subtabs.SelectedTab();
  int result = kNoSubtabLine;
  if (k == 0) {
    ScrollToLine(0);
    result = 0;
  } else if (k > 0) {
    const EditorView& editor = form_.Views().editor;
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
  if (TableViewShown()) form_.TableView().SelectSubtabRow(k);
  return result;
}

void Subtabs::ScrollToLine(int line) {
  EditorView& editor = form_.Views().editor;
  editor.SetCaretToLine(line);
  const int lastTop = std::max(0, editor.DisplayLineCount() - editor.VisibleLineCount());
  editor.SetTopLine(std::min(line, lastTop));
  editor.SetFocus();
  form_.State().NoteModified = true;
}

void Subtabs::TabControl2MouseDown(MouseButton button) {
  if (button != MouseButton::Left) return;
  const int line = JumpToSubtab();
  // The image notes show the picture that this line names (kNoSubtabLine:
  // none); until they exist a jump shows no picture.
  static_cast<void>(line);
}

// ---------------------------------------------------------------- commands

void Subtabs::InsertPageBreak1Click() {
  // A locked text is not changed by a command either.
  if (form_.Cmds().IsChecked("LockText1")) return;
  EditorView& editor = form_.Views().editor;
  // The edit raises the change event, which marks the note modified. The
  // strip shows the new section the next time the note is shown.
  editor.InsertLineBefore(editor.CaretLine(), kSubtabLine);
}

void Subtabs::SubtabOptionChanged(bool forTableView, bool on) {
  if (TableViewShown() != forTableView) return;
  if (!on) {
    form_.Views().subtabs.SetVisible(false);
    return;
  }
  BuildSubtabLabels();
  LayoutSubtabStrip();
}

void Subtabs::ShowSubtabsNote1Click() {
  const bool on = !form_.Cmds().IsChecked("ShowSubtabsNote1");
  form_.Cmds().SetChecked("ShowSubtabsNote1", on);
  SubtabOptionChanged(false, on);
}

void Subtabs::ShowSubtabsImgTables1Click() {
  const bool on = !form_.Cmds().IsChecked("ShowSubtabsImgTables1");
  form_.Cmds().SetChecked("ShowSubtabsImgTables1", on);
  SubtabOptionChanged(true, on);
}

void Subtabs::Sizeofthesubtabs1Click() {
  const Language& texts = form_.Texts();
  auto answer = form_.Views().dialogs.Prompt(texts.Text("Dialogs/SizeOfTabs"), texts.Text("Dialogs/SizeChars"),
                                             std::to_string(labelLength_));
  if (!answer) return;
  SetCharactersOnSubtabs(TextToInt(*answer, 0));
  BuildSubtabLabels();
  LayoutSubtabStrip();
}

void Subtabs::Wraplines1Click() {
  auto& c = form_.Cmds();
  const bool on = !c.IsChecked("Wraplines1");
  c.SetChecked("Wraplines1", on);
  c.SetChecked("Wraplines2", on);
  form_.Views().editor.SetWordWrap(on);
}

void Subtabs::Multilinetabs1Click() {
  auto& c = form_.Cmds();
  const bool on = !c.IsChecked("Multilinetabs1");
  c.SetChecked("Multilinetabs1", on);
  c.SetChecked("Multilinetabs2", on);
  form_.Views().tabs.SetMultiRow(on);
  form_.Views().subtabs.SetMultiRow(on);
  LayoutSubtabStrip();
}

}  // namespace kelp
