#pragma once
// The view operations the core asks of the window. Each is a narrow
// interface; the Qt layer implements them, tests use fakes that record.
#include <cstdint>
#include <functional>
#include <optional>

#include "ports/FontDialog.h"
#include <limits>
#include <string>
#include <vector>

namespace kelp {

// A bar or popup of the command table (base/CommandTable.h).
enum class MenuId;

enum class MouseButton { Left, Right, Middle };

// Modal boxes. A carriage return inside a message breaks the line.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // OK with the text (at most 255 characters, one line: no CR, LF or NUL),
  // or nullopt on Cancel.
  virtual std::optional<std::string> Prompt(const std::string& title, const std::string& label,
                                            const std::string& text) = 0;
  virtual void Info(const std::string& message) = 0;
  // Yes -> true, Cancel -> false.
  virtual bool Confirm(const std::string& message) = 0;
  virtual void Error(const std::string& message) = 0;
  // A question answered by one of `buttons`: the index of the one pressed.
  // `safe` is the default, and the answer when the box is closed.
  virtual int Choose(const std::string& message, const std::vector<std::string>& buttons, int safe) = 0;
};

// The note editor (memo1). Text is bytes with CR LF line breaks.
class EditorView {
 public:
  virtual ~EditorView() = default;
  virtual std::string Text() const = 0;
  // The text as it stands now, to be made into bytes later on any thread:
  // the window's thread only copies what the editor holds.
  virtual std::function<std::string()> TextSnapshot() const {
    return [text = Text()] { return text; };
  }
  // Replacing the text raises the change event like a user edit does.
  virtual void SetText(const std::string& text) = 0;
  virtual void SetReadOnly(bool readOnly) = 0;
  virtual void SetFocus() = 0;

  // Display lines: the lines as the editor numbers them. With wrapping off
  // they are the text's own lines; with it on, the lines of the editor's
  // layout, so a long text line counts as several. As for the text's lines,
  // a final line break starts no line and an empty text has none.
  virtual int DisplayLineCount() const = 0;
  // Display line i (0-based) as bytes, without a line break. maxChars < 0
  // gives the whole line; otherwise the result may stop once it holds the
  // line's first maxChars characters.
  virtual std::string DisplayLine(int i, int maxChars) const = 0;
  // The display line holding the caret (the start of the selection, if any);
  // the line count when the caret stands after a final line break.
  virtual int CaretLine() const = 0;
  // Inserts a line (bytes, no break) before display line i, as a text line
  // of its own: a display line that starts inside a wrapped text line is
  // split off first. i equal to the count appends it as the last line.
  // Raises the change event.
  virtual void InsertLineBefore(int i, const std::string& line) = 0;
  // The caret to the start of display line i, nothing selected.
  virtual void SetCaretToLine(int i) = 0;
  // Scrolls so that display line i is the first one shown.
  virtual void SetTopLine(int i) = 0;
  // The first display line shown.
  virtual int TopLine() const = 0;
  // How many whole lines the view shows at once.
  virtual int VisibleLineCount() const = 0;
  // On: long lines wrap, vertical scroll bar only. Off: both scroll bars.
  virtual void SetWordWrap(bool wrap) = 0;

  // The text's own lines (0-based) and the display lines they break into,
  // asked for one text line at a time so that a long note is laid out only
  // where it is needed:
  // where display lines 2, 3, ... of text line `textLine` start, as
  // character indexes into it (characters as the editor shows them); empty
  // without wrapping or when the line fits. WrapStartsBefore gives only the
  // starts below `before`, so a view can skip laying out a line it can tell
  // does not wrap that early.
  virtual std::vector<int> WrapStartsBefore(int textLine, int before) const = 0;
  std::vector<int> WrapStarts(int textLine) const { return WrapStartsBefore(textLine, std::numeric_limits<int>::max()); }
  // The caret to the start of display line `lineInText` of text line
  // `textLine`, that line scrolled to the top (the end of the text when it
  // is on the last screenful). Returns its number among all display lines.
  virtual int ShowDisplayLine(int textLine, int lineInText) = 0;

  // The selection as bytes (CR LF between lines); empty when none.
  virtual std::string SelectedText() const = 0;
  // Replaces the selection with `text`, or inserts it at the caret, even
  // when the editor is read-only to the user; the caret ends after it.
  // Raises the change event.
  virtual void ReplaceSelection(const std::string& text) = 0;
  // Adds `line` as the last text line, after a line break when the text
  // does not end in one. Raises the change event.
  virtual void AppendLine(const std::string& line) = 0;
  // Replaces the whole text as one edit that Undo takes back, even when the
  // editor is read-only to the user. Raises the change event.
  virtual void ReplaceAll(const std::string& text) = 0;
  // Undoes the editor's last edit (its own undo; a second Undo redoes).
  virtual void Undo() = 0;
  // The text's font (face, size, style, colour), and the background:
  // 0x00BBGGRR, or a system colour (0x80000000 + index) for the desktop's.
  virtual FontSpec Font() const = 0;
  virtual void SetFont(const FontSpec& font) = 0;
  virtual void SetBackground(std::uint32_t colour) = 0;
  // Where the caret stands (the start of the selection, if any) as a text
  // line and a character index into it, found without laying out the text;
  // the text line count and 0 when it stands after a final line break.
  struct TextPlace {
    int line = 0;
    int character = 0;
  };
  virtual TextPlace CaretPlace() const = 0;
  // Selects characters [fromChar, toChar) of text line `textLine`, the caret
  // at the end, both cut to the line's length; a line the text does not
  // have selects nothing.
  virtual void SelectInTextLine(int textLine, int fromChar, int toChar) = 0;
};

