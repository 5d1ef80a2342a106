// Opening and dropping files, Save As, and the cipher commands that write
// and read files through them.
#include <gtest/gtest.h>

#include <filesystem>

#include "Fakes.h"
#include "NotebookFixture.h"
#include "files/ImportExport.h"
#include "text/Lines.h"
#include "tools/NoteCipher.h"

using namespace kelp;
using namespace kelp::test;

namespace {

// A notebook with a text tab and a table tab, and a folder of files
// outside it.
struct FilesHarness : Harness {
  TempDir outside;
  explicit FilesHarness(bool table = false, std::string keyMask = {}) {
    if (!keyMask.empty()) settings.values.emplace_back("KeyMask", keyMask);
    dir.Write("tab0.tbs", "text\r\ntable#\r\n");
    dir.Write("0-0.txt", "note");
    dir.Write("0-1.txt", "a\r\n__________\r\nb");
    session().SetLastUsedTab(table ? 1 : 0);
    Start();
  }
  std::string Out(const std::string& name) const { return outside.file(name); }
};

}  // namespace

TEST(ImportFile, KindsByExtension) {
  struct Case { const char* path; FileKind kind; };
  // Only the ending of the last path part counts, in either case: "/x.jpg/notes" has its dot in a
  // folder name and is text. "jpeg" is not among the picture endings, so it is text too.
  const Case cases[] = {
      {"/x/photo.JPG", FileKind::Picture}, {"/x/photo.jpeg", FileKind::Text}, {"/x/a.bmp", FileKind::Picture},
      {"/x/b.Wmf", FileKind::Picture},     {"/x/readme.TXT", FileKind::Text}, {"/x.jpg/notes", FileKind::Text},
      {"notes", FileKind::Text},
  };
  for (const auto& c : cases) EXPECT_EQ(KindOf(c.path), c.kind) << c.path;
}

TEST(ImportFile, TextFileBecomesANewTabMarkedModified) {
  FilesHarness h;
  h.outside.Write("readme.TXT", "first\nsecond\rthird");
  h.editor.Type("!");
  h.core->files().ImportFile(h.Out("readme.TXT"));
  EXPECT_EQ(h.dir.Read("0-0.txt"), "note!");  // the shown note saved first
  EXPECT_EQ(h.session().TabList().back(), "readme.TXT");
  EXPECT_EQ(h.dir.Read("tab0.tbs"), "text\r\ntable#\r\nreadme.TXT\r\n");
  EXPECT_EQ(h.state().CurrentTab, 2);
  EXPECT_EQ(h.editor.text, "first\r\nsecond\r\nthird");
  EXPECT_TRUE(h.state().NoteModified);
  // Written with the tab, not left to the next save.
  EXPECT_EQ(h.dir.Read("0-2.txt"), "first\r\nsecond\r\nthird");
  h.core->OnTabClicked(0);
  EXPECT_EQ(h.dir.Read("0-2.txt"), "first\r\nsecond\r\nthird");
}

