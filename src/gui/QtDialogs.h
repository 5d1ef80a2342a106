/*
 * Implements the core's dialog interfaces with Qt's modal dialogs. Each class holds only a parent
 * pointer it does not own, so the parent must outlive it. A call builds its dialog afresh, blocks
 * until the user closes it and converts the answer back to the core's types. Where a method
 * returns an optional, nullopt means the user cancelled.
 */
#pragma once
#include "ports/ColourDialog.h"
#include "ports/FileDialogs.h"
#include "ports/FontDialog.h"
#include "ports/PasswordPrompt.h"
#include "ports/Ports.h"

class QWidget;

namespace kelp::gui {

// The modal boxes of the main window.
class QtDialogs : public Dialogs {
 public:
  explicit QtDialogs(QWidget* parent) : parent_(parent) {}
  // The answer is cut to 255 characters and passed through SingleLine; an empty answer that was
  // accepted is still a value, not nullopt.
  std::optional<std::string> Prompt(const std::string& title, const std::string& label,
                                    const std::string& text) override;
  void Info(const std::string& message) override;
  // True only for Yes; Cancel is the default button, so a stray Return declines.
  bool Confirm(const std::string& message) override;
  void Error(const std::string& message) override;
  // Returns an index into buttons. The one at safe is both the default and the Escape button, and
  // safe is also returned if no listed button was clicked.
  int Choose(const std::string& message, const std::vector<std::string>& buttons, int safe) override;

 private:
  QWidget* parent_;
};

// The desktop's file dialogs (its own where it has one, Qt's otherwise).
class QtFileDialogs : public FileDialogs {
 public:
  explicit QtFileDialogs(QWidget* parent) : parent_(parent) {}
  std::optional<std::string> OpenFile(const std::string& folder, const std::vector<FileFilter>& filters) override;
  // The choice carries the index of the selected filter, or 0 if it is not found among filters.
  std::optional<SaveChoice> SaveFile(const std::string& folder, const std::string& name,
                                     const std::vector<FileFilter>& filters) override;
  std::optional<std::string> ChooseFolder(const std::string& folder) override;

 private:
  QWidget* parent_;
};

// Qt's colour chooser, offering the program's 16 custom colours.
class QtColourDialog : public ColourDialog {
 public:
  explicit QtColourDialog(QWidget* parent) : parent_(parent) {}
  // custom is read before the dialog opens and written back afterwards, even when the result is
  // nullopt.
  std::optional<std::uint32_t> ChooseColour(std::uint32_t colour, CustomColours& custom) override;

 private:
  QWidget* parent_;
};

// Qt's font chooser.
class QtFontDialog : public FontDialog {
 public:
  explicit QtFontDialog(QWidget* parent) : parent_(parent) {}
  // Returns the given font unchanged if the dialog is accepted as it opened; the colour is carried
  // over.
  std::optional<FontSpec> ChooseFont(const FontSpec& font) override;

 private:
  QWidget* parent_;
};

// A prompt whose typing is hidden.
class QtPasswordPrompt : public PasswordPrompt {
 public:
  explicit QtPasswordPrompt(QWidget* parent) : parent_(parent) {}
  std::optional<std::string> AskPassword(const std::string& title, const std::string& label,
                                         const std::string& text) override;

 private:
  QWidget* parent_;
};

}  // namespace kelp::gui
