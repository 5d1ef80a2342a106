#include "NoteEditor.h"

#include <QTextDocument>

#include "Bytes.h"

namespace kelp::gui {

NoteEditor::NoteEditor(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName("memo1");
  setLineWrapMode(QPlainTextEdit::NoWrap);
}

std::string NoteEditor::Text() const {
  // Raw text keeps non-breaking spaces that toPlainText() would turn into blanks.
  QString raw = document()->toRawText();
  raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  std::string bytes = ToBytes(raw);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 32);
  for (char c : bytes) {
    if (c == '\n') out += "\r\n";
    else out += c;
  }
  return out;
}

void NoteEditor::SetText(const std::string& text) {
  std::string lf;
  lf.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    lf += text[i];
  }
  setPlainText(FromBytes(lf));
}

void NoteEditor::SetReadOnly(bool readOnly) {
  setReadOnly(readOnly);
  // Read-only still lets the keyboard move the caret and select.
  if (readOnly) setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void NoteEditor::SetFocus() { setFocus(Qt::OtherFocusReason); }

}  // namespace kelp::gui