TEST(ImportFile, AFailedStepLeavesTheNotebookWhollyAsItWas) {
  // The steps: the stray moves aside, the note is written, the tab list is
  // written. Each failing in turn undoes those before it.
  struct Case { const char* what; int rename, write; };
  const Case cases[] = {
      {"the stray cannot move aside", 0, -1},
      {"the note cannot be written", -1, 1},  // write 0 is the journal
      {"the tab list cannot be written", -1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FilesHarness h;
    h.dir.Write("0-2.txt", "stray");
    h.outside.Write("in.txt", "imported");
    const auto before = h.dir.Names();
    if (c.rename >= 0) h.fs.failRenameAt = h.fs.renames + c.rename;
    if (c.write >= 0) h.fs.failWriteAt = h.fs.writes + c.write;
    h.core->OnFilesDropped({h.Out("in.txt")});
    ASSERT_EQ(h.dialogs.errors.size(), 1u);
    EXPECT_EQ(h.dir.Names(), before);
    EXPECT_EQ(h.dir.Read("tab0.tbs"), "text\r\ntable#\r\n");
    EXPECT_EQ(h.dir.Read("0-2.txt"), "stray");
    EXPECT_EQ(h.tabs.tabs, (std::vector<std::string>{"text", "table#"}));
    EXPECT_EQ(h.state().CurrentTab, 0);
    EXPECT_EQ(h.editor.text, "note");
  }
}

TEST(ImportFile, ATextFileNamedLikeATableKeepsItsText) {
  FilesHarness h;
  h.outside.Write("list#", "x\r\n__________\r\ny");
  h.core->files().ImportFile(h.Out("list#"));
  ASSERT_TRUE(h.grid.shown);
  // The separator splits the text into two rows of one cell; the empty second cell is the grid's
  // spare column. It must not reach the saved file, which has to match the imported text exactly.
  EXPECT_EQ(h.grid.Shown(), (std::vector<std::vector<std::string>>{{"x", ""}, {"y", ""}}));
  h.core->OnTabClicked(0);
  EXPECT_EQ(h.dir.Read("0-2.txt"), "x\r\n__________\r\ny");
}

TEST(ImportFile, AnUnreadableFileAddsNoTab) {
  FilesHarness h;
  // This file was never written, so reading it fails; the two tabs from the harness must be all
  // there are afterwards.
  h.core->OnFilesDropped({h.Out("missing.txt")});
  EXPECT_EQ(h.session().TabList().size(), 2u);
  ASSERT_EQ(h.dialogs.errors.size(), 1u);
  EXPECT_NE(h.dialogs.errors[0].find("Cannot open file"), std::string::npos);
}

// A file's name is one tab, whatever it holds; a UTF-16 file (Windows'
// "Unicode", with its byte order mark) becomes UTF-8 in either byte order.
TEST(ImportFile, NamesLoseTheirLineBreaksAndUtf16BecomesUtf8) {
  using namespace std::string_literals;
  struct Case { const char* what; std::string file, bytes, tab, note; };
  const Case cases[] = {
      {"LF in the name", "two\nlines.txt", "x", "two lines.txt", "x"},
      {"CR LF and CR in the name", "a\r\nb\rc.txt", "x", "a b c.txt", "x"},
      {"UTF-16 little-endian", "le.txt", "\xff\xfeH\0i\0\n\0\x3d\xd8\x00\xde"s, "le.txt", "Hi\r\n\xF0\x9F\x98\x80"},
      {"UTF-16 big-endian", "be.txt", "\xfe\xff\0H\0i\0\r\0\n\0\xe9"s, "be.txt", "Hi\r\n\xC3\xA9"},
      {"a lone surrogate", "lone.txt", "\xff\xfe\x3d\xd8H\0\x00\xdc"s, "lone.txt", "\xEF\xBF\xBDH\xEF\xBF\xBD"},
      {"an odd last byte", "odd.txt", "\xff\xfeH\0x"s, "odd.txt", "H\xEF\xBF\xBD"},
      {"no mark: bytes as they are", "plain.txt", "\xfe\xfe\xff"s, "plain.txt", "\xfe\xfe\xff"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FilesHarness h;
    h.outside.Write(c.file, c.bytes);
    h.core->OnFilesDropped({h.Out(c.file)});
    EXPECT_TRUE(h.dialogs.errors.empty());
    EXPECT_EQ(h.dir.Read("tab0.tbs"), "text\r\ntable#\r\n" + c.tab + "\r\n");
    EXPECT_EQ(h.editor.text, c.note);
    EXPECT_EQ(h.dir.Read("0-2.txt"), c.note);
    EXPECT_FALSE(h.session().NoteUnreadable());
  }
}

// Only what shows as an editable note is imported as one: a file the editor
// would show read-only, as a notice, is refused with why.
TEST(ImportFile, AFileThatWouldShowReadOnlyIsNotImported) {
  using namespace std::string_literals;
  struct Case { const char* what; std::string bytes, said; };
  const Case cases[] = {
      {"a line of more than 1 MB", std::string(kMaxEditableLine + 1, 'x'), "too large to edit"},
      {"a NUL byte", "ab\0cd"s, "NUL byte"},
      {"a NUL in UTF-16", "\xff\xfe" "a\0\0\0b\0"s, "NUL byte"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FilesHarness h;
    h.outside.Write("big.txt", c.bytes);
    const auto before = h.dir.Names();
    h.core->OnFilesDropped({h.Out("big.txt")});
    ASSERT_EQ(h.dialogs.errors.size(), 1u);
    EXPECT_NE(h.dialogs.errors[0].find(c.said), std::string::npos) << h.dialogs.errors[0];
    EXPECT_EQ(h.dir.Names(), before);
    EXPECT_EQ(h.session().TabList().size(), 2u);
    EXPECT_EQ(h.editor.text, "note");
  }
  // Just within the limit, it is a note like any other.
  FilesHarness h;
  h.outside.Write("fits.txt", std::string(kMaxEditableLine, 'x'));
  h.core->OnFilesDropped({h.Out("fits.txt")});
  EXPECT_TRUE(h.dialogs.errors.empty());
  EXPECT_EQ(h.session().TabList().size(), 3u);
  EXPECT_FALSE(h.session().NoteUnreadable());
}

TEST(ImportFile, PicturesAndShiftAddLines) {
  struct Case { const char* what; bool table, shift; std::string file; std::string noteEnd; int rowsAdded; };
  const Case cases[] = {
      {"picture into text", false, false, "photo.JPG", "note\r\n__________\r\nphoto.JPG\r\n#IMAGE=", 0},
      {"shift: the path only", false, true, "photo.jpg", "note\r\n", 0},
      {"picture into a table", true, false, "p.bmp", "b\r\n__________\r\np.bmp\r\n#IMAGE=", 1},
      {"shift into a table", true, true, "p.bmp", "b\r\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FilesHarness h(c.table);
    // Counted before the drop, so that rowsAdded is the difference the drop makes.
    const int rows = c.table ? h.grid.cells->Rows() : 0;
    h.frame.shift = c.shift;
    // None of these files exists on disk. The note receives only lines holding the path, so the
    // content is not needed here.
    h.core->OnFilesDropped({h.Out(c.file), h.Out("second.txt"), h.Out("third.txt")});
    const std::string text = h.session().NoteText();
    // The path closes the note with no line end after it, while noteEnd checks what stands before
    // it.
    EXPECT_TRUE(text.ends_with(h.Out(c.file))) << text;
    EXPECT_NE(text.find(c.noteEnd), std::string::npos) << text;
    EXPECT_TRUE(h.state().NoteModified);
    EXPECT_EQ(h.session().TabList().size(), 2u) << "only the first file, and no new tab";
    if (c.table) {
      EXPECT_EQ(h.grid.cells->Rows(), rows + c.rowsAdded);
    }
    // With shift no separator line is added, so there is no new subtab to look for.
    if (!c.shift) {
      // The subtab takes the first six characters of the file name: "photo.JPG" gives "photo.",
      // and "p.bmp", with five, stays whole.
      EXPECT_EQ(h.subtabs.tabs.back(), std::string(c.file).substr(0, 6));
      EXPECT_EQ(h.subtabs.selected, static_cast<int>(h.subtabs.tabs.size()) - 1);
    }
  }
}

TEST(SaveAs, WritesTheNoteAndAsksBeforeReplacing) {
  FilesHarness h;
  h.editor.Type(" typed");
  h.fileDialogs.saves = {SaveChoice{h.Out("copy"), 0}};
  h.Run("SaveTabtoFile1");
  EXPECT_EQ(h.fileDialogs.saveCalls.at(0).name, "text.txt");
  EXPECT_EQ(h.fileDialogs.saveCalls.at(0).folder, h.state().WorkingDir);
  EXPECT_EQ(h.outside.Read("copy.txt"), "note typed");  // "*.txt" chosen: the extension is added
  // Cancel at the question writes nothing; the next dialog starts where the last file went.
  h.fileDialogs.saves = {SaveChoice{h.Out("copy.txt"), 1}};
  h.dialogs.confirmAnswers = {false};
  h.editor.Type(" more");
  h.Run("SaveTabtoFile1");
  EXPECT_EQ(h.dialogs.confirms.back(), "File exist! Overwrite?");
  EXPECT_EQ(h.outside.Read("copy.txt"), "note typed");
  EXPECT_EQ(h.fileDialogs.saveCalls.at(1).folder, h.outside.path() + "/");
}

// A note shown as a notice in its place is saved as its file holds it, not
// as the notice; one that cannot be read is said so and nothing is written.
TEST(SaveAs, WritesTheNotesOwnBytesWhenANoticeStandsInItsPlace) {
  using namespace std::string_literals;
  struct Case { const char* what; std::string bytes; };
  const Case cases[] = {
      {"too large to edit", "start\r\n" + std::string(kMaxEditableLine + 10, 'y') + "\nend"},
      {"a NUL byte", "ab\0cd\r\nmore\n"s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FilesHarness h;
    h.dir.Write("0-0.txt", c.bytes);
    h.core->OnTabClicked(1);
    h.core->OnTabClicked(0);
    ASSERT_TRUE(h.session().NoteUnreadable());
    h.fileDialogs.saves = {SaveChoice{h.Out("copy.txt"), 0}};
    h.Run("SaveTabtoFile1");
    EXPECT_EQ(h.outside.Read("copy.txt"), c.bytes);
    EXPECT_TRUE(h.dialogs.errors.empty());
    EXPECT_EQ(h.dir.Read("0-0.txt"), c.bytes);
  }
}

TEST(SaveAs, ProposesAPlainFileNameForAnyTabName) {
  struct Case { const char* tab; const char* proposed; };
  const Case cases[] = {
      {"text", "text.txt"},
      {"../../../outside/evil", "evil.txt"},  // not a path to walk to
      {"a/b", "b.txt"},
      {"dir/", "note.txt"},
      {"..", "note.txt"},
      {".", "note.txt"},
      {"", "note.txt"},
      {"  ", "note.txt"},
      {".bashrc", "bashrc.txt"},  // never a hidden file
      {"notes.", "notes.txt"},
      {"v1.2 notes", "v1.2 notes.txt"},  // a dot is not yet an extension
      {"log.2024", "log.2024.txt"},
      {"table#", "table#.txt"},
      {"readme.TXT", "readme.TXT"},
      {"report.md", "report.md"},
      {"song.mp3", "song.mp3"},
  };
  for (const auto& c : cases) {
    Harness h;
    h.dir.Write("tab0.tbs", std::string(c.tab) + "\r\n");
    h.Start();
    ASSERT_EQ(h.session().CurrentTabName(), c.tab);
    h.Run("SaveTabtoFile1");  // cancelled: no answer scripted
    ASSERT_EQ(h.fileDialogs.saveCalls.size(), 1u) << c.tab;
    EXPECT_EQ(h.fileDialogs.saveCalls[0].name, c.proposed) << c.tab;
  }
}

TEST(SaveAs, ATypedNameGetsTxtUnderTheTxtFilterUnlessItHasAnExtension) {
  struct Case { const char* typed; int filter; const char* written; };
  const Case cases[] = {
      {"copy", 0, "copy.txt"},
      {"v1.2 notes", 0, "v1.2 notes.txt"},
      {"copy.md", 0, "copy.md"},
      {"plain", 1, "plain"},
      {"v1.2 notes", 1, "v1.2 notes"},
  };
  for (const auto& c : cases) {
    FilesHarness h;
    h.fileDialogs.saves = {SaveChoice{h.Out(c.typed), c.filter}};
    h.Run("SaveTabtoFile1");
    EXPECT_EQ(h.outside.Read(c.written), "note") << c.typed;
    EXPECT_EQ(h.outside.Names().size(), 1u) << c.typed;
  }
}

TEST(CipherCommands, ScrambledCopyOpensAgainAndDeciphers) {
  FilesHarness h;
  h.passwords.answers = {std::string("pw")};
  h.fileDialogs.saves = {SaveChoice{h.Out("secret.txt"), 0}};
  h.Run("Encrypttext1");
  // A missing file turns into empty text, which fails the next check with a message.
  const std::string file = h.outside.Read("secret.txt").value_or("");
  ASSERT_TRUE(file.starts_with("#ENCODED=")) << file;
  EXPECT_EQ(h.dir.Read("0-0.txt"), "note");  // the note itself untouched
  // Opening the file offers to decipher it at once.
  h.dialogs.confirmAnswers = {true};
  h.passwords.answers = {std::string("pw")};
  h.fileDialogs.opens = {h.Out("secret.txt")};
  h.Run("LoadTabFromFile1");
  EXPECT_EQ(h.session().TabList().back(), "secret.txt");
  // The deciphered text ends with a line end that the note did not have before.
  EXPECT_EQ(h.editor.text, "note\r\n");
  EXPECT_TRUE(h.state().NoteModified);
}

TEST(CipherCommands, TheMaskComesFromTheSettingsAndDefaultsToTheBuiltInOne) {
  // The stored mask scrambles and unscrambles; absent or out of range, the
  // default holds, and it is written back for the user to see.
  struct Case {
    std::string stored;
    uint8_t used;
  };
  // Numbers outside 1 to 255 move to the nearer limit: "0" is used as 1 and "999" as 255.
  for (const Case& c : {Case{"", kDefaultKeyMask}, Case{"5", 5}, Case{"0", 1}, Case{"999", 255}}) {
    FilesHarness h(false, c.stored);
    h.passwords.answers = {std::string("pw")};
    h.fileDialogs.saves = {SaveChoice{h.Out("secret.txt"), 0}};
    h.Run("Encrypttext1");
    const auto lines = TextLines(h.outside.Read("secret.txt").value_or(""));
    ASSERT_FALSE(lines.empty()) << c.stored;
    // Deciphers directly with the expected mask. A round trip through the commands would also
    // succeed if both misread the setting in the same way.
    const DecipherResult right = Decipher(lines, "pw", c.used);
    EXPECT_EQ(right.status, CipherStatus::Ok) << c.stored;
    EXPECT_FALSE(right.checksumMismatch) << c.stored;
    EXPECT_EQ(right.lines, std::vector<std::string>{"note"}) << c.stored;
    // With the default mask in use, both calls would be the same and the check below would
    // contradict the one above.
    if (c.used != kDefaultKeyMask) {
      EXPECT_NE(Decipher(lines, "pw", kDefaultKeyMask).lines, std::vector<std::string>{"note"}) << c.stored;
    }
    // The stored value is examined after the close request, by which time "999" must read "255"
    // and an absent entry must exist.
    ASSERT_TRUE(h.core->OnCloseRequested());
    const auto& v = h.settings.values;
    // Stops at the first KeyMask, so a corrected value added behind the old entry would fail the
    // test.
    const auto stored = std::find_if(v.begin(), v.end(), [](const auto& kv) { return kv.first == "KeyMask"; });
    ASSERT_NE(stored, v.end());
    EXPECT_EQ(stored->second, std::to_string(c.used));
  }
}
