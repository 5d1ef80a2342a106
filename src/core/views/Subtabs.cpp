#include "views/Subtabs.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "ports/Ports.h"
#include "text/ByteEscape.h"
#include "text/Integer.h"
#include "text/Lines.h"
#include "views/TabRows.h"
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
  // Most lines fail at their first byte.
  return line.size() >= at + kTenUnderscores.size() && line[at] == '_' &&
         std::memcmp(line.data() + at, kTenUnderscores.data(), kTenUnderscores.size()) == 0;
}

std::string Label(std::string_view line, int n) { return std::string(FirstDisplayChars(line, static_cast<size_t>(n))); }

// Only a line that holds ten underscores can be a separator.
bool HoldsTenUnderscores(std::string_view line) {
  return FindByteRun(line, 0, '_', kTenUnderscores.size()) != std::string_view::npos;
}

}  // namespace

bool IsSubtabSeparator(std::string_view line) {
  // The first run of ten must start at character 1 or 2. A run at
  // character 1 is the first one; one at character 2 is the first unless
  // there is also one at character 1. Either way the line qualifies.
  if (line.size() < kTenUnderscores.size()) return false;
  if (UnderscoresAt(line, 0)) return true;
  return UnderscoresAt(line, DisplayCharLength(line, 0));
}

int SubtabStripHeight(bool multiRow, int stripWidth, int tabWidth, int tabHeight, int labelCount) {
  if (!multiRow) return kSingleRowHeight;
  int perRow = tabWidth > 0 ? (stripWidth - kStripFrame) / tabWidth : 0;
  if (perRow < 1) perRow = 1;
  const int rows = labelCount / perRow + (labelCount % perRow != 0 ? 1 : 0);
  // Beyond that the strip shows its tabs on one scrolled row.
  if (rows > kMaxTabRows) return kSingleRowHeight;
  return rows * tabHeight + kRowsExtra;
}

namespace {
constexpr CheckSetting kChecks[] = {
    {SettingId::ShowSubtabsOnNote, CommandId::ToggleSubtabsOnNotes},
    {SettingId::ShowSubtabsOnTable, CommandId::ToggleSubtabsOnTables},
};
}  // namespace

void Subtabs::LoadSettings(const SettingsLoad& load) {
  LoadChecks(kChecks, load, commands_);
  if (load.Takes(SettingId::CharactersOnSubtabs))
    SetCharactersOnSubtabs(load.record.Integer(SettingId::CharactersOnSubtabs));
}

void Subtabs::SaveSettings(SettingsRecord& record) const {
  SaveChecks(kChecks, record, commands_);
  record.SetInteger(SettingId::CharactersOnSubtabs, CharactersOnSubtabs());
}

