#include "settings/Texts.h"

#include <iterator>

namespace kelp {

namespace {

constexpr TextEntry kTexts[] = {
    {TextId::Dialogs_PrintTab, "Dialogs", "PrintTab", "Print the current Tab"},
    {TextId::Dialogs_TabLabel, "Dialogs", "TabLabel", "Tab Label"},
    {TextId::Dialogs_PrTabs, "Dialogs", "PrTabs", "Print Tabs"},
    {TextId::Dialogs_HeaderText, "Dialogs", "HeaderText", "Header of the text"},
    {TextId::Dialogs_SelTabsForPr, "Dialogs", "SelTabsForPr", "Select Tabs for Print (Shift+Click , Ctrl+Click)"},
    {TextId::Dialogs_SelectAll, "Dialogs", "SelectAll", "Select All"},
    {TextId::Dialogs_DeselectAll, "Dialogs", "DeselectAll", "Deselect All"},
    {TextId::Dialogs_PrErrorMes, "Dialogs", "PrErrorMes", "Please select at least one item"},
    {TextId::Dialogs_Search, "Dialogs", "Search", "Search"},
    {TextId::Dialogs_WordForSearch, "Dialogs", "WordForSearch", "Enter Word to search for"},
    {TextId::Dialogs_AddNewTab, "Dialogs", "AddNewTab", "Add New Tab"},
    {TextId::Dialogs_NameOfTab, "Dialogs", "NameOfTab", "Enter the Name of the new Tab"},
    {TextId::Dialogs_RenTab, "Dialogs", "RenTab", "Rename The Current Tab"},
    {TextId::Dialogs_NewName, "Dialogs", "NewName", "Enter the new name"},
    {TextId::Dialogs_DelTab, "Dialogs", "DelTab", "Delete tab"},
    {TextId::Dialogs_DelMes, "Dialogs", "DelMes", "DELETES NOTES IN TAB"},
    {TextId::Dialogs_MoveToCategory, "Dialogs", "MoveToCategory", "Move to Category"},
    {TextId::Dialogs_SizeOfTabs, "Dialogs", "SizeOfTabs", "Size of the Tabs"},
    {TextId::Dialogs_SizeMes, "Dialogs", "SizeMes", "Enter size in pixels (0 means auto sizing)"},
    {TextId::Dialogs_SizeChars, "Dialogs", "SizeChars", "Enter size in characters"},
    {TextId::Dialogs_Calendar, "Dialogs", "Calendar", "Calendar"},
    {TextId::Dialogs_CalMes, "Dialogs", "CalMes", "Enter the month/year"},
    {TextId::Dialogs_LockWord, "Dialogs", "LockWord", "Locking Word"},
    {TextId::Dialogs_PasswMes, "Dialogs", "PasswMes", "Enter a Password"},
    {TextId::Dialogs_EncrMes, "Dialogs", "EncrMes", "Not Encrypted Or Corrupted File..."},
    {TextId::Dialogs_SelCatFirstMes, "Dialogs", "SelCatFirstMes", "Select a Category first"},
    {TextId::Dialogs_NewCat, "Dialogs", "NewCat", "New"},
    {TextId::Dialogs_NewNameCatMes, "Dialogs", "NewNameCatMes", "Enter the Name of the new Item"},
    {TextId::Dialogs_DelCatMes, "Dialogs", "DelCatMes", "Delete the Category"},
    {TextId::Dialogs_DelCatMes2, "Dialogs", "DelCatMes2", "and the Corresponding Notes into it?"},
    {TextId::Dialogs_RenameCatMes, "Dialogs", "RenameCatMes", "Rename the Category"},
    {TextId::DialogButt_AddCat, "DialogButt", "AddCat", "Add"},
    {TextId::DialogButt_DeleteCat, "DialogButt", "DeleteCat", "Delete"},
    {TextId::DialogButt_RenameCat, "DialogButt", "RenameCat", "Rename"},
    {TextId::DialogButt_CloseButton, "DialogButt", "CloseButton", "Close"},
};
static_assert(std::size(kTexts) == static_cast<size_t>(TextId::Count));

}  // namespace

std::span<const TextEntry> TextTable() { return kTexts; }

Language::Language() { ResetToEnglish(); }

void Language::ResetToEnglish() {
  texts_.assign(static_cast<size_t>(TextId::Count), std::string());
  for (const auto& t : kTexts) texts_[static_cast<size_t>(t.id)] = std::string(t.english);
}

bool Language::Set(std::string_view section, std::string_view key, std::string text) {
  for (const auto& t : kTexts) {
    if (t.section == section && t.key == key) {
      texts_[static_cast<size_t>(t.id)] = std::move(text);
      return true;
    }
  }
  return false;
}

}  // namespace kelp
