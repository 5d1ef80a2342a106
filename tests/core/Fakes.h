#pragma once
// Fake views and a temp notebook folder for core tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "FakeGrid.h"
#include "FakePrinter.h"
#include "FakeRegional.h"
#include "FakeTabDialogs.h"
#include "ports/Clipboard.h"
#include "ports/ColourDialog.h"
#include "ports/FontDialog.h"
#include "ports/FindDialog.h"
#include "ports/FolderWatch.h"
#include "ports/CopiesView.h"
#include "ports/Shell.h"
#include "ports/ImageSurface.h"
#include "ports/SettingsBackend.h"
#include "ports/FileDialogs.h"
#include "ports/PasswordPrompt.h"
#include "ports/Ports.h"
#include "ports/Progress.h"
#include "ports/VersionsDialog.h"
#include "ports/Worker.h"
#include "base/FileSystem.h"
#include "base/WorkerThread.h"
#include "text/ByteEscape.h"
#include "text/Lines.h"
#include "window/WindowCore.h"

namespace kelp::test {

// Answers prompts and confirmations from a script, records every box shown.
class FakeDialogs : public Dialogs {
 public:
  std::deque<std::optional<std::string>> promptAnswers;
  // An unscripted confirmation counts as No, so a test must queue true for the confirmed action to
  // go ahead.
  std::deque<bool> confirmAnswers;
  struct PromptCall { std::string title, label, text; };
  std::vector<PromptCall> prompts;
  std::vector<std::string> infos, confirms, errors;

  std::optional<std::string> Prompt(const std::string& title, const std::string& label,
                                    const std::string& text) override {
    prompts.push_back({title, label, text});
    if (promptAnswers.empty()) return std::nullopt;
    auto a = promptAnswers.front();
    promptAnswers.pop_front();
    return a;
  }
  void Info(const std::string& m) override { infos.push_back(m); }
  bool Confirm(const std::string& m) override {
    confirms.push_back(m);
    if (confirmAnswers.empty()) return false;
    bool a = confirmAnswers.front();
    confirmAnswers.pop_front();
    return a;
  }
  void Error(const std::string& m) override { errors.push_back(m); }
  // Answered from chooseAnswers (the button's text), the safe button when
  // they run dry.
  std::deque<std::string> chooseAnswers;
  struct ChooseCall { std::string message; std::vector<std::string> buttons; int safe; };
  std::vector<ChooseCall> choices;
  int Choose(const std::string& m, const std::vector<std::string>& buttons, int safe) override {
    choices.push_back({m, buttons, safe});
    if (chooseAnswers.empty()) return safe;
    const std::string a = chooseAnswers.front();
    chooseAnswers.pop_front();
    for (size_t i = 0; i < buttons.size(); ++i)
      if (buttons[i] == a) return static_cast<int>(i);
    ADD_FAILURE() << "no button " << a;
    return safe;
  }
};

// Raises the change event on every text change, as the real editor does.
// With wrap on, every display line holds at most wrapColumn bytes. Change the
// text through SetText, Type or InsertLineBefore so the line index follows.
class FakeEditor : public EditorView {
 public:
  std::function<void()> onChange;
  std::string text;
  bool readOnly = false;
  int focusCount = 0;
  bool wrap = false;
  // Must be above zero, as the wrapping loops step by it and ShowDisplayLine divides by it. Set it
  // before SetWordWrap: a change to this field alone does not rebuild the cached line index.
  size_t wrapColumn = 10;
  int visibleLines = 20;
  size_t caret = 0;  // byte offset of the selection start
  size_t selectionLength = 0;  // bytes selected from the caret on
  int topLine = 0;

  std::string Text() const override { return text; }
  void SetText(const std::string& t) override {
    // The caret, selection and undo entries are reset before Changed, so a listener that looks at
    // the editor from the event finds the new text in a consistent state.
    text = t;
    caret = 0;
    selectionEnd = 0;
    undoStack.clear();
    selectionLength = 0;
    topLine = 0;
    Changed();
  }
  void SetReadOnly(bool r) override { readOnly = r; }
  void SetFocus() override { ++focusCount; }
  // The user types: appends and raises the change event.
  void Type(const std::string& s) {
    // Goes to the end of the text wherever the caret is, and pushes no undo entry.
    text += s;
    Changed();
  }

