#pragma once
#include <QPlainTextEdit>

#include "ports/Ports.h"

namespace kelp::gui {

// memo1: the note's bytes shown as UTF-8, CR LF in the core, LF in the widget.
class NoteEditor : public QPlainTextEdit, public EditorView {
  Q_OBJECT
 public:
  explicit NoteEditor(QWidget* parent = nullptr);

  std::string Text() const override;
  void SetText(const std::string& text) override;
  void SetReadOnly(bool readOnly) override;
  void SetFocus() override;
};

}  // namespace kelp::gui
