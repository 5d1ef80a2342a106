#include "store/CategoryEditor.h"

#include "base/Session.h"
#include "ports/Ports.h"
#include "settings/Texts.h"
#include "base/CommandTable.h"
#include "base/Commands.h"

namespace kelp {

CategoryEditor::CategoryEditor(Session& session, Dialogs& boxes, NotebookTransactions& notebook, Commands& commands,
                               const Language& texts, ListEditorView& view)
    : session_(session), boxes_(boxes), texts_(texts), view_(view), notebook_(notebook) {
  commands.Register(CommandId::EditCategories, this, &CategoryEditor::EditCategories);
}

void CategoryEditor::EditCategories() {
  session_.SaveNote();
  session_.RememberPosition();
  copy_ = session_.CategoryList();
  onDisk_ = copy_;
  // The editor's title is the hint of the category box.
  const ListEditorCaptions captions{std::string(ShortHint(texts_.Text(TextId::HintButtons_Categories))),
                                    texts_.Text(TextId::DialogButt_AddCat), texts_.Text(TextId::DialogButt_DeleteCat),
                                    texts_.Text(TextId::DialogButt_RenameCat),
                                    texts_.Text(TextId::DialogButt_CloseButton)};
  view_.ShowModal(captions, copy_, *this);
}

void CategoryEditor::OnAddPressed() {
  auto name =
      boxes_.Prompt(texts_.Text(TextId::Dialogs_NewCat), texts_.Text(TextId::Dialogs_NewNameCatMes), "");
  if (!name) return;
  copy_.push_back(*name);
  // The new category is the one shown after Close.
  session_.SetLastUsed(static_cast<int>(copy_.size()) - 1, session_.State().LastUsedTab);
  view_.SetItems(copy_, view_.SelectedIndex());
}

std::optional<int> CategoryEditor::SelectedEntry() {
  const auto selected = view_.SelectedIndex();
  if (!selected || *selected < 0 || *selected >= static_cast<int>(copy_.size())) {
    boxes_.Info(texts_.Text(TextId::Dialogs_SelCatFirstMes));
    return std::nullopt;
  }
  return selected;
}

void CategoryEditor::OnRenamePressed() {
  const auto selected = SelectedEntry();
  if (!selected) return;
  auto name = boxes_.Prompt(texts_.Text(TextId::Dialogs_RenameCatMes),
                                      texts_.Text(TextId::Dialogs_NewNameCatMes), copy_[*selected]);
  if (!name) return;
  copy_[*selected] = *name;
  view_.SetItems(copy_, selected);
}

void CategoryEditor::OnDeletePressed() {
  const auto selected = SelectedEntry();
  if (!selected) return;
  const std::string message = texts_.Text(TextId::Dialogs_DelCatMes) + copy_[*selected] + "\r" +
                              texts_.Text(TextId::Dialogs_DelCatMes2);
  if (!boxes_.Confirm(message)) return;
  try {
    DeleteCategory(*selected);
  } catch (const FileError& err) {
    session_.ReportFailure(err);
  }
  view_.SetItems(copy_, std::nullopt);
}

void CategoryEditor::DeleteCategory(int d) {
  // The list on disk loses the entry with the files, keeping its other
  // names as they were: adds and renames wait for Close.
  NameList after = onDisk_;
  if (d < static_cast<int>(after.size())) after.erase(after.begin() + d);
  for (const auto& notice : notebook_.DeleteCategoryFiles(d, static_cast<int>(copy_.size()), after))
    boxes_.Info(notice);
  onDisk_ = std::move(after);
  copy_.erase(copy_.begin() + d);
}

bool CategoryEditor::OnClosePressed() {
  try {
    CommitListEditor();
    return true;
  } catch (const FileError& err) {
    session_.ReportFailure(err);
    return false;
  }
}

void CategoryEditor::CommitListEditor() {
  const auto& st = session_.State();
  // Written first: a failure leaves the main window as it was.
  notebook_.WriteCategoryList(copy_);
  const int n = static_cast<int>(copy_.size());
  session_.SetCurrentCategory((st.LastUsedCategory >= 0 && st.LastUsedCategory < n) ? st.LastUsedCategory : 0);
  session_.ShowCategories(copy_);
  try {
    session_.LoadTabs();
  } catch (const FileError&) {
    // The shown note was saved when the editor opened; its text must not go
    // to the file of another position while the editor stays open.
    session_.ForgetEdits();
    throw;
  }
  session_.SetLastUsedTab(0);
  // The list is committed: the editor closes, showing an empty note when
  // the new position's note cannot be read.
  session_.ReloadNote();
}

}  // namespace kelp
