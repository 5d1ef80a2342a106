// Image-note geometry: where a picture goes on the surface, what a drag
// does to it, and which line of a note names a subtab's picture.
#include <gtest/gtest.h>

#include "Fakes.h"
#include "text/TableText.h"
#include "views/PictureGeometry.h"
#include "views/Subtabs.h"

using namespace kelp;
using namespace kelp::test;

namespace {

// Shared by the centring and panning cases. A 1000 x 200 picture on it can pan between x = 400 -
// 1000 = -600 and x = 0, and its y is fixed at 150 - 100 = 50.
const PixelSize kSurface{400, 300};

}  // namespace

// On each axis the origin is half the surface minus half the picture, halved separately as
// integers, and 0 where the picture is larger. The order of halving shows with a picture one pixel
// narrower: 200 - 199 gives 1, whereas halving the difference of 1 would give 0.
TEST(CenterPicture, CentresWhatFitsAndPinsWhatIsLarger) {
  struct Case {
    const char* what;
    PixelSize surface, picture;
    // The origin, then whether the picture is wider and whether it is taller than the surface. An
    // exact fit sets neither flag, although its origin is 0,0 like that of a picture larger both
    // ways.
    PicturePlacement placement;
    // True when some surface stays uncovered on at least one axis. In these cases that is just
    // where a coordinate of the origin is above 0, so a picture that is too wide but not tall
    // enough still leaves a gap.
    bool gap;
  };
  const Case cases[] = {
      {"smaller both ways", kSurface, {100, 50}, {{150, 125}, false, false}, true},
      {"wider only", kSurface, {1000, 200}, {{0, 50}, true, false}, true},
      {"taller only", kSurface, {300, 301}, {{50, 0}, false, true}, true},
      {"larger both ways", kSurface, {1000, 1000}, {{0, 0}, true, true}, false},
      {"exact fit", kSurface, {400, 300}, {{0, 0}, false, false}, false},
      {"one pixel narrower", kSurface, {399, 300}, {{1, 0}, false, false}, true},
      // Each half drops its remainder: 200 - 50 and 150 - 25.
      {"odd picture", kSurface, {101, 51}, {{150, 125}, false, false}, true},
      {"odd surface", {401, 301}, {100, 50}, {{150, 125}, false, false}, true},
      {"odd both", {401, 301}, {101, 51}, {{150, 125}, false, false}, true},
      {"empty surface", {0, 0}, {10, 10}, {{0, 0}, true, true}, false},
  };
  for (const auto& c : cases) {
    const PicturePlacement p = CenterPicture(c.surface, c.picture);
    EXPECT_EQ(p, c.placement) << c.what;
    EXPECT_EQ(PictureLeavesGap(p), c.gap) << c.what;
  }
}

