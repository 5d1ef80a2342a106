// Image subtabs: which line names the picture, showing it centred or
// pannable, hiding it, its background colour, and what stays out of the
// note while it is shown.
#include <gtest/gtest.h>

#include "Fakes.h"

using namespace kelp;
using namespace kelp::test;

namespace {

struct ImageHarness : Harness {
  TempDir pictures;
  std::string small, wide;
  explicit ImageHarness(bool table = false) {
    pictures.Write("small-100x50.bmp", "x");
    pictures.Write("wide-1000x200.jpg", "x");
    small = pictures.file("small-100x50.bmp");
    wide = pictures.file("wide-1000x200.jpg");
    const std::string note = "top\r\n__________\r\nsmall\r\n#IMAGE=" + small + "\r\n__________\r\nwide\r\n#IMAGE=" + wide +
                             "\r\n__________\r\nnothing\r\njust text\r\n";
    dir.Write("tab0.tbs", table ? "pics#\r\nother\r\n" : "pics\r\nother\r\n");
    dir.Write("0-0.txt", note);
    Start();
  }
  void Click(int tab) {
    subtabs.selected = tab;
    core->OnSubtabStripPressed(MouseButton::Left);
  }
};

}  // namespace

TEST(ImageNotes, TheLineTwoBelowTheSeparatorNamesThePicture) {
  for (bool table : {false, true}) {
    SCOPED_TRACE(table ? "table view" : "text view");
    ImageHarness h(table);
    ASSERT_EQ(h.subtabs.tabs.size(), 4u);
    h.Click(1);
    EXPECT_TRUE(h.images.shown);
    EXPECT_EQ(h.images.loaded, h.small);
    // 100 x 50 on 400 x 300: centred, the background filled around it.
    ASSERT_FALSE(h.images.draws.empty());
    EXPECT_EQ(h.images.draws.back().x, 150);
    EXPECT_EQ(h.images.draws.back().y, 125);
    EXPECT_EQ(h.images.fills, 1);
    h.Click(3);  // a subtab without a reference hides it
    EXPECT_FALSE(h.images.shown);
    h.Click(2);
    EXPECT_EQ(h.images.loaded, h.wide);
    h.core->OnTabClicked(1);  // another note: hidden
    EXPECT_FALSE(h.images.shown);
  }
}

TEST(ImageNotes, AWidePictureDragsWithinItsRangeWithoutFilling) {
  ImageHarness h;
  h.Click(2);
  ASSERT_TRUE(h.images.shown);
  EXPECT_EQ(h.images.draws.back().x, 0);
  EXPECT_EQ(h.images.draws.back().y, 50);
  EXPECT_EQ(h.images.fills, 1);  // the vertical gap
  h.core->OnPicturePressed(MouseButton::Left, 200, 100);
  h.core->OnPictureMoved(202, 101);  // inside the dead zone: nothing drawn
  const size_t draws = h.images.draws.size();
  h.core->OnPictureMoved(200 - 800, 100);
  ASSERT_EQ(h.images.draws.size(), draws + 1);
  EXPECT_EQ(h.images.draws.back().x, -600);
  EXPECT_EQ(h.images.draws.back().y, 50);
  EXPECT_EQ(h.images.fills, 1) << "a drag step draws without filling";
  h.core->OnPictureReleased(MouseButton::Left);
  // A new background colour centres the picture again.
  h.colours.answer = 0x00FF00;
  h.Run("BackgroundColor2");
  EXPECT_EQ(h.images.back, 0x00FF00u);
  EXPECT_EQ(h.images.draws.back().x, 0);
  EXPECT_EQ(h.core->images().Custom()[0], 0x123456u);
}

TEST(ImageNotes, AFailedDecodeIsToldAndKeepsWhatWasShown) {
  ImageHarness h;
  h.Click(1);
  h.images.failWith = "Not a JPEG file: starts with 0x78 0x00";
  h.Click(2);
  EXPECT_EQ(h.dialogs.errors, std::vector<std::string>{"Not a JPEG file: starts with 0x78 0x00"});
  EXPECT_TRUE(h.images.shown);
  EXPECT_EQ(h.images.loaded, h.small);
}

TEST(ImageNotes, StampsStayOutWhileAPictureIsShown) {
  ImageHarness h;
  h.Click(1);
  const std::string before = h.editor.text;
  h.session().ForgetEdits();
  h.Run("DateStamp1");
  EXPECT_EQ(h.editor.text, before);
  EXPECT_FALSE(h.state().NoteModified);
}

// The picture covers the note: cut and paste leave the text beneath as it
// is, in the text view and in the table.
TEST(ImageNotes, CutAndPasteLeaveTheCoveredNoteAlone) {
  for (bool table : {false, true}) {
    SCOPED_TRACE(table ? "table view" : "text view");
    ImageHarness h(table);
    h.Click(1);
    ASSERT_TRUE(h.images.shown);
    const std::string text = h.session().NoteText();
    const auto cells = h.core->table().Cells();
    h.session().ForgetEdits();
    h.clipboard.text = "pasted";
    ASSERT_TRUE(h.Run("Paste1"));
    ASSERT_TRUE(h.Run("cut1"));
    EXPECT_EQ(h.session().NoteText(), text);
    EXPECT_EQ(h.core->table().Cells().Cell(0, 1), cells.Cell(0, 1));
    // Hidden again, the view beneath takes edits as before.
    h.Click(3);
    ASSERT_FALSE(h.images.shown);
    EXPECT_TRUE(h.session().Surface().TakesEdits());
    EXPECT_EQ(h.session().EditorIsSurface(), !table);
  }
}

TEST(ImageNotes, AnImportedPictureIsShownAtOnce) {
  ImageHarness h;
  h.core->OnFilesDropped({h.small});
  EXPECT_TRUE(h.images.shown);
  EXPECT_EQ(h.images.loaded, h.small);
  EXPECT_EQ(h.subtabs.tabs.back(), "small-");
}

// Keys typed while the picture covers the note reach the view beneath, which
// still has the keyboard: the editor is read-only meanwhile and the grid
// keeps its cells. Lock Text still holds once the picture goes.
TEST(ImageNotes, TypingUnderAPictureLeavesTheNoteAlone) {
  for (bool table : {false, true}) {
    SCOPED_TRACE(table ? "table view" : "text view");
    ImageHarness h(table);
    EXPECT_FALSE(h.editor.readOnly);
    h.Click(1);
    ASSERT_TRUE(h.images.shown);
    EXPECT_TRUE(h.editor.readOnly);
    if (table) {
      const std::string cell(h.core->table().Cells().Cell(0, 1));
      h.session().ForgetEdits();
      h.core->OnCellEdited(0, 1, "ZZp0");
      EXPECT_EQ(h.core->table().Cells().Cell(0, 1), cell);
      EXPECT_FALSE(h.state().NoteModified);
    }
    h.Click(3);
    EXPECT_FALSE(h.editor.readOnly);
    ASSERT_TRUE(h.Run("LockText1"));
    h.Click(1);
    h.Click(3);
    EXPECT_TRUE(h.editor.readOnly) << "locked before the picture, locked after";
  }
}
