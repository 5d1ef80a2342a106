#include "settings/Texts.h"

#include <stdexcept>

namespace kelp {

namespace {

constexpr TextEntry kTexts[] = {
    {"Dialogs", "PrintTab", "Print the current Tab"},
    {"Dialogs", "TabLabel", "Tab Label"},
    {"Dialogs", "PrTabs", "Print Tabs"},
    {"Dialogs", "HeaderText", "Header of the text"},
    {"Dialogs", "SelTabsForPr", "Select Tabs for Print (Shift+Click , Ctrl+Click)"},
    {"Dialogs", "SelectAll", "Select All"},
    {"Dialogs", "DeselectAll", "Deselect All"},
    {"Dialogs", "PrErrorMes", "Please select at least one item"},
    {"Dialogs", "Search", "Search"},
    {"Dialogs", "WordForSearch", "Enter Word to search for"},
    {"Dialogs", "AddNewTab", "Add New Tab"},
    {"Dialogs", "NameOfTab", "Enter the Name of the new Tab"},
    {"Dialogs", "RenTab", "Rename The Current Tab"},
    {"Dialogs", "NewName", "Enter the new name"},
    {"Dialogs", "DelTab", "Delete tab"},
    {"Dialogs", "DelMes", "DELETES NOTES IN TAB"},
    {"Dialogs", "MoveToCategory", "Move to Category"},
    {"Dialogs", "SizeOfTabs", "Size of the Tabs"},
    {"Dialogs", "SizeMes", "Enter size in pixels (0 means auto sizing)"},
    {"Dialogs", "SizeChars", "Enter size in characters"},
    {"Dialogs", "Calendar", "Calendar"},
    {"Dialogs", "CalMes", "Enter the month/year"},
    {"Dialogs", "LockWord", "Locking Word"},
    {"Dialogs", "PasswMes", "Enter a Password"},
    {"Dialogs", "EncrMes", "Not Encrypted Or Corrupted File..."},
    {"Dialogs", "SelCatFirstMes", "Select a Category first"},
    {"Dialogs", "NewCat", "New"},
    {"Dialogs", "NewNameCatMes", "Enter the Name of the new Item"},
    {"Dialogs", "DelCatMes", "Delete the Category"},
    {"Dialogs", "DelCatMes2", "and the Corresponding Notes into it?"},
    {"Dialogs", "RenameCatMes", "Rename the Category"},
    {"DialogButt", "AddCat", "Add"},
    {"DialogButt", "DeleteCat", "Delete"},
    {"DialogButt", "RenameCat", "Rename"},
    {"DialogButt", "CloseButton", "Close"},
};

}  // namespace

std::span<const TextEntry> TextTable() { return kTexts; }

Language::Language() { ResetToEnglish(); }

void Language::ResetToEnglish() {
  texts_.clear();
  for (const auto& t : kTexts) texts_[std::string(t.section) + "/" + std::string(t.key)] = std::string(t.english);
}

const std::string& Language::Text(std::string_view sectionKey) const {
  auto it = texts_.find(sectionKey);
  // A key missing from the table is a programming error, not a user one.
  if (it == texts_.end()) throw std::logic_error("unknown text " + std::string(sectionKey));
  return it->second;
}

void Language::Set(std::string_view sectionKey, std::string text) {
  texts_[std::string(sectionKey)] = std::move(text);
}

}  // namespace kelp
