#include "NoteEditor.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPlainTextDocumentLayout>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <limits>

#include "Bytes.h"
#include "QtLook.h"

namespace kelp::gui {

namespace {
// Blocks longer than this are not copied whole to read a line's start.
constexpr int kLongBlock = 4096;
}  // namespace

NoteEditor::NoteEditor(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName("memo1");
  SetWordWrap(false);
  advances_.SetFont(font());
  connect(document(), &QTextDocument::contentsChange, this, [this](int from, int, int) {
    cachedBlock_ = -1;
    lookedUp_ = QTextBlock();
    // Blocks from the edited one on are counted again.
    countedBlocks_ = std::min(countedBlocks_, document()->findBlock(from).blockNumber());
  });
  // The widget drops the layouts, and their counts, when it lays out anew.
  connect(document()->documentLayout(), &QAbstractTextDocumentLayout::update, this, [this] { countedBlocks_ = 0; });
}

namespace {

// Raw text keeps non-breaking spaces that toPlainText() would turn into
// blanks; its blocks are separated by U+2029. The separators become CR LF
// before escaped bytes are restored, which may spell a U+2029 themselves.
std::string RawTextToBytes(const QString& raw) {
  std::string note;
  {
    const QByteArray utf8 = raw.toUtf8();
    note = ParagraphsToCrLf(View(utf8));
  }
  if (HoldsEscapedBytes(note)) DisplayUtf8ToBytesInPlace(note);
  return note;
}

}  // namespace

std::string NoteEditor::Text() const { return RawTextToBytes(document()->toRawText()); }

std::function<std::string()> NoteEditor::TextSnapshot() const {
  // A QString may be read on another thread; its copy is all this thread
  // makes.
  return [raw = document()->toRawText()] { return RawTextToBytes(raw); };
}

void NoteEditor::SetText(const std::string& text) {
  // Each copy is let go once the next is made, before the widget takes its own.
  QString shown;
  if (!NeedsDisplayEscape(text)) {
    shown = FromUtf8(CrLfToLf(text));
  } else {
    const std::string escaped = BytesToDisplayUtf8(CrLfToLf(text));
    shown = FromUtf8(escaped);
  }
  setPlainText(shown);
}

void NoteEditor::SetReadOnly(bool readOnly) {
  readOnlyWanted_ = readOnly;
  ApplyReadOnly();
}

void NoteEditor::HoldInput(bool hold) {
  inputHeld_ = hold;
  ApplyReadOnly();
}

void NoteEditor::ApplyReadOnly() {
  const bool readOnly = readOnlyWanted_ || inputHeld_;
  setReadOnly(readOnly);
  // Read-only still lets the keyboard move the caret and select.
  if (readOnly) setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void NoteEditor::SetFocus() { setFocus(Qt::OtherFocusReason); }

// ---------------------------------------------------------------- display lines

void NoteEditor::PrepareWrapping() const {
  if (!isVisible() && testAttribute(Qt::WA_PendingResizeEvent) && size() != presizedFor_) {
    // Not shown yet: the widget has its size but has not been told, and its
    // layout does not wrap yet. Tell it now, once per size, and have it lay
    // out again at its viewport's width.
    auto* self = const_cast<NoteEditor*>(this);
    self->presizedFor_ = size();
    QResizeEvent resize(size(), QSize());
    QCoreApplication::sendEvent(self, &resize);
    self->setLineWrapMode(QPlainTextEdit::NoWrap);
    self->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  }
}

bool NoteEditor::CountLinesUpTo(int lastBlock) const {
  auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document()->documentLayout());
  if (!layout) return false;
  PrepareWrapping();
  // The widget lays all blocks out anew, and resets their counts, when any
  // of these change; edits are followed by contentsChange.
  const CountsKey key{WrapRoom(), tabStopDistance(), devicePixelRatioF(), font()};
  if (!countsKey_ || !(*countsKey_ == key)) {
    countsKey_ = key;
    countedBlocks_ = 0;
  }
  if (countedBlocks_ > lastBlock) return false;
  int number = countedBlocks_;
  for (QTextBlock b = document()->findBlockByNumber(number); b.isValid() && number <= lastBlock; b = b.next(), ++number)
    if (!SurelyOneLine(b, key.room)) layout->ensureBlockLayout(b);
  countedBlocks_ = lastBlock + 1;
  return true;
}

void NoteEditor::EnsureLaidOut() const {
  if (!Wrapping()) return;  // one line per block, laid out or not
  if (!CountLinesUpTo(document()->blockCount() - 1)) return;
  // The line counts grew behind the scroll bars' back.
  auto* layout = document()->documentLayout();
  emit layout->documentSizeChanged(layout->documentSize());
}

QTextBlock NoteEditor::BlockOfLine(int i, int& lineInBlock) const {
  if (!Wrapping()) {
    lineInBlock = 0;
    return document()->findBlockByNumber(i);
  }
  EnsureLaidOut();
  const QTextBlock block = document()->findBlockByLineNumber(i);
  lineInBlock = block.isValid() ? i - block.firstLineNumber() : 0;
  return block;
}

int NoteEditor::LineStart(int i) const {
  int k = 0;
  const QTextBlock block = BlockOfLine(i, k);
  if (!block.isValid()) return document()->characterCount() - 1;
  if (k == 0 || !block.layout() || k >= block.layout()->lineCount()) return block.position();
  return block.position() + block.layout()->lineAt(k).textStart();
}

int NoteEditor::DisplayLineCount() const {
  const QTextDocument* doc = document();
  int lines = doc->blockCount();
  if (Wrapping()) {
    EnsureLaidOut();
    lines = doc->lineCount();
  }
  // The empty block after a final break (or of an empty text) is no line.
  if (doc->lastBlock().length() <= 1) --lines;
  return std::max(0, lines);
}

std::string NoteEditor::DisplayLine(int i, int maxChars) const {
  int k = 0;
  const QTextBlock block = BlockOfLine(i, k);
  if (!block.isValid()) return {};
  int start = 0, length = block.length() - 1;
  if (Wrapping() && block.layout() && k < block.layout()->lineCount()) {
    const QTextLine line = block.layout()->lineAt(k);
    start = line.textStart();
    length = line.textLength();
  }
  // A character is at most two UTF-16 units.
  if (maxChars >= 0) length = std::min(length, 2 * maxChars);
  QString text;
  if (maxChars >= 0 && block.length() > kLongBlock) {
    // A prefix of a very long block: read just those characters rather
    // than the whole block (characterAt is a lookup per character).
    text.reserve(length);
    const int from = block.position() + start;
    for (int p = 0; p < length; ++p) text += document()->characterAt(from + p);
  } else if (Wrapping()) {
    // Wrapped lines of one long block are read one after another.
    if (cachedBlock_ != block.blockNumber()) {
      cachedBlockText_ = block.text();
      cachedBlock_ = block.blockNumber();
    }
    text = cachedBlockText_.mid(start, length);
  } else {
    text = block.text().mid(start, length);
  }
  // A prefix may end inside a surrogate pair.
  if (maxChars >= 0 && !text.isEmpty() && text.back().isHighSurrogate()) text.chop(1);
  return ToBytes(text);
}

int NoteEditor::CaretLine() const {
  const int pos = textCursor().selectionStart();
  const QTextBlock block = document()->findBlock(pos);
  if (!Wrapping()) return block.blockNumber();
  EnsureLaidOut();
  const QTextLine line = block.layout()->lineForTextPosition(pos - block.position());
  return block.firstLineNumber() + (line.isValid() ? line.lineNumber() : 0);
}

void NoteEditor::InsertLineBefore(int i, const std::string& line) {
  QTextCursor c(document());
  const QString text = FromBytes(line);
  if (i < DisplayLineCount()) {
    const int pos = LineStart(i);
    c.setPosition(pos);
    const bool insideBlock = pos != document()->findBlock(pos).position();
    c.insertText((insideBlock ? QStringLiteral("\n") : QString()) + text + QLatin1Char('\n'));
    return;
  }
  c.movePosition(QTextCursor::End);
  const bool afterBreak = document()->lastBlock().length() <= 1;
  c.insertText(afterBreak ? text + QLatin1Char('\n') : QLatin1Char('\n') + text);
}

void NoteEditor::SetCaretToLine(int i) {
  QTextCursor c = textCursor();
  c.setPosition(i < DisplayLineCount() ? LineStart(i) : document()->characterCount() - 1);
  setTextCursor(c);
}

void NoteEditor::SetTopLine(int i) {
  // Scroll bar values count display lines; their range must know them all.
  EnsureLaidOut();
  verticalScrollBar()->setValue(i);
}

int NoteEditor::TopLine() const { return verticalScrollBar()->value(); }

int NoteEditor::VisibleLineCount() const {
  // As the widget sizes its scroll range: the top margin and one pixel off.
  const int room = viewport()->height() - static_cast<int>(document()->documentMargin()) - 1;
  return std::max(1, room / std::max(1, fontMetrics().lineSpacing()));
}

int NoteEditor::WrapRoom() const {
  // The width lines wrap at, less a few pixels' margin for rounding.
  return viewport()->width() - 2 * static_cast<int>(document()->documentMargin()) - cursorWidth() - 4;
}

bool NoteEditor::SurelyUnwrappedBefore(const QString& text, int before, int room) const {
  // Plain text up to the end of the word holding character before - 1 that
  // is narrower than the view cannot break before that word's end.
  qsizetype end = text.size();
  if (before < text.size()) {
    end = text.indexOf(QLatin1Char(' '), std::max(0, before));
    if (end < 0) end = text.size();
  }
  if (end == 0) return true;
  const int width = advances_.Width(QStringView(text).left(end));
  return width >= 0 && width <= room;
}

bool NoteEditor::SurelyOneLine(const QTextBlock& block, int room) const {
  // Laid out already: its line count is known. Not yet: the document counts
  // it as one line (unless a layout it has lost counted more), which is
  // right when its plain text is narrower than the view.
  if (block.layout() && block.layout()->lineCount() > 0) return false;
  if (block.lineCount() != 1) return false;
  return SurelyUnwrappedBefore(block.text(), std::numeric_limits<int>::max(), room);
}

QTextBlock NoteEditor::BlockNumbered(int number) const {
  // The subtab scan asks for blocks in ascending order, a few apart; each
  // findBlockByNumber searches the whole document again.
  constexpr int kWalk = 64;
  if (lookedUp_.isValid() && number >= lookedUpNumber_ && number - lookedUpNumber_ <= kWalk) {
    QTextBlock b = lookedUp_;
    for (int k = lookedUpNumber_; k < number && b.isValid(); ++k) b = b.next();
    if (b.isValid()) {
      lookedUp_ = b;
      lookedUpNumber_ = number;
      return b;
    }
  }
  lookedUp_ = document()->findBlockByNumber(number);
  lookedUpNumber_ = number;
  return lookedUp_;
}

std::vector<int> NoteEditor::WrapStartsBefore(int textLine, int before) const {
  std::vector<int> out;
  if (!Wrapping()) return out;
  const QTextBlock block = BlockNumbered(textLine);
  auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document()->documentLayout());
  if (!block.isValid() || !layout) return out;
  PrepareWrapping();
  // Separator lines and the lines after them are mostly short: most of a
  // note's candidates need no layout at all.
  if (SurelyOneLine(block, WrapRoom()) ||
      ((!block.layout() || block.layout()->lineCount() == 0) && SurelyUnwrappedBefore(block.text(), before, WrapRoom())))
    return out;
  layout->ensureBlockLayout(block);
  const QTextLayout* lines = block.layout();
  if (!lines || lines->lineCount() <= 1) return out;
  // Layout positions count UTF-16 units; the core counts characters.
  const QString text = block.text();
  int chars = 0, unit = 0;
  for (int i = 1; i < lines->lineCount(); ++i) {
    const int start = lines->lineAt(i).textStart();
    for (; unit < start && unit < text.size(); ++unit)
      if (!text.at(unit).isLowSurrogate()) ++chars;
    if (chars >= before) break;
    out.push_back(chars);
  }
  return out;
}