// A drag adds the pointer's distance from the press to the origin held at the press, then clamps
// each pannable axis between surface minus picture and 0. With both axes pannable, pressing at
// 300,300 and moving to 250,-600 asks for -50,-900, and y stops at 300 - 1000 = -700.
TEST(PicturePan, DragsWithinTheRangeThatKeepsTheSurfaceCovered) {
  struct Step {
    // Pointer positions in the same coordinates as the press, not distances from the step before.
    int x, y;
    // nullopt means no drawing is asked for: the pointer is within 3 pixels of the press on both
    // axes, or no drag is running. A move that clamping leaves in place still returns its point.
    std::optional<PixelPoint> drawn;  // what the move asks to draw
  };
  struct Case {
    const char* what;
    PixelSize picture;
    MouseButton button;
    PixelPoint press;
    std::vector<Step> moves;
    // Where no drag began or no step was drawn, this is the centred origin.
    PixelPoint released;  // the origin after the release
  };
  const auto none = std::nullopt;
  const Case cases[] = {
      {"dragging left by 800 stops at -600, the height stays centred",
       {1000, 200}, MouseButton::Left, {500, 100}, {{-300, 100, PixelPoint{-600, 50}}}, {-600, 50}},
      {"a step is relative to the press, not to the last step",
       {1000, 200}, MouseButton::Left, {200, 100},
       {{100, 100, PixelPoint{-100, 50}}, {50, 160, PixelPoint{-150, 50}}}, {-150, 50}},
      {"right of the start is clamped at 0", {1000, 200}, MouseButton::Left, {10, 10}, {{60, 10, PixelPoint{0, 50}}}, {0, 50}},
      {"press and release without moving", {1000, 200}, MouseButton::Left, {10, 10}, {}, {0, 50}},
      {"moves of at most 3 pixels do nothing",
       {1000, 200}, MouseButton::Left, {100, 100},
       {{97, 103, none}, {103, 97, none}, {100, 100, none}}, {0, 50}},
      {"4 pixels along one axis is a step", {1000, 200}, MouseButton::Left, {100, 100}, {{96, 100, PixelPoint{-4, 50}}}, {-4, 50}},
      {"the vertical move of a wide picture is a step that keeps y",
       {1000, 200}, MouseButton::Left, {100, 100}, {{100, 10, PixelPoint{0, 50}}}, {0, 50}},
      {"back inside the dead zone keeps the last drawn place",
       {1000, 200}, MouseButton::Left, {100, 100}, {{50, 100, PixelPoint{-50, 50}}, {101, 100, none}}, {-50, 50}},
      {"both axes pannable",
       {1000, 1000}, MouseButton::Left, {300, 300}, {{250, -600, PixelPoint{-50, -700}}}, {-50, -700}},
      {"a picture that fits does not move", {100, 50}, MouseButton::Left, {10, 10}, {{110, 60, PixelPoint{150, 125}}}, {150, 125}},
      {"the right button starts no drag", {1000, 200}, MouseButton::Right, {500, 100}, {{100, 100, none}}, {0, 50}},
      {"nor does the middle one", {1000, 200}, MouseButton::Middle, {500, 100}, {{100, 100, none}}, {0, 50}},
  };
  for (const auto& c : cases) {
    PicturePan pan;
    // Centring comes first because it supplies the sizes that the clamping uses and the origin
    // that the drag starts from.
    pan.Center(kSurface, c.picture);
    pan.Press(c.button, c.press.x, c.press.y);
    // The moves of a case belong to one drag, so a later step sees the state left by the earlier
    // ones. That is how the return to the dead zone can show that -50 is kept.
    for (const auto& m : c.moves) EXPECT_EQ(pan.Move(m.x, m.y), m.drawn) << c.what << " at " << m.x << "," << m.y;
    // Also called where another button was pressed and no drag began; the origin must then stay as
    // it was.
    pan.Release();
    EXPECT_EQ(pan.Origin(), c.released) << c.what;
    EXPECT_FALSE(pan.Dragging()) << c.what;
    // After the release, moving draws nothing.
    EXPECT_EQ(pan.Move(c.press.x + 50, c.press.y + 50), std::nullopt) << c.what;
  }
}

// A drag holds an origin worked out for the old placement, so a new placement has to drop it;
// otherwise the release that follows would bring it back.
TEST(PicturePan, CentringOrPaintingEndsADrag) {
  // A wide picture panned to -300; then the window grows so that the
  // picture fits: the release must not put back the old origin.
  PicturePan pan;
  pan.Center(kSurface, {1000, 200});
  pan.Press(MouseButton::Left, 400, 100);
  ASSERT_EQ(pan.Move(100, 100), (PixelPoint{-300, 50}));
  pan.Center({1200, 300}, {1000, 200});
  pan.Release();
  // Comparing the whole placement checks the flags as well as the origin: at 1200 wide the picture
  // sits at 100,50 and is no longer pannable on either axis.
  EXPECT_EQ(pan.Placement(), CenterPicture({1200, 300}, {1000, 200}));

  // PaintPicture (a new back colour) ends the drag the same way.
  pan.Center(kSurface, {1000, 200});
  pan.Press(MouseButton::Left, 400, 100);
  ASSERT_TRUE(pan.Move(100, 100));
  pan.Painted();
  // The pointer is 350 pixels from the press, far outside the dead zone, so only the ended drag
  // can explain that nothing is drawn.
  EXPECT_FALSE(pan.Move(50, 100));
  pan.Release();
  // The -300 reached during the drag is discarded, and the picture is back at its centred place.
  EXPECT_EQ(pan.Origin(), (PixelPoint{0, 50}));
}

