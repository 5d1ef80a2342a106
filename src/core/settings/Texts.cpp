/*
 * Keeps the program's built-in English wording in one compile-time table and lets a language file
 * replace it text by text. The table and a Language share one index: row i of the table and slot i
 * of texts_ both belong to the TextId with value i, and static assertions hold the table to that.
 * A Language starts in English; LoadLanguage then looks up each row's section and key in the ini
 * bytes and stores what it finds. EntryTexts runs last, turning the finished Language into a flat
 * list of entry name, use and text. Loading a language after that list was built calls for a new
 * list.
 */
#include "settings/Texts.h"

#include <cstdint>
#include <iterator>

#include "settings/IniFile.h"

namespace kelp {

namespace {

// Each row gives the id, the ini section and key, the English text, its use, and up to two entry
// names that receive it. Section and key are what a language file is searched for, so renaming
// either one cuts existing translations off from their text. Rows that end after the English text
// leave the remaining fields to TextEntry's own defaults. The order is that of TextId and not of
// the sections: MainMenu_EarlierVersions stands near the end, after DialogButt rows, because its
// id does. The & in captions and the | in hints are ordinary characters to this code and are
// passed on as written.
constexpr TextEntry kTexts[] = {
    {TextId::MainMenu_File, "MainMenu", "File", "&File", TextUse::Caption, "File1", ""},
    {TextId::MainMenu_Open, "MainMenu", "Open", "&Open...", TextUse::Caption, "LoadTabFromFile1", ""},
    {TextId::MainMenu_Save, "MainMenu", "Save", "&Save", TextUse::Caption, "Save1", "Save2"},
    {TextId::MainMenu_SaveAs, "MainMenu", "SaveAs", "Save &As...", TextUse::Caption, "SaveTabtoFile1", ""},
    {TextId::MainMenu_PrintCurTab, "MainMenu", "PrintCurTab", "&Print current Tab...", TextUse::Caption, "Print1", ""},
    {TextId::MainMenu_PrintTabs, "MainMenu", "PrintTabs", "P&rint Tabs...", TextUse::Caption, "PrintTabs1", ""},
    {TextId::MainMenu_PrinterSetup, "MainMenu", "PrinterSetup", "Printer Set&up...", TextUse::Caption, "PrinterSetup1", ""},
    {TextId::MainMenu_ChangeWorkingFolder, "MainMenu", "ChangeWorkingFolder", "Change &Working folder...", TextUse::Caption, "Changeworkingfolder1", ""},
    {TextId::MainMenu_PreviousWorkingfolder, "MainMenu", "PreviousWorkingfolder", "Pre&vious Working folder", TextUse::Caption, "LastWorkingfolder1", ""},
    {TextId::MainMenu_Exit, "MainMenu", "Exit", "&Exit", TextUse::Caption, "Exit2", "Exit1"},
    {TextId::MainMenu_EditMenu, "MainMenu", "EditMenu", "&Edit", TextUse::Caption, "Edit3", ""},
    {TextId::MainMenu_Undo, "MainMenu", "Undo", "&Undo", TextUse::Caption, "Undo1", ""},
    {TextId::MainMenu_Cut, "MainMenu", "Cut", "Cu&t", TextUse::Caption, "cut1", ""},
    {TextId::MainMenu_Copy, "MainMenu", "Copy", "&Copy", TextUse::Caption, "Copy1", ""},
    {TextId::MainMenu_Paste, "MainMenu", "Paste", "&Paste", TextUse::Caption, "Paste1", ""},
    {TextId::MainMenu_SearchMenu, "MainMenu", "SearchMenu", "&Search", TextUse::Caption, "Search1", ""},
    {TextId::MainMenu_Search, "MainMenu", "Search", "&Search...", TextUse::Caption, "Search2", ""},
    {TextId::MainMenu_SearchNext, "MainMenu", "SearchNext", "Search &Next", TextUse::Caption, "SearchNext1", ""},
    {TextId::MainMenu_TabsMenu, "MainMenu", "TabsMenu", "&Tabs", TextUse::Caption, "Tabs1", ""},
    {TextId::MainMenu_MoveLeft, "MainMenu", "MoveLeft", "&<- Move Left ", TextUse::Caption, "MoveLeft2", "Moveleft1"},
    {TextId::MainMenu_MoveRight, "MainMenu", "MoveRight", "Move Right -&>", TextUse::Caption, "MoveRight2", "Moveright1"},
    {TextId::MainMenu_NewTab, "MainMenu", "NewTab", "&New Tab...", TextUse::Caption, "AddNewTab2", "AddNewTab1"},
    {TextId::MainMenu_RenameTab, "MainMenu", "RenameTab", "&Rename Tab...", TextUse::Caption, "RenameTab2", "RenameTab1"},
    {TextId::MainMenu_DeleteTab, "MainMenu", "DeleteTab", "&Delete Tab...", TextUse::Caption, "DeleteTab2", "DeleteTab1"},
    {TextId::MainMenu_DuplicateNote, "MainMenu", "DuplicateNote", "D&uplicate Note...", TextUse::Caption, "DuplicateNote1", ""},
    {TextId::MainMenu_MoveToCategory, "MainMenu", "MoveToCategory", "&Move To Category...", TextUse::Caption, "MoveToCategorie1", ""},
    {TextId::MainMenu_TabsSize, "MainMenu", "TabsSize", "Tabs &Size...", TextUse::Caption, "TabsSizeInThisCategory1", ""},
    {TextId::MainMenu_NextTab, "MainMenu", "NextTab", "Next Tab", TextUse::Caption, "NextTab1", ""},
    {TextId::MainMenu_PrevTab, "MainMenu", "PrevTab", "Prev Tab", TextUse::Caption, "PrevTab1", ""},
    {TextId::MainMenu_CategoriesMenu, "MainMenu", "CategoriesMenu", "&Categories", TextUse::Caption, "Categories1", ""},
    {TextId::MainMenu_EditCat, "MainMenu", "EditCat", "&Edit...", TextUse::Caption, "Edit1", ""},
    {TextId::MainMenu_NextCategory, "MainMenu", "NextCategory", "Next Category", TextUse::Caption, "NextCategory1", ""},
    {TextId::MainMenu_PrevCategory, "MainMenu", "PrevCategory", "Prev Category", TextUse::Caption, "DownCategory1", ""},
    {TextId::MainMenu_TableMenu, "MainMenu", "TableMenu", "Ta&ble", TextUse::Caption, "Table1", ""},
    {TextId::MainMenu_ShowNoteAsTable, "MainMenu", "ShowNoteAsTable", "&Show The  Note as a Table", TextUse::Caption, "ShowInTableForm1", "ShowasTable1"},
    {TextId::MainMenu_HelpOnTables, "MainMenu", "HelpOnTables", "&Help on Tables", TextUse::Caption, "HelponTables1", ""},
    {TextId::MainMenu_AddBlankColumn, "MainMenu", "AddBlankColumn", "Add Blank &Column", TextUse::Caption, "AddBlankColumn1", "AddBlankColumn2"},
    {TextId::MainMenu_AddBlankRow, "MainMenu", "AddBlankRow", "Add Blank &Row", TextUse::Caption, "AddBlankRow1", "AddBlankRow2"},
    {TextId::MainMenu_InsertBlankColumn, "MainMenu", "InsertBlankColumn", "Insert Blank Column", TextUse::Caption, "InsertBlankColumn1", "InsertColumn1"},
    {TextId::MainMenu_InsertBlankRow, "MainMenu", "InsertBlankRow", "Insert Blank Row", TextUse::Caption, "InsertBlankRow1", "InsertRow1"},
    {TextId::MainMenu_CutColumn, "MainMenu", "CutColumn", "Cut Column", TextUse::Caption, "CutColumn2", "CutColumn1"},
    {TextId::MainMenu_CopyColumn, "MainMenu", "CopyColumn", "Copy Column", TextUse::Caption, "CopyColumn2", "CopyColumn1"},
    {TextId::MainMenu_PasteColumn, "MainMenu", "PasteColumn", "Paste Column", TextUse::Caption, "PasteColumn2", "PasteColumn1"},
    {TextId::MainMenu_CutRow, "MainMenu", "CutRow", "Cut Row", TextUse::Caption, "CutRow2", "CutRow1"},
    {TextId::MainMenu_CopyRow, "MainMenu", "CopyRow", "Copy Row", TextUse::Caption, "CopyRow2", "CopyRow1"},
    {TextId::MainMenu_PasteRow, "MainMenu", "PasteRow", "Paste Row", TextUse::Caption, "PasteRow2", "PasteRow1"},
    {TextId::MainMenu_TableOptions, "MainMenu", "TableOptions", "Table &Options", TextUse::Caption, "TableOptions1", ""},
    {TextId::MainMenu_ShowVerticalLines, "MainMenu", "ShowVerticalLines", "Show &Vertical Lines", TextUse::Caption, "ShowVerticalLinesinthetable1", ""},
    {TextId::MainMenu_ShowHorizontalLines, "MainMenu", "ShowHorizontalLines", "Show &Horizontal Lines", TextUse::Caption, "ShowHorizontalLinesinthetable1", ""},
    {TextId::MainMenu_GoodiesMenu, "MainMenu", "GoodiesMenu", "&Goodies", TextUse::Caption, "Goodies1", ""},
    {TextId::MainMenu_DateStamp, "MainMenu", "DateStamp", "&Date Stamp", TextUse::Caption, "DateStamp1", ""},
    {TextId::MainMenu_DateStampCompact, "MainMenu", "DateStampCompact", "Date Stamp compac&t", TextUse::Caption, "DateStampcompact1", ""},
    {TextId::MainMenu_TimeStamp, "MainMenu", "TimeStamp", "&Time Stamp", TextUse::Caption, "TimeStamp1", ""},
    {TextId::MainMenu_TimeAndDate, "MainMenu", "TimeAndDate", "Time a&nd Date Stamp", TextUse::Caption, "TimeAndDateStamp1", ""},
    {TextId::MainMenu_SaveEncrypted, "MainMenu", "SaveEncrypted", "Save Tab En&crypted to File...", TextUse::Caption, "Encrypttext1", ""},
    {TextId::MainMenu_SaveEncryptedStrong, "MainMenu", "SaveEncryptedStrong", "Save Tab Encrypted (&strong)...", TextUse::Caption, "Encrypttextstrong1", ""},
    {TextId::MainMenu_DecryptText, "MainMenu", "DecryptText", "Decry&pt text...", TextUse::Caption, "Decrypttext1", ""},
    {TextId::MainMenu_SameColor, "MainMenu", "SameColor", "Same &Color...", TextUse::Caption, "Color1", "Color2"},
    {TextId::MainMenu_RandomColor, "MainMenu", "RandomColor", "&Random color", TextUse::Caption, "Randomcolor2", "Randomcolor1"},
    {TextId::MainMenu_Cursor, "MainMenu", "Cursor", "C&ursor", TextUse::Caption, "Cursor1", ""},
    {TextId::MainMenu_ToolbarHandPoint, "MainMenu", "ToolbarHandPoint", "&Toolbar HandPoint", TextUse::Caption, "ToolbarHandPoint1", ""},
    {TextId::MainMenu_UpTabsHandPoint, "MainMenu", "UpTabsHandPoint", "&Up Tabs HandPoint", TextUse::Caption, "UpTabs1", ""},
    {TextId::MainMenu_BottomTabsHandPoint, "MainMenu", "BottomTabsHandPoint", "&Bottom Tabs HandPoint", TextUse::Caption, "BottomTabs1", ""},
    {TextId::MainMenu_CoolbarTexture, "MainMenu", "CoolbarTexture", "Coolbar Te&xture", TextUse::Caption, "CoolbarTexture1", ""},
    {TextId::MainMenu_AddAlphabeticalIndex, "MainMenu", "AddAlphabeticalIndex", "Add an A&lphabetical index", TextUse::Caption, "AddaCategorylikePhoneCatalogue1", ""},
    {TextId::MainMenu_AddMonthlyCalendar1, "MainMenu", "AddMonthlyCalendar1", "Add a Monthly Calendar index &1st...", TextUse::Caption, "AddaTableasMonthCalendar1", ""},
    {TextId::MainMenu_AddMonthlyCalendar2, "MainMenu", "AddMonthlyCalendar2", "Add a Monthly Calendar index &2nd...", TextUse::Caption, "AddaMonthlyCalendarindex2nd1", ""},
    {TextId::MainMenu_OptionsMenu, "MainMenu", "OptionsMenu", "&Options", TextUse::Caption, "Options1", ""},
    {TextId::MainMenu_ShowSubm, "MainMenu", "ShowSubm", "Sho&w", TextUse::Caption, "Show1", ""},
    {TextId::MainMenu_ShowToolbar, "MainMenu", "ShowToolbar", "&Toolbar", TextUse::Caption, "ShowToolbar2", "ShowToolbar1"},
    {TextId::MainMenu_ShowMenu, "MainMenu", "ShowMenu", "&Menu", TextUse::Caption, "ShowMenu2", "ShowMenu1"},
    {TextId::MainMenu_Wraplines, "MainMenu", "Wraplines", "&Wrap lines", TextUse::Caption, "Wraplines2", "Wraplines1"},
    {TextId::MainMenu_MultiRowTabs, "MainMenu", "MultiRowTabs", "Multi-&Row tabs", TextUse::Caption, "Multilinetabs2", "Multilinetabs1"},
    {TextId::MainMenu_StayOnTop, "MainMenu", "StayOnTop", "&Stay on Top", TextUse::Caption, "StayonTop2", "StayonTop1"},
    {TextId::MainMenu_ShowVerticalToolBar, "MainMenu", "ShowVerticalToolBar", "&Vertical ToolBar", TextUse::Caption, "ShowTheGoodiesToolBar1", ""},
    {TextId::MainMenu_PositionVerticalToolbar, "MainMenu", "PositionVerticalToolbar", "&Position of the Vertical Toolbar", TextUse::Caption, "PositionoftheGoodiesTbar1", ""},
    {TextId::MainMenu_LeftBar, "MainMenu", "LeftBar", "&Left", TextUse::Caption, "LeftTheToolbar1", ""},
    {TextId::MainMenu_RightBar, "MainMenu", "RightBar", "&Right", TextUse::Caption, "RightTheToolbar1", ""},
    {TextId::MainMenu_ShowSubtabsOnNotes, "MainMenu", "ShowSubtabsOnNotes", "Subtabs on &notes", TextUse::Caption, "ShowSubtabsNote1", ""},
    {TextId::MainMenu_ShowSubtabsOnTables, "MainMenu", "ShowSubtabsOnTables", "Subtabs on ta&bles", TextUse::Caption, "ShowSubtabsImgTables1", ""},
    {TextId::MainMenu_SubtabsSize, "MainMenu", "SubtabsSize", "Subtabs Si&ze...", TextUse::Caption, "Sizeofthesubtabs1", ""},
    {TextId::MainMenu_EnableDoubleClick, "MainMenu", "EnableDoubleClick", "&Enable Double click for mail or url", TextUse::Caption, "EnableDoubleclickformailorHttp1", ""},
    {TextId::MainMenu_Fonts, "MainMenu", "Fonts", "F&onts...", TextUse::Caption, "Fonts2", "Fonts1"},
    {TextId::MainMenu_FontSize, "MainMenu", "FontSize", "&Font size", TextUse::Caption, "Fontsize2", "fontsize1"},
    {TextId::MainMenu_IncreaseF, "MainMenu", "IncreaseF", "&Increase", TextUse::Caption, "Increase2", "Increase1"},
    {TextId::MainMenu_DecreaseF, "MainMenu", "DecreaseF", "&Decrease", TextUse::Caption, "Decrease2", "Decrease1"},
    {TextId::MainMenu_LockTabsPosition, "MainMenu", "LockTabsPosition", "Lock Tabs Position", TextUse::Caption, "LockTabsPosition1", ""},
    {TextId::MainMenu_LockText, "MainMenu", "LockText", "Lock Text", TextUse::Caption, "LockText1", ""},
    {TextId::MainMenu_SaveWhileTyping, "MainMenu", "SaveWhileTyping", "Save while t&yping", TextUse::Caption, "SaveWhileTyping1", ""},
    {TextId::MainMenu_MinOnTray, "MainMenu", "MinOnTray", "Minimize on Tray", TextUse::Caption, "MinimizeonTray1", ""},
    {TextId::MainMenu_ImageBackColor, "MainMenu", "ImageBackColor", "Image &Background Color...", TextUse::Caption, "BackgroundColor2", "Backgroundcolor1"},
    {TextId::MainMenu_HelpMenu, "MainMenu", "HelpMenu", "&Help", TextUse::Caption, "Help2", ""},
    {TextId::MainMenu_Help, "MainMenu", "Help", "&Help", TextUse::Caption, "Help3", "Help1"},
    {TextId::MainMenu_About, "MainMenu", "About", "&About...", TextUse::Caption, "about2", "About1"},
    {TextId::HintButtons_SaveTheCurrentNote, "HintButtons", "SaveTheCurrentNote", "Save the current Note", TextUse::Hint, "Save", ""},
    {TextId::HintButtons_MoveLeft, "HintButtons", "MoveLeft", "Move the Tab Left", TextUse::Hint, "left3", ""},
    {TextId::HintButtons_MoveRight, "HintButtons", "MoveRight", "Move the Tab Right", TextUse::Hint, "right3", ""},
    {TextId::HintButtons_NewTab, "HintButtons", "NewTab", "New Tab...", TextUse::Hint, "AddNewTab", ""},
    {TextId::HintButtons_RenameTab, "HintButtons", "RenameTab", "Rename the Current Tab...", TextUse::Hint, "RenameTheCurrentTab", ""},
    {TextId::HintButtons_DeleteTab, "HintButtons", "DeleteTab", "Delete the current Tab...", TextUse::Hint, "DeleteTheCurrentTab", ""},
    {TextId::HintButtons_Undo, "HintButtons", "Undo", "Undo|Undo the last action", TextUse::Hint, "UndoButton", ""},
    {TextId::HintButtons_Cut, "HintButtons", "Cut", "Cut|Delete selected item", TextUse::Hint, "CutButton", ""},
    {TextId::HintButtons_Copy, "HintButtons", "Copy", "Copy|Copy selected item to clipboard", TextUse::Hint, "CopyButton", ""},
    {TextId::HintButtons_Paste, "HintButtons", "Paste", "Paste|Paste contents of clipboard", TextUse::Hint, "PasteButton", ""},
    {TextId::HintButtons_Search, "HintButtons", "Search", "Search...", TextUse::Hint, "searchstring", ""},
    {TextId::HintButtons_SearchNext, "HintButtons", "SearchNext", "Search Next", TextUse::Hint, "SearchNextTool", ""},
    {TextId::HintButtons_CreateSubtab, "HintButtons", "CreateSubtab", "Create Subtab", TextUse::Hint, "line", "InsertPageBreak1"},
    {TextId::HintButtons_EditCategories, "HintButtons", "EditCategories", "Edit Categories...", TextUse::Hint, "categorBt", "EditCategories1"},
    {TextId::HintButtons_Categories, "HintButtons", "Categories", "Categories", TextUse::Hint, "Categories", ""},
    {TextId::HintButtons_Help, "HintButtons", "Help", "Help", TextUse::Hint, "HelpB", ""},
    {TextId::HintButtons_Exit, "HintButtons", "Exit", "Exit", TextUse::Hint, "exit4", ""},
    {TextId::HintButtons_OpenHTMLpage, "HintButtons", "OpenHTMLpage", "OpenHTMLpage", TextUse::Hint, "OpenHTMLpage", ""},
    {TextId::HintButtons_SendMail, "HintButtons", "SendMail", "Send Mail", TextUse::Hint, "SendMail", ""},
    {TextId::HintButtons_DateStamp, "HintButtons", "DateStamp", "Date Stamp", TextUse::Hint, "DateButton1", ""},
    {TextId::HintButtons_DateStampCompact, "HintButtons", "DateStampCompact", "Date Stamp compact", TextUse::Hint, "DateButtoncompact", ""},
    {TextId::HintButtons_TimeStamp, "HintButtons", "TimeStamp", "Time Stamp", TextUse::Hint, "TimeButton", ""},
    {TextId::HintButtons_ShowTable, "HintButtons", "ShowTable", "Show the Note as a Table!", TextUse::Hint, "TableButton", ""},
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
    {TextId::Dialogs_WelcomeMes, "Dialogs", "WelcomeMes",
     "New to Kelpmark? The sample notebook shows in a minute what it does; the help tells the rest."},
    {TextId::DialogButt_AddCat, "DialogButt", "AddCat", "Add"},
    {TextId::DialogButt_DeleteCat, "DialogButt", "DeleteCat", "Delete"},
    {TextId::DialogButt_RenameCat, "DialogButt", "RenameCat", "Rename"},
    {TextId::DialogButt_CloseButton, "DialogButt", "CloseButton", "Close"},
    {TextId::DialogButt_WelcomeSample, "DialogButt", "WelcomeSample", "Open the sample notebook"},
    {TextId::DialogButt_WelcomeHelp, "DialogButt", "WelcomeHelp", "Read the help"},
    {TextId::DialogButt_WelcomeClose, "DialogButt", "WelcomeClose", "Close; this is not shown again"},
    {TextId::MainMenu_EarlierVersions, "MainMenu", "EarlierVersions", "Ear&lier Versions...", TextUse::Caption, "EarlierVersions1", ""},
    {TextId::Dialogs_VersionsTitle, "Dialogs", "VersionsTitle", "Earlier Versions"},
    {TextId::Dialogs_NoVersionsMes, "Dialogs", "NoVersionsMes", "No earlier versions of this note are kept."},
    {TextId::DialogButt_RestoreVersion, "DialogButt", "RestoreVersion", "Restore"},
    {TextId::DialogButt_CancelVersion, "DialogButt", "CancelVersion", "Cancel"},
};
// The array takes its length from its rows, so a forgotten row would just make it shorter. The
// order check below cannot see that at the end of the table: without the row for
// DialogButt_CancelVersion, every row left would still sit at its own id. Comparing the length
// with Count closes that gap, so a TextId added without a row stops the build.
static_assert(std::size(kTexts) == static_cast<size_t>(TextId::Count));

// Compares each row's id with its position, at compile time through the assertion below. Lookups
// by id index straight into the table without searching, so a row in the wrong place would
// silently give another id's text.
constexpr bool TextsInIdOrder() {
  // With the first two rows swapped, row 0 would carry MainMenu_Open, whose value is 1, and the
  // check would fail at i = 0.
  for (size_t i = 0; i < std::size(kTexts); ++i)
    if (static_cast<size_t>(kTexts[i].id) != i) return false;
  // Getting here also proves that no id occurs twice, since one of the two rows would have had to
  // sit at an index other than its id.
  return true;
}
// Together with the length check this makes ids and rows match one to one, which TextEntryOf and
// ResetToEnglish both rely on. A new row therefore goes at the place its id has in TextId, not
// beside related texts.
static_assert(TextsInIdOrder(), "row i of the text table must be TextId i");

}  // namespace

// The span views the static array, so it stays valid for the whole run of the program and costs no
// copy.
std::span<const TextEntry> TextTable() { return kTexts; }

// A direct index, with no search and no range check: MainMenu_File has value 0 and gives the first
// row. The id must be a real one; Count is one past the last row and must not be passed. The
// reference points into the static table and does not go stale.
const TextEntry& TextEntryOf(TextId id) { return kTexts[static_cast<size_t>(id)]; }

// A new Language is complete before any file is loaded, so every id already has a slot and a text
// to fall back on.
Language::Language() { ResetToEnglish(); }

// Drops whatever was loaded and returns every text to the table's English. Call it before
// LoadLanguage when switching languages, if nothing of the previous one may show through where the
// new file lacks a key.
void Language::ResetToEnglish() {
  // Sizes the list to one slot per id whatever it held before. This has to come first, because the
  // loop below writes by index and does not grow the list; on construction this is the step that
  // creates the slots.
  texts_.assign(static_cast<size_t>(TextId::Count), std::string());
  // Because the ids run from 0 to Count - 1 without gaps, no slot is left at the empty string
  // assigned above. The English is copied, so later changes to this Language do not touch the
  // table.
  for (const auto& t : kTexts) texts_[static_cast<size_t>(t.id)] = std::string(t.english);
}

// Sets one text by the names a language file uses, for callers that have no TextId. It walks the
// table from the start, so its cost grows with the number of rows; code that knows the id should
// use the overload that takes it, as LoadLanguage does.
bool Language::Set(std::string_view section, std::string_view key, std::string text) {
  for (const auto& t : kTexts) {
    // Both parts must match, since keys repeat between sections: Search exists in MainMenu,
    // HintButtons and Dialogs, with a different English text in each. The comparison is exact, so
    // "mainmenu" does not match "MainMenu". The first match wins, so a new row needs a pair of
    // section and key that is not yet in the table.
    if (t.section == section && t.key == key) {
      // The text is taken as it comes, even when empty; an empty text replaces the old one and
      // does not bring the English back. Moving from it is fine inside the loop because the next
      // line leaves the function.
      texts_[static_cast<size_t>(t.id)] = std::move(text);
      return true;
    }
  }
  // A pair the table does not know changes nothing in the Language; the caller learns of it
  // through false alone.
  return false;
}

// Lays a language file over what the Language already holds; it does not reset first. The loop is
// driven by the table and not by the file, so sections or keys in the file that no row names are
// not looked up.
void LoadLanguage(Language& language, std::string_view iniBytes) {
  const IniFile ini(iniBytes);
  // Key by key in table order, as each default may be the text an earlier
  // key has just set.
  for (const auto& t : kTexts) {
    // The default depends on the use. A Held text that the file lacks goes back to the built-in
    // English, while a caption or hint keeps what the Language holds at that moment. Load one file
    // that translates MainMenu/File and then a second one without that key: the caption stays in
    // the first file's wording, whereas a Held text missing from the second file turns English
    // again.
    const std::string_view fallback = t.use == TextUse::Held ? t.english : std::string_view(language.Text(t.id));
    // Every row is written back, whether its key was found or not, so after the loop each id has
    // been set once by this load.
    language.Set(t.id, ini.Get(t.section, t.key, fallback));
  }
}

// Flattens the Language into one item per entry name, in table order, so that whoever applies the
// texts needs neither ids nor sections. The list reflects the Language at the time of the call.
std::vector<EntryText> EntryTexts(const Language& language) {
  std::vector<EntryText> out;
  for (const auto& t : kTexts) {
    // Held texts belong to no named entry; code that needs one asks the Language for it by id.
    if (t.use == TextUse::Held) continue;
    // The row's own use goes with its first entry, telling the receiver whether the text is meant
    // as a caption or as a hint.
    out.push_back({t.entry, t.use, language.Text(t.id)});
    // The second entry gets the same text but is a caption even when the row itself is a hint. For
    // HintButtons_CreateSubtab the list gets "line" with Hint and then "InsertPageBreak1" with
    // Caption, both reading "Create Subtab" in English. For MainMenu_Save both "Save1" and "Save2"
    // come out as captions. An empty second name means the row has one entry and adds one item.
    if (!t.also.empty()) out.push_back({t.also, TextUse::Caption, language.Text(t.id)});
  }
  return out;
}

}  // namespace kelp