  int DisplayLineCount() const override { return static_cast<int>(Lines().size()); }
  std::string DisplayLine(int i, int maxChars) const override {
    auto [start, len] = Lines().at(static_cast<size_t>(i));
    // A character is at most four bytes.
    if (maxChars >= 0) len = std::min(len, static_cast<size_t>(maxChars) * 4);
    return text.substr(start, len);
  }
  int CaretLine() const override {
    const auto& lines = Lines();
    if (lines.empty() || (caret >= text.size() && EndsWithBreak())) return static_cast<int>(lines.size());
    auto it = std::upper_bound(lines.begin(), lines.end(), caret,
                               [](size_t pos, const std::pair<size_t, size_t>& l) { return pos < l.first; });
    return static_cast<int>(it - lines.begin()) - 1;
  }
  void InsertLineBefore(int i, const std::string& line) override {
    const auto& lines = Lines();
    std::string add = line + "\r\n";
    size_t pos;
    if (i < static_cast<int>(lines.size())) {
      pos = lines[static_cast<size_t>(i)].first;
      if (pos > 0 && text[pos - 1] != '\n' && text[pos - 1] != '\r') add = "\r\n" + add;
    } else {
      pos = text.size();
      if (!text.empty() && !EndsWithBreak()) add = "\r\n" + line;
    }
    text.insert(pos, add);
    if (caret >= pos) caret += add.size();
    Changed();
  }
  void SetCaretToLine(int i) override {
    const auto& lines = Lines();
    caret = i < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(i)].first : text.size();
    selectionLength = 0;
  }
  void SetTopLine(int i) override { topLine = i; }
  int TopLine() const override { return topLine; }
  int VisibleLineCount() const override { return visibleLines; }
  void SetWordWrap(bool w) override {
    wrap = w;
    ++revision_;
  }
  std::vector<int> WrapStartsBefore(int textLine, int before) const override {
    ++wrapStartsCalls;
    std::vector<int> out;
    if (!wrap) return out;
    const auto lines = TextLines(text);
    if (textLine < 0 || textLine >= static_cast<int>(lines.size())) return out;
    const size_t len = lines[static_cast<size_t>(textLine)].size();
    for (size_t p = wrapColumn; p < len && p < static_cast<size_t>(before); p += wrapColumn)
      out.push_back(static_cast<int>(p));
    return out;
  }
  int ShowDisplayLine(int textLine, int lineInText) override {
    const auto lines = TextLines(text);
    int global = 0;
    for (int b = 0; b < textLine && b < static_cast<int>(lines.size()); ++b) {
      const size_t len = lines[static_cast<size_t>(b)].size();
      global += (!wrap || len == 0) ? 1 : static_cast<int>((len + wrapColumn - 1) / wrapColumn);
    }
    global += lineInText;
    SetCaretToLine(global);
    topLine = std::min(global, std::max(0, DisplayLineCount() - VisibleLineCount()));
    return global;
  }
  mutable int wrapStartsCalls = 0;
  size_t selectionEnd = 0;  // with caret: [caret, selectionEnd) is selected when larger
  std::vector<std::string> undoStack;
  std::string SelectedText() const override {
    return selectionEnd > caret ? text.substr(caret, selectionEnd - caret) : std::string();
  }
  void ReplaceSelection(const std::string& t) override {
    undoStack.push_back(text);
    const size_t end = std::max(caret, selectionEnd);
    text.replace(caret, end - caret, t);
    caret += t.size();
    selectionEnd = caret;
    Changed();
  }
  FontSpec font{"Sans", 10, 0x80000008, false, false};
  std::uint32_t background = 0x80000005;
  FontSpec Font() const override { return font; }
  void SetFont(const FontSpec& f) override { font = f; }
  void SetBackground(std::uint32_t c) override { background = c; }
  void AppendLine(const std::string& line) override {
    undoStack.push_back(text);
    if (!text.empty() && !EndsWithBreak()) text += "\r\n";
    text += line;
    Changed();
  }
  void ReplaceAll(const std::string& t) override {
    undoStack.push_back(text);
    text = t;
    caret = selectionEnd = text.size();
    selectionLength = 0;
    Changed();
  }
  void Undo() override {
    if (undoStack.empty()) return;
    // One level, as the platform's text field: a second Undo redoes.
    std::string before = undoStack.back();
    undoStack.back() = text;
    text = std::move(before);
    Changed();
  }