TEST(PicturePan, ALaterDragStartsFromWhereTheLastOneEnded) {
  PicturePan pan;
  pan.Center(kSurface, {1000, 200});
  pan.Press(MouseButton::Left, 300, 100);
  ASSERT_TRUE(pan.Move(100, 100));
  pan.Release();
  pan.Press(MouseButton::Left, 300, 100);
  // The first drag ended at 100 - 300 = -200, and this one adds 0 - 300, giving -500, still inside
  // the limit of -600.
  EXPECT_EQ(pan.Move(0, 100), (PixelPoint{-500, 50}));
  // A right click during a drag ends it too (any button's release).
  pan.Press(MouseButton::Right, 0, 100);
  // No left release has come before this one, so the -500 must survive both the right press and
  // this release.
  pan.Release();
  EXPECT_EQ(pan.Origin(), (PixelPoint{-500, 50}));
}

// The position is counted in characters, not bytes, and only the first tag in the line is looked
// at. The path is the line with that tag cut out, so a character in front of it becomes part of
// the path.
TEST(ImageReference, TagAtCharacterOneOrTwo) {
  struct Case {
    const char* what;
    std::string line;
    // An empty string differs from nullopt: the tag alone is a reference with an empty path, while
    // nullopt means the line is no reference.
    std::optional<std::string> path;
  };
  const Case cases[] = {
      {"at character 1", "#IMAGE=/home/ann/a.jpg", "/home/ann/a.jpg"},
      {"at character 2 after a blank, which stays", " #IMAGE=/home/ann/a.jpg", " /home/ann/a.jpg"},
      {"at character 2 after a letter", "x#IMAGE=/a.bmp", "x/a.bmp"},
      {"after a two-byte character", "\xC3\xA9#IMAGE=/a.bmp", "\xC3\xA9/a.bmp"},
      {"after an undecodable byte", "\xFF#IMAGE=/a.bmp", "\xFF/a.bmp"},
      {"at character 3", "xy#IMAGE=/a.bmp", std::nullopt},
      {"at character 3, after a two-byte character", "\xC3\xA9x#IMAGE=/a", std::nullopt},
      {"the first occurrence counts", "ab#IMAGE=/a #IMAGE=/b", std::nullopt},
      {"a later tag stays in the path", "#IMAGE=/a#IMAGE=/b", "/a#IMAGE=/b"},
      {"case matters", "#image=/a.jpg", std::nullopt},
      {"no equals sign", "#IMAGE /a.jpg", std::nullopt},
      {"the tag alone", "#IMAGE=", ""},
      {"a hash in front", "##IMAGE=/a", "#/a"},
      {"empty line", "", std::nullopt},
      {"trailing blanks are kept", "#IMAGE=/a.jpg  ", "/a.jpg  "},
  };
  for (const auto& c : cases) EXPECT_EQ(ImageReferencePath(c.line), c.path) << c.what;
}

