/*
 * Shows the picture named by a clicked or imported reference over the note, and pans it by mouse.
 * Session signals lead to ShowPicture, which loads the file, puts covered_ in place of the
 * session's text surface and paints, or to Hide, which undoes that. Placement and drag state live
 * in pan_, so CenterPicture has to run before PaintPicture draws at its origin.
 */
#include "views/ImageNotes.h"

#include "base/Commands.h"
#include "base/Session.h"
#include "ports/Ports.h"
#include "text/Lines.h"
#include "views/ShownTable.h"

namespace kelp {

void ImageNotes::LoadSettings(const SettingsLoad& load) {
  if (load.Takes(SettingId::ImageBackColor))
    SetBackColour(static_cast<std::uint32_t>(load.record.Colour(SettingId::ImageBackColor)));
}

void ImageNotes::SaveSettings(SettingsRecord& record) const {
  record.SetColour(SettingId::ImageBackColor, static_cast<int32_t>(BackColour()));
}

ImageNotes::ImageNotes(Session& session, Dialogs& boxes, EditorView& editor, Commands& commands, ImageSurface& surface, ColourDialog& colours,
                       ShownTable& table, FrameView& frame)
    : session_(session), boxes_(boxes), editor_(editor), surface_(surface), colours_(colours), table_(table), frame_(frame) {
  commands.Register(CommandId::ChooseImageBackground, this, &ImageNotes::ChooseBackground);
  surface_.SetBackColor(back_);
  // Another note shown: its pictures wait for a click on their subtab.
  session_.noteShown.Connect(ShowPhase::ChooseView, [this] {
    if (IsShown()) Hide();
  });
  session_.subtabChosen.Connect([this](int k, int line) { ShowSubtabPicture(k, line); });
  session_.pictureImported.Connect([this](const std::string& path) { ShowPicture(path); });
  session_.SetPictureShownQuery([this] { return IsShown(); });
}

void ImageNotes::ShowSubtabPicture(int k, int separatorLine) {
  std::string candidate;
  if (separatorLine >= 0 && table_.IsShown()) {
    // A table: column 1 of the subtab's row, the reference beside its title.
    const int lines = static_cast<int>(TextLines(session_.NoteText()).size());
    // The row check keeps Cell from being asked for a row the grid lacks; a failed check leaves
    // the candidate empty, which ends in Hide.
    if (separatorLine + 2 < lines && k < table_.Cells().Rows()) candidate = table_.Cells().Cell(1, k);
  } else if (separatorLine >= 0) {
    const EditorView& editor = editor_;
    if (separatorLine + 2 < editor.DisplayLineCount()) candidate = editor.DisplayLine(separatorLine + 2, -1);
  }
  if (auto path = ImageReferencePath(candidate)) ShowPicture(*path);
  else Hide();
}

void ImageNotes::ShowPicture(const std::string& path) {
  const PictureKind kind = PictureKindOf(path);
  if (kind == PictureKind::None) {
    Hide();
    return;
  }
  const PictureLoad load = surface_.LoadPicture(path, kind);
  switch (load.outcome) {
    case PictureLoad::Outcome::Loaded:
      // Set only on success, so after a failed load later centring still uses the previous
      // picture's size.
      picture_ = load.size;
      surface_.Show();
      // A second picture shown over the first must not cover again: if covered_ became its own
      // surface beneath, SelectedText would call itself without end.
      if (!covering_) {
        covered_.Cover(session_.Surface());
        session_.InstallSurface(&covered_);
        session_.SetTextCovered(true);
        covering_ = true;
      }
      CenterPicture();
      PaintPicture();
      break;
    case PictureLoad::Outcome::NotFound:
      Hide();
      break;
    case PictureLoad::Outcome::Failed:
      // What was shown stays.
      boxes_.Error(load.error);
      break;
  }
}

void ImageNotes::Hide() {
  surface_.Hide();
  // Hide also runs when no picture is up, so the surface is taken out only if ShowPicture
  // installed it.
  if (covering_) {
    session_.RemoveSurface(&covered_);
    session_.SetTextCovered(false);
  }
  covering_ = false;
}

void ImageNotes::CenterPicture() { pan_.Center(surface_.Size(), picture_); }

void ImageNotes::PaintPicture() {
  if (PictureLeavesGap(pan_.Placement())) surface_.FillBackground();
  surface_.DrawPicture(pan_.Origin());
  pan_.Painted();
}

void ImageNotes::OnPressed(MouseButton button, int x, int y) { pan_.Press(button, x, y); }

// No background fill is needed here: a pannable axis stays fully covered and the other keeps its
// origin, so any gap stays where it was.
void ImageNotes::OnMoved(int x, int y) {
  // A drag step draws the picture at its new place and nothing else.
  if (auto at = pan_.Move(x, y)) surface_.DrawPicture(*at);
}

void ImageNotes::OnReleased(MouseButton) { pan_.Release(); }

void ImageNotes::OnResize() {
  if (!IsShown()) return;
  CenterPicture();
  surface_.DrawPicture(pan_.Origin());
}

void ImageNotes::OnPopup(int x, int y) { frame_.ShowPopup(MenuId::PicturePopup, x, y); }

CustomColours& ImageNotes::Custom() { return session_.ColourList(); }

// Does not repaint; ChooseBackground does that itself when a picture is shown.
void ImageNotes::SetBackColour(std::uint32_t colour) {
  back_ = colour;
  surface_.SetBackColor(colour);
}

void ImageNotes::ChooseBackground() {
  auto chosen = colours_.ChooseColour(back_, session_.ColourList());
  if (!chosen) return;
  SetBackColour(*chosen);
  if (IsShown()) {
    // Centred again: panning is undone.
    CenterPicture();
    PaintPicture();
  }
}

}  // namespace kelp