  // Characters count as the editor shows them (DisplayCharLength).
  TextPlace CaretPlace() const override {
    int line = 0;
    for (const auto& [start, end] : TextLineSpans()) {
      if (caret <= end) return {line, Chars(text.substr(start, std::max(caret, start) - start))};
      ++line;
    }
    // Reached for empty text or a caret behind a trailing break, where the line number equals the
    // count of text lines.
    return {line, 0};
  }
  void SelectInTextLine(int textLine, int fromChar, int toChar) override {
    const auto spans = TextLineSpans();
    // A line that does not exist leaves caret and selection untouched.
    if (textLine < 0 || textLine >= static_cast<int>(spans.size())) return;
    const auto [start, end] = spans[static_cast<size_t>(textLine)];
    const std::string_view line = std::string_view(text).substr(start, end - start);
    // A toChar before fromChar is raised to it, which gives an empty selection. Character counts
    // are turned into bytes because the caret is a byte offset.
    const size_t from = BytesOfChars(line, fromChar), to = BytesOfChars(line, std::max(fromChar, toChar));
    caret = start + from;
    selectionLength = to - from;
  }
  // Reads the selection that SelectInTextLine made, by selectionLength; SelectedText goes by
  // selectionEnd instead.
  std::string Selected() const { return text.substr(caret, selectionLength); }

 private:
  static int Chars(std::string_view s) {
    int k = 0;
    for (size_t i = 0; i < s.size(); i += DisplayCharLength(s, i)) ++k;
    return k;
  }
  // Counting stops once the end of the line is reached, so too large a character number selects up
  // to there.
  static size_t BytesOfChars(std::string_view s, int chars) {
    size_t i = 0;
    for (int k = 0; k < chars && i < s.size(); ++k) i += DisplayCharLength(s, i);
    return i;
  }
  // Start and end (before the break) of every text line.
  std::vector<std::pair<size_t, size_t>> TextLineSpans() const {
    std::vector<std::pair<size_t, size_t>> out;
    const size_t n = text.size();
    size_t start = 0;
    while (start < n) {
      size_t end = start;
      while (end < n && text[end] != '\r' && text[end] != '\n') ++end;
      out.emplace_back(start, end);
      // CRLF is one break, and a lone CR or LF is one too. "a\n\nb" gives the spans 0-1, 2-2 and
      // 3-4, while a trailing break adds no empty line.
      start = end + ((end + 1 < n && text[end] == '\r' && text[end + 1] == '\n') ? 2 : 1);
    }
    return out;
  }

