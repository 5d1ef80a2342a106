#pragma once
// Every text a language file may replace, named Section/Key, with its
// built-in English wording: the menu captions (MainMenu), the tool button
// hints (HintButtons), and the texts of dialogs and messages (Dialogs,
// DialogButt). Code names a text by its id, so a misspelt one does not
// build; the Section/Key names are data, what language files use.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelp {

enum class TextId {
  MainMenu_File,
  MainMenu_Open,
  MainMenu_Save,
  MainMenu_SaveAs,
  MainMenu_PrintCurTab,
  MainMenu_PrintTabs,
  MainMenu_PrinterSetup,
  MainMenu_ChangeWorkingFolder,
  MainMenu_PreviousWorkingfolder,
  MainMenu_Exit,
  MainMenu_EditMenu,
  MainMenu_Undo,
  MainMenu_Cut,
  MainMenu_Copy,
  MainMenu_Paste,
  MainMenu_SearchMenu,
  MainMenu_Search,
  MainMenu_SearchNext,
  MainMenu_TabsMenu,
  MainMenu_MoveLeft,
  MainMenu_MoveRight,
  MainMenu_NewTab,
  MainMenu_RenameTab,
  MainMenu_DeleteTab,
  MainMenu_DuplicateNote,
  MainMenu_MoveToCategory,
  MainMenu_TabsSize,
  MainMenu_NextTab,
  MainMenu_PrevTab,
  MainMenu_CategoriesMenu,
  MainMenu_EditCat,
  MainMenu_NextCategory,
  MainMenu_PrevCategory,
  MainMenu_TableMenu,
  MainMenu_ShowNoteAsTable,
  MainMenu_HelpOnTables,
  MainMenu_AddBlankColumn,
  MainMenu_AddBlankRow,
  MainMenu_InsertBlankColumn,
  MainMenu_InsertBlankRow,
  MainMenu_CutColumn,
  MainMenu_CopyColumn,
  MainMenu_PasteColumn,
  MainMenu_CutRow,
  MainMenu_CopyRow,
  MainMenu_PasteRow,
  MainMenu_TableOptions,
  MainMenu_ShowVerticalLines,
  MainMenu_ShowHorizontalLines,
  MainMenu_GoodiesMenu,
  MainMenu_DateStamp,
  MainMenu_DateStampCompact,
  MainMenu_TimeStamp,
  MainMenu_TimeAndDate,
  MainMenu_SaveEncrypted,
  MainMenu_SaveEncryptedStrong,
  MainMenu_DecryptText,
  MainMenu_SameColor,
  MainMenu_RandomColor,
  MainMenu_Cursor,
  MainMenu_ToolbarHandPoint,
  MainMenu_UpTabsHandPoint,
  MainMenu_BottomTabsHandPoint,
  MainMenu_CoolbarTexture,
  MainMenu_AddAlphabeticalIndex,
  MainMenu_AddMonthlyCalendar1,
  MainMenu_AddMonthlyCalendar2,
  MainMenu_OptionsMenu,
  MainMenu_ShowSubm,
  MainMenu_ShowToolbar,
  MainMenu_ShowMenu,
  MainMenu_Wraplines,
  MainMenu_MultiRowTabs,
  MainMenu_StayOnTop,
  MainMenu_ShowVerticalToolBar,
  MainMenu_PositionVerticalToolbar,
  MainMenu_LeftBar,
  MainMenu_RightBar,
  MainMenu_ShowSubtabsOnNotes,
  MainMenu_ShowSubtabsOnTables,
  MainMenu_SubtabsSize,
  MainMenu_EnableDoubleClick,
  MainMenu_Fonts,
  MainMenu_FontSize,
  MainMenu_IncreaseF,
  MainMenu_DecreaseF,
  MainMenu_LockTabsPosition,
  MainMenu_LockText,
  MainMenu_SaveWhileTyping,
  MainMenu_MinOnTray,
  MainMenu_ImageBackColor,
  MainMenu_HelpMenu,
  MainMenu_Help,
  MainMenu_About,
  HintButtons_SaveTheCurrentNote,
  HintButtons_MoveLeft,
  HintButtons_MoveRight,
  HintButtons_NewTab,
  HintButtons_RenameTab,
  HintButtons_DeleteTab,
  HintButtons_Undo,
  HintButtons_Cut,
  HintButtons_Copy,
  HintButtons_Paste,
  HintButtons_Search,
  HintButtons_SearchNext,
  HintButtons_CreateSubtab,
  HintButtons_EditCategories,
  HintButtons_Categories,
  HintButtons_Help,
  HintButtons_Exit,
  HintButtons_OpenHTMLpage,
  HintButtons_SendMail,
  HintButtons_DateStamp,
  HintButtons_DateStampCompact,
  HintButtons_TimeStamp,
  HintButtons_ShowTable,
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
  Dialogs_WelcomeMes,
  DialogButt_AddCat,
  DialogButt_DeleteCat,
  DialogButt_RenameCat,
  DialogButt_CloseButton,
  DialogButt_WelcomeSample,
  DialogButt_WelcomeHelp,
  DialogButt_WelcomeClose,
  MainMenu_EarlierVersions,
  Dialogs_VersionsTitle,
  Dialogs_NoVersionsMes,
  DialogButt_RestoreVersion,
  DialogButt_CancelVersion,
  Count
};