int NoteEditor::ShowDisplayLine(int textLine, int lineInText) {
  QTextBlock block = document()->findBlockByNumber(textLine);
  if (!block.isValid()) block = document()->lastBlock();
  int line = block.blockNumber();
  int pos = block.position();
  if (Wrapping()) {
    // Only the lines above the target: the scroll bar counts display lines,
    // and those below it need no layout to put it at the top.
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document()->documentLayout());
    CountLinesUpTo(block.blockNumber() - 1);
    if (layout) {
      layout->ensureBlockLayout(block);
      emit layout->documentSizeChanged(layout->documentSize());
    }
    line = block.firstLineNumber();
    if (block.layout() && lineInText > 0 && lineInText < block.layout()->lineCount()) {
      line += lineInText;
      pos += block.layout()->lineAt(lineInText).textStart();
    }
  }
  QTextCursor c = textCursor();
  c.setPosition(pos);
  setTextCursor(c);
  verticalScrollBar()->setValue(line);
  return line;
}

std::string NoteEditor::SelectedText() const {
  QString text = textCursor().selectedText();
  // A selection spanning lines holds U+2029 where the lines break.
  text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  return ToBytes(text);
}

void NoteEditor::ReplaceSelection(const std::string& text) {
  QString shown = FromBytes(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // Through the cursor, so it works while the editor is read-only to the user.
  QTextCursor c = textCursor();
  c.insertText(shown);
  setTextCursor(c);
}

void NoteEditor::ReplaceAll(const std::string& text) {
  QString shown = FromBytes(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // One cursor edit over the whole document: one step of the editor's undo.
  QTextCursor c(document());
  c.select(QTextCursor::Document);
  c.insertText(shown);
  c.movePosition(QTextCursor::Start);
  setTextCursor(c);
}

void NoteEditor::AppendLine(const std::string& line) {
  QTextCursor c(document());
  c.movePosition(QTextCursor::End);
  const bool afterBreak = document()->lastBlock().length() <= 1 && document()->characterCount() > 1;
  const bool empty = document()->characterCount() <= 1;
  c.insertText((empty || afterBreak ? QString() : QStringLiteral("\n")) + FromBytes(line));
}

FontSpec NoteEditor::Font() const { return FromQFont(font(), textColour_); }

void NoteEditor::SetFont(const FontSpec& f) {
  setFont(ToQFont(f));
  textColour_ = f.colour;
  ApplyColours(*this, textColour_, background_);
}

void NoteEditor::SetBackground(std::uint32_t colour) {
  background_ = colour;
  ApplyColours(*this, textColour_, background_);
}

namespace {

// Characters (code points, as the core counts them) of `text` before UTF-16
// unit `unit`, and the unit at which character `chars` starts.
int CharsBeforeUnit(const QString& text, int unit) {
  int chars = 0;
  for (int i = 0; i < unit && i < text.size(); ++i)
    if (!text.at(i).isLowSurrogate()) ++chars;
  return chars;
}

int UnitOfChar(const QString& text, int chars) {
  int unit = 0;
  for (; unit < text.size() && chars > 0; ++unit) {
    if (text.at(unit).isHighSurrogate() && unit + 1 < text.size() && text.at(unit + 1).isLowSurrogate()) ++unit;
    --chars;
  }
  return std::min<int>(unit, text.size());
}

}  // namespace

EditorView::TextPlace NoteEditor::CaretPlace() const {
  const int pos = textCursor().selectionStart();
  const QTextBlock block = document()->findBlock(pos);
  if (!block.isValid()) return {std::max(0, document()->blockCount() - 1), 0};
  return {block.blockNumber(), CharsBeforeUnit(block.text(), pos - block.position())};
}

void NoteEditor::SelectInTextLine(int textLine, int fromChar, int toChar) {
  const QTextBlock block = document()->findBlockByNumber(textLine);
  // The empty block after a final break is no line of the text.
  if (!block.isValid() || (block == document()->lastBlock() && block.length() <= 1)) return;
  const QString text = block.text();
  const int from = UnitOfChar(text, std::max(0, fromChar));
  const int to = UnitOfChar(text, std::max(fromChar, toChar));
  QTextCursor c(document());
  c.setPosition(block.position() + from);
  c.setPosition(block.position() + to, QTextCursor::KeepAnchor);
  setTextCursor(c);
}

void NoteEditor::SetWordWrap(bool wrap) {
  setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void NoteEditor::changeEvent(QEvent* event) {
  QPlainTextEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange) advances_.SetFont(font());
}

void NoteEditor::mouseDoubleClickEvent(QMouseEvent* event) {
  QPlainTextEdit::mouseDoubleClickEvent(event);
  if (event->button() != Qt::LeftButton) {
    emit pressed();
    return;
  }
  // Qt's word stops at "@", "." and "/"; an address is the whole run
  // between blanks, as the user sees it.
  QTextCursor cursor = cursorForPosition(event->position().toPoint());
  const QTextBlock block = cursor.block();
  const QString line = block.text();
  int from = cursor.positionInBlock(), to = from;
  while (from > 0 && !line.at(from - 1).isSpace()) --from;
  while (to < line.size() && !line.at(to).isSpace()) ++to;
  if (to > from) {
    cursor.setPosition(block.position() + from);
    cursor.setPosition(block.position() + to, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
  }
  emit pressed();
}

void NoteEditor::mousePressEvent(QMouseEvent* event) {
  QPlainTextEdit::mousePressEvent(event);
  // A plain click leaves nothing selected, but Qt keeps a selection clicked
  // into until the release (it may start a drag): such a click must not
  // open the selection again.
  if (event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ShiftModifier)) return;
  emit pressed();
}

}  // namespace kelp::gui