  bool EndsWithBreak() const { return !text.empty() && (text.back() == '\n' || text.back() == '\r'); }
  void Changed() {
    // Raised before the event, so a listener that asks for display lines gets them for the new
    // text.
    ++revision_;
    if (onChange) onChange();
  }
  // Start and length of every display line, built once per text.
  const std::vector<std::pair<size_t, size_t>>& Lines() const {
    // The size check also catches a direct assignment to text that changes its length; one of
    // equal length would go on using the old lines, hence the rule to go through the methods.
    if (indexRevision_ == revision_ && indexSize_ == text.size()) return index_;
    index_.clear();
    const size_t n = text.size();
    auto add = [&](size_t start, size_t end) {
      // An empty line needs its own entry, as the wrapping loop below would add none for it.
      if (!wrap || end == start) {
        index_.emplace_back(start, end - start);
        return;
      }
      // With a wrapColumn of 10, a line of 25 bytes from offset 0 becomes (0, 10), (10, 10) and
      // (20, 5).
      for (size_t p = start; p < end; p += wrapColumn) index_.emplace_back(p, std::min(wrapColumn, end - p));
    };
    size_t start = 0;
    for (size_t i = 0; i < n; ++i) {
      const char c = text[i];
      if (c != '\r' && c != '\n') continue;
      add(start, i);
      if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
    // Adds a last line that has no break. Text ending in a break has start == n here and gets
    // nothing more.
    if (start < n) add(start, n);
    indexRevision_ = revision_;
    indexSize_ = n;
    return index_;
  }
  long revision_ = 0;
  // Starts different from revision_, so the first call builds the index.
  mutable long indexRevision_ = -1;
  mutable size_t indexSize_ = 0;
  mutable std::vector<std::pair<size_t, size_t>> index_;
};

// Records what the core asks of a strip; a text is charWidth pixels a byte.
class FakeTabStrip : public TabStripView {
 public:
  std::vector<std::string> tabs;
  // Stays -1 until a tab is selected. SelectTab just stores the index and tells the core nothing;
  // tests report a click through the core's OnTabClicked.
  int selected = -1;
  int width = 0;  // tab width
  bool multiRow = true;
  bool visible = false;
  int height = 0;
  // Goes up even when the height is the same, so a test can see needless calls.
  int setHeightCalls = 0;
  int stripWidth = 555;
  int tabHeight = 18;
  int charWidth = 8;
  void SetTabs(const std::vector<std::string>& c) override { tabs = c; }
  void SelectTab(int i) override { selected = i; }
  int SelectedTab() const override { return selected; }
  void SetTabWidth(int px) override { width = px; }
  void SetMultiRow(bool m) override { multiRow = m; }
  void SetVisible(bool v) override { visible = v; }
  bool IsVisible() const override { return visible; }
  int Height() const override { return height; }
  void SetHeight(int px) override {
    height = px;
    ++setHeightCalls;
  }
  int Width() const override { return stripWidth; }
  int TabHeight() const override { return tabHeight; }
  // Measures bytes, not characters: "A    #" has 6 bytes and is 48 pixels wide.
  int TextWidth(const std::string& t) const override { return charWidth * static_cast<int>(t.size()); }
};

class FakeCategoryBox : public CategoryBoxView {
 public:
  std::vector<std::string> items;
  // SetItems leaves this alone, so it shows what the core last chose by itself.
  int selected = -1;
  void SetItems(const std::vector<std::string>& i) override { items = i; }
  void Select(int i) override { selected = i; }
};

class FakeCommandView : public CommandView {
 public:
  // Holds the last value told for an entry. An entry the core has not mentioned is absent, and
  // reading it with [] adds it as false.
  std::map<std::string, bool> enabled, checked, visible;
  std::map<std::string, std::string> captions;
  void SetEnabled(const std::string& e, bool v) override { enabled[e] = v; }
  void SetChecked(const std::string& e, bool v) override { checked[e] = v; }
  void SetCaption(const std::string& e, const std::string& c) override { captions[e] = c; }
  void SetVisible(const std::string& e, bool v) override { visible[e] = v; }
  std::map<std::string, std::string> hints;
  void SetHint(const std::string& e, const std::string& h) override { hints[e] = h; }
};

class FakeFrame : public FrameView {
 public:
  // The settings' call waiting on the event loop; a test runs it with RunSoon.
  std::function<void()> soon;
  int soonRequests = 0;
  // The other slots' calls, on a clock of the test's: the delay each asked
  // for and when it is due. RunTimer runs one now; Advance moves the clock
  // on, running each call as its time comes.
  struct Timer {
    int ms = 0;
    long due = 0;
    std::function<void()> fn;
  };
  std::map<SoonSlot, Timer> timers;
  long nowMs = 0;
  void CallSoon(SoonSlot slot, int ms, std::function<void()> fn) override {
    if (slot != SoonSlot::Settings) {
      timers[slot] = {ms, nowMs + ms, std::move(fn)};
      return;
    }
    soon = std::move(fn);
    ++soonRequests;
  }
  bool RunSoon() {
    if (!soon) return false;
    auto fn = std::move(soon);
    soon = nullptr;
    fn();
    return true;
  }
  bool RunTimer(SoonSlot slot) {
    auto it = timers.find(slot);
    if (it == timers.end()) return false;
    auto fn = std::move(it->second.fn);
    timers.erase(it);
    fn();
    return true;
  }
  // As an event loop would, the calls posted meanwhile run first.
  void Advance(long ms) {
    const long until = nowMs + ms;
    for (;;) {
      RunPosted();
      auto next = timers.end();
      for (auto it = timers.begin(); it != timers.end(); ++it)
        if (it->second.due <= until && (next == timers.end() || it->second.due < next->second.due)) next = it;
      if (next == timers.end()) break;
      nowMs = next->second.due;
      RunTimer(next->first);
    }
    nowMs = until;
    RunPosted();
  }
  // Calls posted from any thread, run by the test on its own with RunPosted
  // (WaitForPosted waits, at most a minute, until one has come).
  std::mutex postedMutex;
  std::condition_variable postedCame;
  std::deque<std::function<void()>> posted;
  void CallOnWindowThread(std::function<void()> fn) override {
    {
      std::lock_guard lock(postedMutex);
      posted.push_back(std::move(fn));
    }
    postedCame.notify_all();
  }
  int RunPosted() {
    int n = 0;
    for (;;) {
      std::function<void()> fn;
      {
        std::lock_guard lock(postedMutex);
        if (posted.empty()) return n;
        fn = std::move(posted.front());
        posted.pop_front();
      }
      fn();
      ++n;
    }
  }
  bool WaitForPosted() {
    std::unique_lock lock(postedMutex);
    return postedCame.wait_for(lock, std::chrono::minutes(1), [this] { return !posted.empty(); });
  }
  std::vector<std::string> notices;  // each one shown, in order ("" took it away)
  void ShowNotice(const std::string& text) override { notices.push_back(text); }
  std::string caption;
  struct Popup { std::string menu; int x, y; };
  std::vector<Popup> popups;
  std::vector<int> helpTopics;
  int aboutCount = 0;
  bool quit = false;
  void SetCaption(const std::string& c) override { caption = c; }
  void ShowPopup(MenuId m, int x, int y) override { popups.push_back({std::string(MenuName(m)), x, y}); }
  void ShowHelp(int topic) override { helpTopics.push_back(topic); }
  void ShowAbout() override { ++aboutCount; }
  void Quit() override { quit = true; }
  bool shift = false;
  bool ShiftHeld() const override { return shift; }
  bool onTop = false, barLeft = true, handBars = false, handUpper = false, handLower = false;
  void SetStayOnTop(bool t) override { onTop = t; }
  void SetVerticalBarLeft(bool l) override { barLeft = l; }
  void SetHandCursors(bool b, bool u, bool l) override {
    handBars = b;
    handUpper = u;
    handLower = l;
  }
  bool texture = false;
  void SetBarTexture(bool on) override { texture = on; }
  bool trayActive = false;
  int restores = 0;
  void SetTrayActive(bool a) override { trayActive = a; }
  void RestoreWindow() override { ++restores; }
  WindowPlace place;
  WindowPlace Place() const override { return place; }
  void SetPlace(const WindowPlace& p) override { place = p; }
  std::vector<std::string> toolkitLanguages;  // each one set, in order
  void SetToolkitLanguage(const std::string& code) override { toolkitLanguages.push_back(code); }
  std::optional<WelcomeTexts> welcome;  // while the first start's bar is shown
  int welcomesShown = 0;
  void ShowWelcome(const WelcomeTexts& t) override {
    welcome = t;
    ++welcomesShown;
  }
  void HideWelcome() override { welcome.reset(); }
};

class FakeClipboard : public Clipboard {
 public:
  std::string text;
  // Counts writes through SetText but not a test's own assignment to text, which tells an
  // untouched clipboard from one rewritten with equal text.
  int sets = 0;
  std::string Text() const override { return text; }
  void SetText(const std::string& t) override {
    text = t;
    ++sets;
  }
};

// Answers the file dialogs from scripts (nullopt: Cancel) and records
// where they started and what they proposed.
class FakeFileDialogs : public FileDialogs {
 public:
  std::deque<std::optional<std::string>> opens;
  std::deque<std::optional<SaveChoice>> saves;
  struct Call { std::string folder, name; };
  std::vector<Call> openCalls, saveCalls;
  std::deque<std::optional<std::string>> folders;  // answers of ChooseFolder
  std::optional<std::string> ChooseFolder(const std::string& folder) override {
    // Folder choices share openCalls with OpenFile; the name "folder" marks them, as OpenFile
    // records an empty name.
    openCalls.push_back({folder, "folder"});
    if (folders.empty()) return std::nullopt;
    auto a = folders.front();
    folders.pop_front();
    return a;
  }
  std::optional<std::string> OpenFile(const std::string& folder, const std::vector<FileFilter>&) override {
    openCalls.push_back({folder, {}});
    if (opens.empty()) return std::nullopt;
    auto a = opens.front();
    opens.pop_front();
    return a;
  }
  std::optional<SaveChoice> SaveFile(const std::string& folder, const std::string& name,
                                     const std::vector<FileFilter>&) override {
    saveCalls.push_back({folder, name});
    if (saves.empty()) return std::nullopt;
    auto a = saves.front();
    saves.pop_front();
    return a;
  }
};

class FakePasswordPrompt : public PasswordPrompt {
 public:
  std::deque<std::optional<std::string>> answers;
  std::vector<FakeDialogs::PromptCall> calls;
  std::optional<std::string> AskPassword(const std::string& title, const std::string& label,
                                         const std::string& text) override {
    calls.push_back({title, label, text});
    if (answers.empty()) return std::nullopt;
    auto a = answers.front();
    answers.pop_front();
    return a;
  }
};

// A picture surface of a fixed size: "loads" a file whose name holds
// "WxH" (for example "photo-1000x200.jpg") when it exists, and records
// what it is asked to draw.
class FakeImageSurface : public ImageSurface {
 public:
  PixelSize size{400, 300};
  bool shown = false;
  std::uint32_t back = 0;
  int fills = 0;
  std::vector<PixelPoint> draws;
  std::string failWith;  // a decoder error for every load, when set
  PictureLoad LoadPicture(const std::string& path, PictureKind) override {
    // Checked before failWith, so a missing file is NotFound even while decoder errors are
    // switched on.
    if (!std::filesystem::is_regular_file(path)) return {PictureLoad::Outcome::NotFound, {}, {}};
    if (!failWith.empty()) return {PictureLoad::Outcome::Failed, {}, failWith};
    int w = 10, h = 10;
    const auto name = path.substr(path.rfind('/') + 1);
    const auto x = name.find('x');
    // Reads from behind the last dash before the first x: "photo-1000x200.jpg" gives 1000 by 200.
    // Without a dash, rfind gives npos and adding 1 wraps to the start of the name. A name with no
    // x stays 10 by 10.
    if (x != std::string::npos) std::sscanf(name.c_str() + name.rfind('-', x) + 1, "%dx%d", &w, &h);
    // Set on success alone, so a failed load leaves the path of the earlier picture; Hide clears
    // it.
    loaded = path;
    return {PictureLoad::Outcome::Loaded, {w, h}, {}};
  }
  void Show() override { shown = true; }
  void Hide() override {
    shown = false;
    loaded.clear();
  }
  bool IsShown() const override { return shown; }
  PixelSize Size() const override { return size; }
  void SetBackColor(std::uint32_t c) override { back = c; }
  void FillBackground() override { ++fills; }
  void DrawPicture(PixelPoint at) override { draws.push_back(at); }
  std::string loaded;
};

// The settings store in memory: what was last written is what the next
// read gives.
class FakeSettings : public SettingsBackend {
 public:
  std::vector<std::pair<std::string, std::string>> values;
  int writes = 0, reads = 0;
  bool failWrites = false;
  std::string unreadable;  // the store is there and cannot be read: why
  StoredSettings ReadAll() override {
    ++reads;
    StoredSettings out;
    if (!unreadable.empty()) {
      out.SetUnreadable(unreadable);
      return out;
    }
    for (const auto& [k, v] : values) out.Add(k, {StoredSetting::State::Text, v});
    return out;
  }
  void WriteAll(std::span<const SettingValue> all) override {
    if (failWrites) throw SettingsWriteError("Failed to set data for 'settings'");
    ++writes;
    values.clear();
    for (const auto& v : all) values.emplace_back(std::string(v.name), v.text);
  }
  std::string Value(const std::string& key) const {
    for (const auto& [k, v] : values)
      if (k == key) return v;
    return "<missing>";
  }
};

class FakeShell : public Shell {
 public:
  std::vector<std::string> opened;
  void OpenUrl(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> windows;  // notebook folders of windows started
  bool windowStarts = true;
  bool OpenNotebookWindow(const std::string& folder) override {
    // A refused start is not recorded, so windows lists those that did open.
    if (windowStarts) windows.push_back(folder);
    return windowStarts;
  }
};

// Answers with `answer` (the row to restore, or nullopt for Cancel) after
// asking for every row's preview, as a user looking through them would.
class FakeVersionsDialog : public VersionsDialog {
 public:
  std::optional<int> answer;
  int shown = 0;
  std::vector<VersionRow> rows;
  std::vector<std::string> previews;
  std::optional<int> ChooseVersion(const VersionsDialogTexts&, const std::vector<VersionRow>& r,
                                   const std::function<std::string(int)>& preview) override {
    ++shown;
    rows = r;
    previews.clear();
    for (int i = 0; i < static_cast<int>(r.size()); ++i) previews.push_back(preview(i));
    return answer;
  }
};

class FakeFindDialog : public FindDialog {
 public:
  int shows = 0;
  std::vector<FoundRow> rows;
  int stopAfter = -1;  // KeepGoing calls before the user stops; -1 never
  int keepGoingCalls = 0;
  std::optional<std::pair<int, bool>> finished;
  void Show() override { ++shows; }
  void Clear() override { rows.clear(); }
  void Add(const FoundRow& row) override { rows.push_back(row); }
  // With stopAfter at 2 the first two calls give true and the third gives false. The count starts
  // at 0, so -1 does not match.
  bool KeepGoing() override { return keepGoingCalls++ != stopAfter; }
  void Finished(int found, bool stopped) override { finished = {found, stopped}; }
};

class FakeFontDialog : public FontDialog {
 public:
  // Not used up by a call: the dialog gives the same answer until the test changes it, and nullopt
  // is Cancel.
  std::optional<FontSpec> answer;
  std::optional<FontSpec> ChooseFont(const FontSpec&) override { return answer; }
};

class FakeColourDialog : public ColourDialog {
 public:
  std::optional<std::uint32_t> answer;
  std::optional<std::uint32_t> ChooseColour(std::uint32_t, CustomColours& custom) override {
    // Written even when the answer is Cancel, so edits to the custom colours can be checked apart
    // from the choice.
    custom[0] = 0x123456;  // the user edited a custom colour
    return answer;
  }
};

// Records what is watched and the notices; a test says when the watch saw
// a change (Fire).
class FakeFolderWatch : public FolderWatch {
 public:
  std::string folder;
  std::vector<std::string> files;
  std::vector<std::string> notices;
  std::function<void()> handler;
  void Watch(const std::string& f, const std::vector<std::string>& w) override {
    folder = f;
    files = w;
  }
  void SetHandler(std::function<void()> h) override { handler = std::move(h); }
  void ShowNotice(const std::string& t) override { notices.push_back(t); }
  void Fire() {
    if (handler) handler();
  }
};

// Answers the copies list from a script (nullopt: closed) and records what
// it was shown.
class FakeCopiesView : public CopiesView {
 public:
  std::vector<std::vector<std::string>> lists;
  std::deque<std::optional<int>> answers;
  struct Shown { std::string title, text; };
  std::vector<Shown> shown;
  std::optional<int> Choose(const std::string&, const std::vector<std::string>& rows) override {
    lists.push_back(rows);
    if (answers.empty()) return std::nullopt;
    auto a = answers.front();
    answers.pop_front();
    return a;
  }
  void ShowBeside(const std::string& title, const std::string& text) override { shown.push_back({title, text}); }
};

// The real file layer with switches that make chosen calls fail, so fault
// paths can be tested while running as root.
class FaultyFileSystem : public PosixFileSystem {
 public:
  int failWriteAt = -1;   // 0-based index of the Write call that fails
  int failReadAt = -1;
  std::string failReadsOf;  // every read of this path fails while set
  int failRenameAt = -1;
  int failRemoveAt = -1;
  int failCopyAt = -1;
  int writes = 0, reads = 0, renames = 0, removes = 0, copies = 0;
  // The process ends, as in a crash, just before its crashAt-th change to
  // the disk (write, rename, remove or copy).
  int crashAt = -1;
  int changes = 0;
  std::vector<std::string> written;  // paths, in order
  // Folders the process may not write in, as for a user without the
  // permission (the tests may run as root, whom the mode does not stop).
  std::vector<std::string> unwritableDirs;

