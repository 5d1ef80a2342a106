#pragma once
// Pictures in a note: a subtab whose reference line names a picture file
// shows it over the note, centred on the background colour, or pannable by
// dragging when it is larger than the note area.
#include "base/TextSurface.h"
#include "settings/SettingsOwner.h"

#include <vector>
#include <cstdint>
#include <string>

#include "ports/ColourDialog.h"
#include "ports/ImageSurface.h"
#include "views/PictureGeometry.h"

namespace kelp {

class Dialogs;
class EditorView;

class Commands;
class FrameView;
class Session;
class ShownTable;
enum class MouseButton;

class ImageNotes : public SettingsOwner {
  // While a picture covers the note, the text beneath cannot be edited:
  // cuts, pastes and stamps do nothing, what the user had selected there is
  // still what is copied, and lines added to the note go to the view beneath.
  class CoveredSurface : public TextSurface {
   public:
    void Cover(TextSurface& beneath) { beneath_ = &beneath; }
    std::string SelectedText() const override { return beneath_ ? beneath_->SelectedText() : std::string(); }
    bool TakesEdits() const override { return false; }
    void RemoveSelection() override {}
    void Insert(const std::string&) override {}
    void AppendLines(const std::vector<std::string>& lines) override {
      if (beneath_) beneath_->AppendLines(lines);
    }
    void NoteTextReplaced() override {
      if (beneath_) beneath_->NoteTextReplaced();
    }

   private:
    TextSurface* beneath_ = nullptr;
  };

 public:
  // Its settings (SettingsOwner).
  void LoadSettings(const SettingsLoad& load) override;
  void SaveSettings(SettingsRecord& record) const override;
  ImageNotes(Session& session, Dialogs& boxes, EditorView& editor, Commands& commands, ImageSurface& surface, ColourDialog& colours, ShownTable& table,
             FrameView& frame);

  // k: the clicked subtab; separatorLine: its separator line as the jump
  // found it (0 for the first subtab, -1 when the strip is out of date).
  void ShowSubtabPicture(int k, int separatorLine);
  void ShowPicture(const std::string& path);
  void Hide();
  bool IsShown() const { return surface_.IsShown(); }

  void OnPressed(MouseButton button, int x, int y);
  void OnMoved(int x, int y);
  void OnReleased(MouseButton button);
  void OnResize();
  void OnPopup(int x, int y);
  void ChooseBackground();

  std::uint32_t BackColour() const { return back_; }
  void SetBackColour(std::uint32_t colour);
  CustomColours& Custom();

 private:
  void CenterPicture();
  void PaintPicture();

  Session& session_;
  Dialogs& boxes_;
  EditorView& editor_;
  ImageSurface& surface_;
  ColourDialog& colours_;
  ShownTable& table_;
  FrameView& frame_;
  PicturePan pan_;
  PixelSize picture_{};
  std::uint32_t back_ = 0;  // black
  CoveredSurface covered_;
  bool covering_ = false;
};

}  // namespace kelp
