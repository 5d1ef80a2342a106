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

#include "base/ListWatch.h"
#include "base/Notebook.h"
#include "base/Session.h"

namespace kelp {

class FileSteps;
class Trash;

using NameList = std::vector<std::string>;

// A stray file that stood where a new tab's note goes, and where it was kept.
struct StrayKept {
  std::string name;
  std::string keptAs;
};

// What the user hears of a kept stray file.
std::string StrayKeptMessage(const StrayKept& stray);

// One service for the whole window: every change to the lists and the note
// files goes through it, and each tab transaction returns the change for the
// session to show in one step (Session::Apply), with what the user should
// hear (a stray file kept aside, a note the trash refused) among its notices.
class NotebookTransactions {
 public:
  // watch: asked before a list is written (a stale one refuses the
  // command) and told after.
  NotebookTransactions(Notebook& notebook, Trash& trash, ListWatch& watch)
      : nb_(notebook), trash_(trash), watch_(watch) {}

  // Appends a tab to category c, with `text` as its note when given (an
  // imported file), in one run; a stray file at the new note's name is kept
  // aside. The new tab is shown.
  TabsChange AddTab(int c, NameList tabs, const std::string& name,
                    const std::optional<std::string>& text = std::nullopt);
  // The note stays as it is, under the new name.
  TabsChange RenameTab(int c, NameList tabs, int t, const std::string& name);
  // Removes tab t of a category with more than one tab: its note goes to
  // the trash and the notes above it move down one index.
  TabsChange DeleteTab(int c, NameList tabs, int t);
  // The only tab of category c stays, renamed when `name` is given, with an
  // empty note; its old note goes to the trash.
  TabsChange EmptyOnlyTab(int c, NameList tabs, const std::optional<std::string>& name);
  // Exchanges tabs a and b with their notes; b is shown, and the editor
  // keeps the moved note's text.
  TabsChange SwapTabs(int c, NameList tabs, int a, int b);
  // Appends a tab named `name` holding a copy of tab t's note.
  TabsChange DuplicateTab(int c, NameList tabs, int t, const std::string& name);
  // Moves tab t with its note to the end of category target (which may be
  // c), and shows it there. When t is c's only tab it stays there with an
  // empty note, renamed when `onlyTabName` is given.
  TabsChange MoveTab(int c, NameList tabs, int t, int target, const std::optional<std::string>& onlyTabName);
  // A category's tab list as showing the category would find it.
  NameList TabsOf(int category);

  // Deletes category d's files (notes to the trash), renumbers the files of
  // the later categories and writes the category list that names them,
  // `after`; `count` is the category count before. Returns the notices.
  std::vector<std::string> DeleteCategoryFiles(int d, int count, const NameList& after);
  void WriteCategoryList(const NameList& categories);
  // Appends a category: `categories` already holds it, last, and `tabs` is
  // its tab list. Both lists are written in one run. Returns the notices.
  std::vector<std::string> AddCategory(const NameList& categories, const NameList& tabs);

 private:
  // Runs the plan between the checks of the lists it writes.
  std::vector<std::string> Run(FileSteps& steps, std::initializer_list<std::string> lists);

  Notebook& nb_;
  Trash& trash_;
  ListWatch& watch_;
};

}  // namespace kelp
