#include "store/CategoryEditor.h"

#include "ports/Ports.h"
#include "base/FileSteps.h"
#include "views/Subtabs.h"
#include "window/CommandTable.h"
#include "window/TForm1.h"

namespace kelp {

namespace {

// The editor's title is the hint of the category box.
std::string EditorTitle() {
  const CommandEntry* box = FindEntry("Categories");
  return box ? std::string(ShortHint(box->hint)) : std::string("Categories");
}

}  // namespace

void CategoryEditor::RegisterCommands() {
  form_.Cmds().Register("EditCategories1Click", [this] { EditCategories1Click(); });
}

void CategoryEditor::EditCategories1Click() {
  auto& st = form_.State();
  form_.SaveNote();
  st.LastUsedTab = st.CurrentTab;
  st.LastUsedCategory = st.CurrentCategory;
  copy_ = form_.CategoryList();
  const Language& texts = form_.Texts();
  const ListEditorCaptions captions{EditorTitle(), texts.Text("DialogButt/AddCat"), texts.Text("DialogButt/DeleteCat"),
                                    texts.Text("DialogButt/RenameCat"), texts.Text("DialogButt/CloseButton")};
  form_.Views().listEditor.ShowModal(captions, copy_, *this);
}

void CategoryEditor::AddTabNameClick() {
  const Language& texts = form_.Texts();
  auto name = form_.Views().dialogs.Prompt(texts.Text("Dialogs/NewCat"), texts.Text("Dialogs/NewNameCatMes"), "");
  if (!name) return;
  copy_.push_back(*name);
  // The new category is the one shown after Close.
  form_.State().LastUsedCategory = static_cast<int>(copy_.size()) - 1;
  ListEditorView& view = form_.Views().listEditor;
  view.SetItems(copy_, view.SelectedIndex());
}

std::optional<int> CategoryEditor::SelectedEntry() {
  const auto selected = form_.Views().listEditor.SelectedIndex();
  if (!selected || *selected < 0 || *selected >= static_cast<int>(copy_.size())) {
    form_.Views().dialogs.Info(form_.Texts().Text("Dialogs/SelCatFirstMes"));
    return std::nullopt;
  }
  return selected;
}

void CategoryEditor::EditTabNameClick() {
  ListEditorView& view = form_.Views().listEditor;
  const Language& texts = form_.Texts();
  const auto selected = SelectedEntry();
  if (!selected) return;
  auto name = form_.Views().dialogs.Prompt(texts.Text("Dialogs/RenameCatMes"), texts.Text("Dialogs/NewNameCatMes"),
                                           copy_[*selected]);
  if (!name) return;
  copy_[*selected] = *name;
  view.SetItems(copy_, selected);
}

void CategoryEditor::DeleteTabNameClick() {
  ListEditorView& view = form_.Views().listEditor;
  const Language& texts = form_.Texts();
  const auto selected = SelectedEntry();
  if (!selected) return;
  const std::string message =
      texts.Text("Dialogs/DelCatMes") + copy_[*selected] + "\r" + texts.Text("Dialogs/DelCatMes2");
  if (!form_.Views().dialogs.Confirm(message)) return;
  try {
    DeleteCategoryFiles(*selected);
  } catch (const FileError& err) {
    form_.ReportFailure(err);
  }
  view.SetItems(copy_, std::nullopt);
}

void CategoryEditor::DeleteCategoryFiles(int d) {
  Notebook& nb = form_.Files();
  FileSteps steps(nb, form_.Views().trash);
  const int k = static_cast<int>(copy_.size());
  try {
    const std::string own = Notebook::TabListName(d);
    if (auto list = nb.ReadList(own)) {
      const int m = static_cast<int>(list->size());
      // Notes first: a failure part way leaves the tab list to name them.
      for (int j = 0; j < m; ++j) steps.DiscardIfExists(Notebook::NoteName(d, j));
      steps.Discard(own);
    }
    // Upward, so each target has been vacated before it is used; what still
    // stands in a target's way is a stray file and goes to the trash.
    for (int i = d + 1; i < k; ++i) {
      steps.DiscardIfExists(Notebook::TabListName(i - 1));
      auto list = nb.ReadList(Notebook::TabListName(i));
      if (!list) continue;
      const int m = static_cast<int>(list->size());
      steps.Move(Notebook::TabListName(i), Notebook::TabListName(i - 1));
      for (int j = 0; j < m; ++j) {
        steps.DiscardIfExists(Notebook::NoteName(i - 1, j));
        steps.MoveIfExists(Notebook::NoteName(i, j), Notebook::NoteName(i - 1, j));
      }
    }
  } catch (const FileError& err) {
    auto undoErr = steps.Rollback();
    if (undoErr) {
      form_.ReportFailure(err);
      throw *undoErr;
    }
    throw;
  }
  steps.Commit();
  copy_.erase(copy_.begin() + d);
}

bool CategoryEditor::CloseChangesClick() {
  try {
    CommitListEditor();
    return true;
  } catch (const FileError& err) {
    form_.ReportFailure(err);
    return false;
  }
}

void CategoryEditor::CommitListEditor() {
  auto& st = form_.State();
  auto& views = form_.Views();
  // Written first: a failure leaves the main window as it was.
  form_.Files().WriteList(Notebook::CategoryListName(), copy_);
  form_.CategoryList() = copy_;
  views.categories.SetItems(form_.CategoryList());
  const int n = static_cast<int>(copy_.size());
  st.CurrentCategory = (st.LastUsedCategory >= 0 && st.LastUsedCategory < n) ? st.LastUsedCategory : 0;
  try {
    form_.LoadTabs();
  } catch (const FileError&) {
    // The shown note was saved when the editor opened; its text must not go
    // to the file of another position while the editor stays open.
    st.NoteModified = false;
    throw;
  }
  views.categories.Select(st.CurrentCategory);
  st.LastUsedTab = 0;
  try {
    form_.LoadNote();
  } catch (const FileError& err) {
    // The list is committed: the editor closes, showing an empty note.
    views.editor.SetText("");
    views.tabs.SelectTab(st.CurrentTab);
    form_.SubtabView().RefreshTabStrips();
    st.NoteModified = false;
    form_.ReportFailure(err);
  }
}

}  // namespace kelp