// A tab strip: the upper one (TabControl1) or the lower one (TabControl2).
// Selecting from code raises no change event.
class TabStripView {
 public:
  virtual ~TabStripView() = default;
  virtual void SetTabs(const std::vector<std::string>& captions) = 0;
  virtual void SelectTab(int index) = 0;
  virtual int SelectedTab() const = 0;
  // Width of every tab in pixels; 0 sizes each tab to its caption.
  virtual void SetTabWidth(int pixels) = 0;
  virtual void SetMultiRow(bool multiRow) = 0;

  // The strip's own geometry, for strips the core lays out (the lower one).
  virtual void SetVisible(bool visible) = 0;
  virtual bool IsVisible() const = 0;
  virtual int Height() const = 0;
  virtual void SetHeight(int pixels) = 0;
  virtual int Width() const = 0;
  virtual int TabHeight() const = 0;
  // Pixel width of a text (bytes) in the strip's font.
  virtual int TextWidth(const std::string& text) const = 0;
};

// The category box on the tool bar.
class CategoryBoxView {
 public:
  virtual ~CategoryBoxView() = default;
  virtual void SetItems(const std::vector<std::string>& items) = 0;
  virtual void Select(int index) = 0;
};

// Menu entries and tool buttons, addressed by their entry names.
class CommandView {
 public:
  virtual ~CommandView() = default;
  virtual void SetEnabled(const std::string& entry, bool enabled) = 0;
  virtual void SetChecked(const std::string& entry, bool checked) = 0;
  virtual void SetCaption(const std::string& entry, const std::string& caption) = 0;
  virtual void SetVisible(const std::string& entry, bool visible) = 0;
  // A tool button's tooltip ("short|long": the short part is shown).
  virtual void SetHint(const std::string& entry, const std::string& hint) = 0;
};

// The main window itself.
struct WindowPlace {
  int left = 20, top = 20, width = 530, height = 350;
  bool minimized = false, maximized = false;
  // False: only the state is known (no place was stored), and the window
  // keeps the place and size it has.
  bool placed = true;
  bool operator==(const WindowPlace&) const = default;
};

struct WelcomeTexts {
  std::string message, sample, help, close;
};

// The timers of FrameView::CallSoon: each waits on its own.
enum class SoonSlot { Settings, TypingPause, TypingDue, Count };

class FrameView {
 public:
  // `fn` runs from the event loop `ms` milliseconds from now; a later call
  // for the same slot replaces one still waiting there (so a burst of
  // requests runs it once), and leaves the other slots alone.
  virtual void CallSoon(SoonSlot slot, int ms, std::function<void()> fn) = 0;
  void CallSoon(int ms, std::function<void()> fn) { CallSoon(SoonSlot::Settings, ms, std::move(fn)); }
  // Called from any thread: `fn` runs on the window's thread, from its
  // event loop.
  virtual void CallOnWindowThread(std::function<void()> fn) = 0;
  // A line at the window's foot that does not stop the user (unlike a
  // box); empty takes it away.
  virtual void ShowNotice(const std::string& text) = 0;
  virtual ~FrameView() = default;
  virtual void SetCaption(const std::string& caption) = 0;
  // Opens a popup menu (by its name in the command table) at a screen position.
  virtual void ShowPopup(MenuId menu, int x, int y) = 0;
  virtual void ShowHelp(int topic) = 0;
  virtual void ShowAbout() = 0;
  // Ends the event loop; the ending sequence has already run.
  virtual void Quit() = 0;
  // A Shift key is held down at this moment.
  virtual bool ShiftHeld() const = 0;
  virtual void SetStayOnTop(bool onTop) = 0;
  // The vertical tool bar at the left edge, or the right.
  virtual void SetVerticalBarLeft(bool left) = 0;
  // The hand pointer over the tool bars, the upper and the lower tab strip.
  virtual void SetHandCursors(bool bars, bool upperTabs, bool lowerTabs) = 0;
  // Both tool bar bands draw the texture picture, repeated, or nothing.
  virtual void SetBarTexture(bool on) = 0;
  // While active, minimising hides the window behind an icon in the
  // notification area (where the desktop has one; else it only minimises).
  virtual void SetTrayActive(bool active) = 0;
  // Back from minimised (or from the tray), in front.
  virtual void RestoreWindow() = 0;
  // The window's place as the settings keep it: outer left and top, size,
  // and whether it is minimised or maximised.
  virtual WindowPlace Place() const = 0;
  virtual void SetPlace(const WindowPlace& place) = 0;
  // The toolkit's own texts (standard buttons and dialogs) in the language
  // of that locale code ("de"); empty for English.
  virtual void SetToolkitLanguage(const std::string& code) { (void)code; }
  // The first start's bar above the note: a line, its two buttons and the
  // close button's tooltip, in the language's words. Not modal; the window
  // answers through WindowCore::welcome().
  virtual void ShowWelcome(const WelcomeTexts& texts) = 0;
  virtual void HideWelcome() = 0;
};

}  // namespace kelp
