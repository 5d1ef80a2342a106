#pragma once
// The texts of dialogs and messages, named Section/Key, with their built-in
// English wording. A language file may replace them. Code names a text by
// its id, so a misspelt one does not build; the Section/Key names are data,
// what language files use.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelp {

enum class TextId {
  Dialogs_PrintTab,
  Dialogs_TabLabel,
  Dialogs_PrTabs,
  Dialogs_HeaderText,
  Dialogs_SelTabsForPr,
  Dialogs_SelectAll,
  Dialogs_DeselectAll,
  Dialogs_PrErrorMes,
  Dialogs_Search,
  Dialogs_WordForSearch,
  Dialogs_AddNewTab,
  Dialogs_NameOfTab,
  Dialogs_RenTab,
  Dialogs_NewName,
  Dialogs_DelTab,
  Dialogs_DelMes,
  Dialogs_MoveToCategory,
  Dialogs_SizeOfTabs,
  Dialogs_SizeMes,
  Dialogs_SizeChars,
  Dialogs_Calendar,
  Dialogs_CalMes,
  Dialogs_LockWord,
  Dialogs_PasswMes,
  Dialogs_EncrMes,
  Dialogs_SelCatFirstMes,
  Dialogs_NewCat,
  Dialogs_NewNameCatMes,
  Dialogs_DelCatMes,
  Dialogs_DelCatMes2,
  Dialogs_RenameCatMes,
  DialogButt_AddCat,
  DialogButt_DeleteCat,
  DialogButt_RenameCat,
  DialogButt_CloseButton,
  Count
};

struct TextEntry {
  TextId id;
  std::string_view section;
  std::string_view key;
  std::string_view english;
};

std::span<const TextEntry> TextTable();

class Language {
 public:
  Language();
  const std::string& Text(TextId id) const { return texts_[static_cast<size_t>(id)]; }
  // Replaces the text of Section/Key; false when there is no such text.
  bool Set(std::string_view section, std::string_view key, std::string text);
  void ResetToEnglish();

 private:
  std::vector<std::string> texts_;
};

}  // namespace kelp
