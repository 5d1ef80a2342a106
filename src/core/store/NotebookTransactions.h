#pragma once
// The changes to tabs and categories as file transactions, without dialogs:
// each writes the lists and renames, copies or removes the note files so
// that every tab again owns the file of its index, and returns the new list.
// A step that fails puts back every step done before it and throws the
// FileError, so the notebook is as it was and no note is lost. The tab
// commands, the list editor, the import and the index generators are the
// dialog layers over these.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/Notebook.h"

namespace kelp {

class Trash;

using NameList = std::vector<std::string>;

// A stray file that stood where a new tab's note goes, and where it was kept.
struct StrayKept {
  std::string name;
  std::string keptAs;
};

// What the user hears of a kept stray file.
std::string StrayKeptMessage(const StrayKept& stray);

struct AddTabResult {
  NameList tabs;
  std::optional<StrayKept> stray;
};

struct DuplicateResult {
  NameList tabs;
  std::optional<StrayKept> stray;
};

struct MoveResult {
  NameList source;  // the source category's tabs afterwards
  NameList target;  // the target's, the moved tab last
  std::optional<StrayKept> stray;
};

class NotebookTransactions {
 public:
  // tell: what the user should hear of a command that completed, such as a
  // removed note that could not go to the trash and was kept.
  using Notify = std::function<void(const std::string&)>;
  NotebookTransactions(Notebook& notebook, Trash& trash, Notify tell)
      : nb_(notebook), trash_(trash), tell_(std::move(tell)) {}

  // Appends a tab to category c, with `text` as its note when given (an
  // imported file), in one run; a stray file at the new note's name is kept
  // aside.
  AddTabResult AddTab(int c, NameList tabs, const std::string& name,
                      const std::optional<std::string>& text = std::nullopt);
  NameList RenameTab(int c, NameList tabs, int t, const std::string& name);
  // Removes tab t of a category with more than one tab: its note goes to
  // the trash and the notes above it move down one index.
  NameList DeleteTab(int c, NameList tabs, int t);
  // The only tab of category c stays, renamed when `name` is given, with an
  // empty note; its old note goes to the trash.
  NameList EmptyOnlyTab(int c, NameList tabs, const std::optional<std::string>& name);
  // Exchanges tabs a and b with their notes.
  NameList SwapTabs(int c, NameList tabs, int a, int b);
  // Appends a tab named `name` holding a copy of tab t's note.
  DuplicateResult DuplicateTab(int c, NameList tabs, int t, const std::string& name);
  // Moves tab t with its note to the end of category target (which may be
  // c). When t is c's only tab it stays there with an empty note, renamed
  // when `onlyTabName` is given.
  MoveResult MoveTab(int c, NameList tabs, int t, int target, const std::optional<std::string>& onlyTabName);
  // A category's tab list as showing the category would find it.
  NameList TabsOf(int category);

  // Deletes category d's files (notes to the trash), renumbers the files of
  // the later categories and writes the category list that names them,
  // `after`; `count` is the category count before.
  void DeleteCategoryFiles(int d, int count, const NameList& after);
  void WriteCategoryList(const NameList& categories);
  // Appends a category: `categories` already holds it, last, and `tabs` is
  // its tab list. Both lists are written in one run.
  void AddCategory(const NameList& categories, const NameList& tabs);

 private:
  void Tell(const std::vector<std::string>& notices) {
    for (const auto& n : notices)
      if (tell_) tell_(n);
  }

  Notebook& nb_;
  Trash& trash_;
  Notify tell_;
};

}  // namespace kelp
