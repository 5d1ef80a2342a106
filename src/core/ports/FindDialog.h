#pragma once
// The "Find in Notebook" window: a query with its options, and the matches
// listed as they are found.
#include <string>

namespace kelp {

struct FoundRow {
  int category = 0, tab = 0;
  int line = 0, fromChar = 0, toChar = 0;
  std::string categoryName, tabName;
  std::string lineText;  // the matching line, cut to a sensible length
};

class FindDialog {
 public:
  virtual ~FindDialog() = default;
  virtual void Show() = 0;
  virtual void Clear() = 0;
  virtual void Add(const FoundRow& row) = 0;
  // Lets the window draw the rows so far and take a Stop; false once the
  // user has stopped the search.
  virtual bool KeepGoing() = 0;
  // The search is over: `found` matches in all (more than the rows added
  // when the list was full), or stopped early.
  virtual void Finished(int found, bool stopped) = 0;
};

}  // namespace kelp