  bool CanWriteIn(const std::string& dir) override {
    for (const auto& d : unwritableDirs)
      if (WithTrailingSlash(d) == WithTrailingSlash(dir)) return false;
    return PosixFileSystem::CanWriteIn(dir);
  }

  using PosixFileSystem::Read;
  std::string Read(const std::string& p, uint64_t limit) override {
    if (reads++ == failReadAt || (!failReadsOf.empty() && p == failReadsOf)) throw FileError(FileError::Kind::Open, p);
    return PosixFileSystem::Read(p, limit);
  }
  std::optional<std::string_view> ReadInto(const std::string& p, std::string& buffer, uint64_t limit) override {
    if (!Exists(p)) return std::nullopt;
    if (reads++ == failReadAt || (!failReadsOf.empty() && p == failReadsOf)) throw FileError(FileError::Kind::Open, p);
    return PosixFileSystem::ReadInto(p, buffer, limit);
  }
  std::string ReadOwn(const std::string& p, uint64_t limit) override {
    if (reads++ == failReadAt || (!failReadsOf.empty() && p == failReadsOf)) throw FileError(FileError::Kind::Open, p);
    return PosixFileSystem::ReadOwn(p, limit);
  }
  void Write(const std::string& p, std::string_view b) override {
    CrashPoint();
    if (writes++ == failWriteAt) throw FileError(FileError::Kind::Create, p);
    written.push_back(p);
    PosixFileSystem::Write(p, b);
  }
  SaveOutcome WriteUnlessChanged(const std::string& p, std::string_view b, const std::optional<FileStamp>& expected,
                                 const std::function<std::string(int)>& otherName) override {
    CrashPoint();
    if (writes++ == failWriteAt) throw FileError(FileError::Kind::Create, p);
    written.push_back(p);
    return PosixFileSystem::WriteUnlessChanged(p, b, expected, otherName);
  }
  void WriteOwn(const std::string& p, std::string_view b) override {
    CrashPoint();
    if (writes++ == failWriteAt) throw FileError(FileError::Kind::Create, p);
    written.push_back(p);
    PosixFileSystem::WriteOwn(p, b);
  }
  void Rename(const std::string& f, const std::string& t) override {
    CrashPoint();
    if (renames++ == failRenameAt) throw FileError(FileError::Kind::Create, t);
    PosixFileSystem::Rename(f, t);
  }
  void Remove(const std::string& p) override {
    CrashPoint();
    if (removes++ == failRemoveAt) throw FileError(FileError::Kind::Create, p);
    PosixFileSystem::Remove(p);
  }
  void Copy(const std::string& f, const std::string& t) override {
    CrashPoint();
    if (copies++ == failCopyAt) throw FileError(FileError::Kind::Create, t);
    PosixFileSystem::Copy(f, t);
  }