// What a text is to the window.
enum class TextUse {
  Held,     // Dialogs, DialogButt: shown by the module that names its id
  Caption,  // MainMenu: the caption of `entry` (and of `also`)
  Hint,     // HintButtons: the hint of `entry` (and the caption of `also`)
};

struct TextEntry {
  TextId id;
  std::string_view section;
  std::string_view key;
  // MainMenu and HintButtons: the entry's caption or hint in the command
  // table (base/CommandTable.cpp), which is what it shows before a language
  // file is read.
  std::string_view english;
  TextUse use = TextUse::Held;
  // The command-table entry the text is the caption or hint of.
  std::string_view entry = {};
  // A further entry that takes the same text as its caption: a main-menu
  // entry's popup twin (ShowasTable1 for ShowInTableForm1 too), and for the
  // hints of `line` and `categorBt` the popup entries of their commands.
  std::string_view also = {};
};

// In reading order: MainMenu, HintButtons, Dialogs, DialogButt; row i has
// id i.
std::span<const TextEntry> TextTable();
const TextEntry& TextEntryOf(TextId id);

class Language {
 public:
  // Every text English, as the window's design shows it.
  Language();
  const std::string& Text(TextId id) const { return texts_[static_cast<size_t>(id)]; }
  void Set(TextId id, std::string text) { texts_[static_cast<size_t>(id)] = std::move(text); }
  // Replaces the text of Section/Key; false when there is no such text.
  bool Set(std::string_view section, std::string_view key, std::string text);
  void ResetToEnglish();

 private:
  std::vector<std::string> texts_;
};

// LoadLanguage over a language file's bytes (empty when there is no file):
// a MainMenu or HintButtons key that the file lacks keeps the text the
// entry shows now (less its trailing blanks), a Dialogs or DialogButt key
// gives back English. Values are read as IniFile reads them.
void LoadLanguage(Language& language, std::string_view iniBytes);

// The caption or hint each command-table entry shows for the language, in
// table order: after LoadLanguage the window sets each of them.
struct EntryText {
  std::string_view entry;
  TextUse use;  // Caption or Hint
  std::string_view text;
};
std::vector<EntryText> EntryTexts(const Language& language);

// "&Build in English": the name stored, a file that normally does not
// exist, so the next start is English; and the message it shows.
inline constexpr std::string_view kBuiltInEnglishName = "none";
inline constexpr std::string_view kRestartForEnglishMessage = "Restart the program to see the English version";
// "Load from File..." opens the file dialog with this name preset.
inline constexpr std::string_view kLanguageFilePattern = "L*.ini";

}  // namespace kelp
