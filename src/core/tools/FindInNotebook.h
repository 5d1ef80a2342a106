#pragma once
// Find in Notebook: every match of a text in every note, listed with its
// category, tab, line and the line itself; a row shows its note and selects
// the match. Beside Search, which finds one match at a time.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ports/FindDialog.h"
#include "tools/TextMatch.h"

namespace kelp {

class Commands;
class Session;

struct FindOptions {
  bool matchCase = false;
  bool wholeWord = false;
};

// Every match in a note file's bytes, in order; lines as the editor gets
// them (CR LF, CR or LF end one; nothing after a NUL counts). Without
// matchCase, ASCII letters fold; a whole word has no letter, digit, "_" or
// non-ASCII byte right before or after it.
std::vector<NoteMatch> FindAllInNote(std::string_view bytes, std::string_view text, FindOptions options);

// The same matches, found in the whole text first and placed in their lines
// only for the first `keep`: found(match, its line) is called for each of
// those. Returns how many matches there are in all.
using FoundInNote = std::function<void(const NoteMatch& match, std::string_view line)>;
size_t ScanNote(std::string_view bytes, std::string_view text, FindOptions options, size_t keep,
                const FoundInNote& found);

class FindInNotebook {
 public:
  FindInNotebook(Session& session, Commands& commands, MatchShower& search, FindDialog& dialog);

  void Open();
  // Lists the matches, the first 10 000 of them, and counts them all; the
  // shown note is saved first, so what was typed is found too.
  void Find(const std::string& text, FindOptions options);
  // Row i of the last Find: its note shown, the match selected.
  void ShowRow(int i);

  const std::vector<FoundRow>& Rows() const { return rows_; }

 private:
  Session& session_;
  MatchShower& search_;
  FindDialog& dialog_;
  std::vector<FoundRow> rows_;
};

}  // namespace kelp