 private:
  void CrashPoint() {
    // _exit runs no destructors, so the TempDir is not removed and the folder stays as the crash
    // left it. The whole process ends with status 0, so a test needs a child process for this.
    if (changes++ == crashAt) ::_exit(0);
  }
};

// Records a long task's feedback; the user stops it at the Step call of
// index stopAtStep (0-based; -1: never).
class FakeProgress : public Progress {
 public:
  int begins = 0, ends = 0, steps = 0;
  int total = -1;
  int stopAtStep = -1;
  std::string title, label;
  void Begin(const std::string& t, const std::string& l, int n) override {
    ++begins;
    title = t;
    label = l;
    total = n;
    // Starts again with each task, so stopAtStep counts from the latest Begin.
    steps = 0;
  }
  bool Step() override { return steps++ != stopAtStep; }
  void End() override { ++ends; }
};

// Runs each job at once on the caller's thread; with `hold`, keeps them
// until Wait or RunHeld; with a thread set, hands them to it.
class FakeWorker : public Worker {
 public:
  bool hold = false;
  std::deque<std::function<void()>> held;
  std::unique_ptr<WorkerThread> thread;
  int jobs = 0, waits = 0;
  void Run(std::function<void()> job) override {
    ++jobs;
    if (thread) thread->Run(std::move(job));
    else if (hold) held.push_back(std::move(job));
    else job();
  }
  void Wait() override {
    ++waits;
    if (thread) thread->Wait();
    RunHeld();
  }
  void RunHeld() {
    while (!held.empty()) {
      auto job = std::move(held.front());
      held.pop_front();
      job();
    }
  }
};

// A fresh folder per test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kelpmark-test-XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(file(name), std::ios::binary) << bytes;
  }
  std::optional<std::string> Read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(file(name)); }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(path_)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  std::string path_;
};