Subtabs::Subtabs(Session& session, Dialogs& boxes, EditorView& editor, Commands& commands, const Language& texts, TabStripView& strip)
    : session_(session), boxes_(boxes), editor_(editor), commands_(commands), texts_(texts), strip_(strip) {
  commands_.Register(CommandId::CreateSubtab, this, &Subtabs::CreateSubtab);
  commands_.Register(CommandId::ToggleSubtabsOnNotes, this, &Subtabs::ToggleSubtabsOnNotes);
  commands_.Register(CommandId::ToggleSubtabsOnTables, this, &Subtabs::ToggleSubtabsOnTables);
  commands_.Register(CommandId::SetSubtabSize, this, &Subtabs::AskLabelLength);
  session_.noteShown.Connect(ShowPhase::LayOut, [this] {
    BuildSubtabLabels();
    LayoutSubtabStrip();
  });
  // A picture added to the note ends it with a section named after its file.
  session_.pictureImported.Connect([this](const std::string& path) {
    AppendSection(std::string(FirstDisplayChars(FileNameOf(path), 6)));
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

void Subtabs::VisitUnwrappedSeparators(std::string_view text, std::string& firstLabel, bool countLines,
                                       const SeparatorFound& found) const {
  // One display line per text line (always so in a table). Only lines that
  // hold ten underscores can be separators, so the text is searched for
  // them rather than walked line by line.
  const size_t n = text.size();
  auto lineEnd = [&](size_t from) { return FindLineBreak(text, from); };
  auto after = [&](size_t end) { return end + (end + 1 < n && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1); };
  firstLabel.clear();
  if (n == 0) return;
  firstLabel = Label(text.substr(0, lineEnd(0)), labelLength_);
  // The note's first line is never tested.
  size_t from = after(lineEnd(0));
  int line = 1;
  size_t counted = from;  // the start of text line `line`
  while (from < n) {
    const size_t at = FindByteRun(text, from, '_', kTenUnderscores.size());
    if (at == std::string_view::npos) break;
    // `from` starts a line, so the hit's line starts after the last break before it.
    size_t start = at;
    while (start > from && text[start - 1] != '\r' && text[start - 1] != '\n') --start;
    const size_t end = lineEnd(at);
    const size_t next = end < n ? after(end) : n;
    // One on the last line starts nothing: a final break starts no line.
    if (next < n && IsSubtabSeparator(text.substr(start, end - start))) {
      if (countLines)
        for (; counted < start; ++line) counted = after(lineEnd(counted));
      found({countLines ? line : -1, 0}, text.substr(next, lineEnd(next) - next));
    }
    from = next;
  }
}

void Subtabs::VisitSeparators(std::string& firstLabel, bool countLines, const SeparatorFound& found) const {
  const EditorView& editor = editor_;
  std::string own;
  const std::string* text = &session_.CurrentText(own);
  const int n = labelLength_;
  // Display lines of a text line as byte ranges; the editor is asked only
  // for the lines that can hold a separator and the lines right after one.
  const bool wrap = commands_.IsChecked(CommandId::ToggleWrapLines) && !TableViewShown();
  if (!wrap) return VisitUnwrappedSeparators(*text, firstLabel, countLines, found);
  const std::vector<std::string_view> lines = LineViews(*text);
  // `before`: only the display lines that start before that character count.
  auto displayLines = [&](int b, int before) {
    const std::string_view line = lines[static_cast<size_t>(b)];
    std::vector<std::string_view> out;
    const std::vector<int> starts = editor.WrapStartsBefore(b, before);
    size_t from = 0;
    int chars = 0;
    for (const int start : starts) {
      size_t to = from;
      while (chars < start && to < line.size()) {
        to += DisplayCharLength(line, to);
        ++chars;
      }
      out.push_back(line.substr(from, to - from));
      from = to;
    }
    out.push_back(line.substr(from));
    return out;
  };
  const int count = static_cast<int>(lines.size());
  constexpr int kAll = std::numeric_limits<int>::max();
  // A label is the first n characters of a display line.
  firstLabel = count > 0 ? Label(displayLines(0, n).front(), n) : std::string();
  for (int b = 0; b < count; ++b) {
    // A display line can start with ten underscores only where its text line holds them.
    if (!HoldsTenUnderscores(lines[static_cast<size_t>(b)])) continue;
    const auto shown = displayLines(b, kAll);
    for (int j = 0; j < static_cast<int>(shown.size()); ++j) {
      // The note's first line is never tested; a separator on its last line
      // starts nothing.
      if ((b == 0 && j == 0) || !IsSubtabSeparator(shown[static_cast<size_t>(j)])) continue;
      const bool lastInLine = j + 1 == static_cast<int>(shown.size());
      if (lastInLine && b + 1 == count) continue;
      found({b, j}, lastInLine ? displayLines(b + 1, n).front() : shown[static_cast<size_t>(j) + 1]);
    }
  }
}

std::vector<Subtabs::Separator> Subtabs::FindSeparators() const {
  std::vector<Separator> out;
  std::string first;
  VisitSeparators(first, true, [&](Separator s, std::string_view) { out.push_back(s); });
  return out;
}

void Subtabs::BuildSubtabLabels() {
  if (!StripWanted()) {
    // The old labels stay: only a shown strip is rebuilt.
    strip_.SetVisible(false);
    return;
  }
  strip_.SetVisible(true);
  labels_.clear();
  labels_.emplace_back();
  std::string first;
  VisitSeparators(first, false, [&](Separator, std::string_view next) { labels_.push_back(Label(next, labelLength_)); });
  labels_.front() = std::move(first);
}

void Subtabs::AppendSection(const std::string& label) {
  labels_.push_back(label);
  LayoutSubtabStrip();
  strip_.SelectTab(static_cast<int>(labels_.size()) - 1);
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
  // A table shows the note in the editor's place: its row is chosen, and
  // the separator's text line is the result.
  const bool table = TableViewShown();
  int result = kNoSubtabLine;
  if (k == 0) {
    result = table ? 0 : ShowLine(0, 0);
  } else if (k > 0) {
    const auto separators = FindSeparators();
    if (k <= static_cast<int>(separators.size())) {
      const Separator& s = separators[static_cast<size_t>(k) - 1];
      result = table ? s.textLine : ShowLine(s.textLine, s.lineInText);
    }
  }
  // As a jump in the text does, a jump in a table marks the note modified.
  if (table && result != kNoSubtabLine) session_.MarkModified();
  session_.subtabChosen.Emit(k, result);
  return result;
}

int Subtabs::ShowLine(int textLine, int lineInText) {
  EditorView& editor = editor_;
  const int line = editor.ShowDisplayLine(textLine, lineInText);
  editor.SetFocus();
  session_.MarkModified();
  return line;
}

void Subtabs::ScrollToLine(int line) {
  EditorView& editor = editor_;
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
  EditorView& editor = editor_;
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
  auto answer = boxes_.Prompt(texts_.Text(TextId::Dialogs_SizeOfTabs), texts_.Text(TextId::Dialogs_SizeChars),
                                        std::to_string(labelLength_));
  if (!answer) return;
  SetCharactersOnSubtabs(TextToInt(*answer, 0));
  BuildSubtabLabels();
  LayoutSubtabStrip();
}

}  // namespace kelp
