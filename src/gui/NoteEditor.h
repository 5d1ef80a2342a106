#pragma once
#include <QPlainTextEdit>
#include <QTextBlock>
#include <optional>

#include "AsciiAdvances.h"
#include "ports/Ports.h"

namespace kelp::gui {

// memo1: the note's bytes shown as UTF-8, CR LF in the core, LF in the widget.
// Display lines are the widget's own: one per block without wrapping, the
// lines of each block's layout with it.
class NoteEditor : public QPlainTextEdit, public EditorView {
  Q_OBJECT
 public:
  explicit NoteEditor(QWidget* parent = nullptr);

  std::string Text() const override;
  std::function<std::string()> TextSnapshot() const override;
  void SetText(const std::string& text) override;
  void SetReadOnly(bool readOnly) override;
  // While held the editor takes no typing, whatever the core asks; on release
  // the core's last wish applies. For the start, before the first note is in.
  void HoldInput(bool hold);
  void SetFocus() override;

  int DisplayLineCount() const override;
  std::string DisplayLine(int i, int maxChars) const override;
  int CaretLine() const override;
  void InsertLineBefore(int i, const std::string& line) override;
  void SetCaretToLine(int i) override;
  void SetTopLine(int i) override;
  int TopLine() const override;
  int VisibleLineCount() const override;
  void SetWordWrap(bool wrap) override;
  std::vector<int> WrapStartsBefore(int textLine, int before) const override;
  int ShowDisplayLine(int textLine, int lineInText) override;
  std::string SelectedText() const override;
  void ReplaceSelection(const std::string& text) override;
  void ReplaceAll(const std::string& text) override;
  void Undo() override { undo(); }
  void AppendLine(const std::string& line) override;
  FontSpec Font() const override;
  void SetFont(const FontSpec& font) override;
  void SetBackground(std::uint32_t colour) override;
  TextPlace CaretPlace() const override;
  void SelectInTextLine(int textLine, int fromChar, int toChar) override;

 signals:
  // After any press has been handled: a double click has selected the run
  // of non-blank characters under the pointer, a right click has kept the
  // selection, a Shift-click has extended it.
  void pressed();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void ApplyReadOnly();
  bool Wrapping() const { return lineWrapMode() != QPlainTextEdit::NoWrap; }
  // The layout is lazy: blocks not yet laid out count as one line. Lays out
  // every block, once per text and width, so line numbers are those the
  // user sees.
  void EnsureLaidOut() const;
  // Before the widget is first shown, tells it its size so that lines wrap
  // at the width they will have.
  void PrepareWrapping() const;
  // True when the text cannot wrap before character `before` in a view
  // `room` pixels wide (checked without laying it out).
  bool SurelyUnwrappedBefore(const QString& text, int before, int room) const;
  // True for a block not laid out yet whose text fits on one display line
  // `room` pixels wide, so its line count of one is already right.
  bool SurelyOneLine(const QTextBlock& block, int room) const;
  int WrapRoom() const;
  // Makes the line counts of blocks 0 .. lastBlock true; false when they were.
  bool CountLinesUpTo(int lastBlock) const;
  // Document position of the start of display line i (0 <= i < line count
  // of the widget, which may hold one more line than DisplayLineCount).
  int LineStart(int i) const;
  // The block holding display line i and the line's index in its layout.
  QTextBlock BlockOfLine(int i, int& lineInBlock) const;
  // Block `number`, walked to from the one asked for last when it is near.
  QTextBlock BlockNumbered(int number) const;

  // The size the widget was told before it was first shown.
  QSize presizedFor_;
  bool readOnlyWanted_ = false;
  bool inputHeld_ = false;
  std::uint32_t textColour_ = 0x80000008;
  std::uint32_t background_ = 0x80000005;
  AsciiAdvances advances_;  // in the editor's font
  // Blocks 0 .. countedBlocks_ - 1 hold their true display line counts, as
  // laid out for countsKey_ (or as one-liners that need no layout).
  struct CountsKey {
    int room;
    qreal tab;
    qreal ratio;
    QFont font;
    bool operator==(const CountsKey&) const = default;
  };
  mutable std::optional<CountsKey> countsKey_;
  mutable int countedBlocks_ = 0;
  // Text of the last block a whole wrapped line was read from.
  mutable int cachedBlock_ = -1;
  mutable QString cachedBlockText_;
  // The block BlockNumbered found last; forgotten at each edit.
  mutable QTextBlock lookedUp_;
  mutable int lookedUpNumber_ = -1;
};

}  // namespace kelp::gui