TEST(ImageReference, OnlyTheLineTwoBelowTheSeparatorCounts) {
  const std::string sep = "__________";
  struct Case {
    const char* what;
    std::string note;
    bool wrap;
    // Counted from 0. The first subtab has no separator above it and passes 0, which makes its
    // reference line the third of the note.
    int separatorLine;
    std::optional<std::string> path;
  };
  const Case cases[] = {
      {"first subtab: the third line", "Title\r\nmore\r\n#IMAGE=/p/a.jpg\r\nend", false, 0, "/p/a.jpg"},
      {"first subtab: a reference on the second line is not used", "Title\r\n#IMAGE=/p/a.jpg\r\nx\r\ny", false, 0,
       std::nullopt},
      {"first subtab: the third line is the last", "Title\r\nmore\r\n#IMAGE=/p/a.jpg", false, 0, "/p/a.jpg"},
      {"first subtab: only two lines", "Title\r\n#IMAGE=/p/a.jpg", false, 0, std::nullopt},
      {"a later subtab: the line after its title", "a\r\nb\r\n" + sep + "\r\nPhotos\r\n#IMAGE=/p/b.bmp", false, 2,
       "/p/b.bmp"},
      {"a later subtab: its title line is not used", "a\r\nb\r\n" + sep + "\r\n#IMAGE=/p/b.bmp\r\nx", false, 2,
       std::nullopt},
      {"a later subtab: nothing after its title", "a\r\nb\r\n" + sep + "\r\nPhotos", false, 2, std::nullopt},
      {"a line that is not a reference", "a\r\nb\r\nplain text\r\nz", false, 0, std::nullopt},
      {"no separator found for the tab", "a\r\nb\r\n#IMAGE=/p/a.jpg", false, Subtabs::kNoSubtabLine, std::nullopt},
      // With wrapping on, lines are the editor's display lines (10 bytes
      // each here): "Title that wraps" is two, so line 2 is "more".
      {"wrapped: display lines count", "Title that wraps\r\nmore\r\n#IMAGE=/p/a.jpg", true, 0, std::nullopt},
      {"wrapped: a long path is cut at the wrap", "T\r\nm\r\n#IMAGE=/p/long.jpg", true, 0, "/p/"},
  };
  for (const auto& c : cases) {
    FakeEditor editor;
    editor.SetWordWrap(c.wrap);
    editor.SetText(c.note);
    // The null table selects the editor's lines as the source. The subtab index stays 0 even for
    // later subtabs, so the separator line alone decides the result here.
    EXPECT_EQ(SubtabPicturePath(editor, nullptr, 0, c.separatorLine), c.path) << c.what;
  }
}

// With a grid, the path comes from column 1 of the row numbered like the subtab, but separatorLine
// + 2 must still be a line of the editor's text.
TEST(ImageReference, InTableViewColumnOneOfTheSubtabsRow) {
  // The editor behind the grid holds the note's text; the reference comes
  // from the grid, column 0 of a row being the subtab's title.
  FakeEditor editor;
  editor.SetText("Title\r\nx\r\n__________\r\nPhotos\r\n#IMAGE=/p/t.wmf");
  // Row 0 names a picture that the editor's text does not contain, so finding it proves that the
  // grid was read.
  const TableCells cells = TableCells::FromRows(
      2, {{"Title", "#IMAGE=/p/head.jpg"}, {"Photos", "#IMAGE=/p/t.wmf"}, {"#IMAGE=/p/col0.jpg", "plain"}});
  struct Case {
    const char* what;
    int subtab, separatorLine;
    std::optional<std::string> path;
  };
  const Case cases[] = {
      {"subtab 0: row 0, column 1", 0, 0, "/p/head.jpg"},
      {"subtab 1: row 1, column 1", 1, 2, "/p/t.wmf"},
      {"a reference in column 0 is a title", 2, 2, std::nullopt},
      {"a row beyond the grid", 5, 2, std::nullopt},
      {"the editor's lines still bound the separator", 1, 3, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(SubtabPicturePath(editor, &cells, c.subtab, c.separatorLine), c.path) << c.what;
}

// Only what follows the last dot of the file name counts, and it must match exactly apart from
// case: a trailing blank or the spelling "jpeg" gives None. A dot in a folder name is ignored, and
// a name that is nothing but an extension still has a kind.
TEST(PictureKind, ByTheLowerCasedExtension) {
  struct Case {
    const char* path;
    PictureKind kind;
  };
  const Case cases[] = {
      {"/p/a.bmp", PictureKind::Bitmap},
      {"/p/A.BMP", PictureKind::Bitmap},
      {"/p/a.Wmf", PictureKind::Metafile},
      {"/p/a.jpg", PictureKind::Jpeg},
      {"/p/picture.JPG", PictureKind::Jpeg},
      {"/p/picture.jpeg", PictureKind::None},
      {"/p/a.png", PictureKind::None},
      {"/p/a.jpg.txt", PictureKind::None},
      {"/p/a.txt.jpg", PictureKind::Jpeg},
      {"/p/a.jpg ", PictureKind::None},
      {"/p/noextension", PictureKind::None},
      {"/p.jpg/noextension", PictureKind::None},
      {"/p/.jpg", PictureKind::Jpeg},
      {"", PictureKind::None},
  };
  for (const auto& c : cases) EXPECT_EQ(PictureKindOf(c.path), c.kind) << c.path;
}