// Every port the core asks for, faked, over a fresh temp folder. A new port
// gets its fake here and its place in ports().
struct FakePorts {
  TempDir dir;
  FaultyFileSystem fs;
  FakeDialogs dialogs;
  FakeEditor editor;
  FakeTabStrip tabs, subtabs;
  FakeCategoryBox categories;
  FakeCommandView commandView;
  FakeFrame frame;
  FakeGrid grid;
  FakeChooser chooser;
  FakeListEditor listEditor;
  FakeTrash trash;
  FakeClipboard clipboard;
  FakeClock clock;
  FakeRegional regional;
  FakeFileDialogs fileDialogs;
  FakePasswordPrompt passwords;
  FakeImageSurface images;
  FakeColourDialog colours;
  FakeSettings settings;
  FakeFontDialog fonts;
  FakeProgress progress;
  FakePrinter printer;
  FakePrintDialogs printDialogs;
  FakeShell shell;
  FakeFindDialog findDialog;
  FakeVersionsDialog versionsDialog;
  FakeFolderWatch folderWatch;
  FakeCopiesView copies;
  FakeWorker worker;

  Ports ports() {
    return Ports{fs,   trash,   dialogs,    editor,    tabs,      subtabs, categories,  commandView, frame,
                 grid, chooser, listEditor, clipboard, clock,     regional, fileDialogs, passwords,   images,
                 colours, settings, fonts, progress, printer, printDialogs, shell, findDialog, versionsDialog,
                 folderWatch, copies, worker};
  }
};

// The command an entry runs, by the entry's name.
inline CommandId Id(std::string_view entry) { return EntryNamed(entry).id; }

// The real composition root over the fakes.
struct Harness : FakePorts {
  // Belongs to the derived struct, so the core is destroyed before the fakes it works with.
  std::unique_ptr<WindowCore> core;

  Harness() {
    core = std::make_unique<WindowCore>(ports());
    editor.onChange = [this] { core->OnNoteEdited(); };
  }
  void Start() { core->Start(dir.path()); }
  Session& session() { return core->session(); }
  const WindowState& state() { return core->session().State(); }
  Commands& commands() { return core->commands(); }
  bool Run(const std::string& entry) { return core->commands().Run(entry); }
  bool Checked(const std::string& entry) { return commands().IsChecked(Id(entry)); }
  bool Enabled(const std::string& entry) { return commands().IsEntryEnabled(entry); }
};

}  // namespace kelp::test
