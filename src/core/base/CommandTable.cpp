/*
 * Holds the program's menus, popups and bars as one flat constant table and offers lookups over
 * it. Each row names its parent row, so the tree lives in text links and row order instead of
 * nested objects. CommandTable hands out the rows to be walked in order, while FindEntry and
 * EntryNamed pick one row by name. MenuName turns a MenuId into the name of a root row, IsRoot
 * tells by kind whether a row starts a tree, and ShortHint cuts a hint at its bar. The functions
 * share only constant data, so they can be called in any order.
 */
#include "base/CommandTable.h"

#include <stdexcept>
#include <string>

namespace kelp {

namespace {

// Columns: command, row name, parent's name, kind, caption, key, hint, handler name, flags, and
// the popup a drop-down opens. Each parent stands above its children, so one pass from the top
// meets LastWorkingfolder1 before LastWorkingDir11. Names must stay unique where they are not
// empty, because lookups stop at the first match. A command is no key: Exit sits in the rows
// Exit2, Exit1, Exit3 and exit4. Flags belong to the row, not the command: AddBlankColumn has
// kTableMenuOnly under Table1 and 0 under PopupMenuOnGrid2. A renamed row must also be renamed in
// its children, in kMoreKeys and in MenuName.
constexpr CommandEntry kEntries[] = {
    {CommandId::None, "MainMenu", "", EntryKind::MenuBar, "", "", "", "", 0, ""},
    {CommandId::None, "File1", "MainMenu", EntryKind::Submenu, "&File", "", "", "", 0, ""},
    {CommandId::OpenFile, "LoadTabFromFile1", "File1", EntryKind::Item, "&Open...", "", "", "LoadTabFromFile1Click", 0, ""},
    {CommandId::Save, "Save1", "File1", EntryKind::Item, "&Save", "Ctrl+S", "", "SaveClick", 0, ""},
    {CommandId::SaveAs, "SaveTabtoFile1", "File1", EntryKind::Item, "Save &As...", "", "", "SaveTabtoFile1Click", 0, ""},
    {CommandId::ShowEarlierVersions, "EarlierVersions1", "File1", EntryKind::Item, "Ear&lier Versions...", "", "", "EarlierVersions1Click", 0, ""},
    {CommandId::None, "", "File1", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::PrintNote, "Print1", "File1", EntryKind::Item, "&Print current Tab...", "Ctrl+P", "", "Print1Click", 0, ""},
    {CommandId::PrintTabs, "PrintTabs1", "File1", EntryKind::Item, "P&rint Tabs...", "", "", "PrintTabs1Click", 0, ""},
    {CommandId::PrinterSetup, "PrinterSetup1", "File1", EntryKind::Item, "Printer Set&up...", "", "", "PrinterSetup1Click", 0, ""},
    {CommandId::None, "", "File1", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::ChangeWorkingFolder, "Changeworkingfolder1", "File1", EntryKind::Item, "Change &Working folder...", "", "", "Changeworkingfolder1Click", 0, ""},
    {CommandId::None, "LastWorkingfolder1", "File1", EntryKind::Submenu, "Pre&vious Working folder", "", "", "", 0, ""},
    {CommandId::OpenPreviousFolder1, "LastWorkingDir11", "LastWorkingfolder1", EntryKind::Item, "LastWorkingDir1", "", "", "LastWorkingDir11Click", kStartHidden, ""},
    {CommandId::OpenPreviousFolder2, "LastWorkingDir21", "LastWorkingfolder1", EntryKind::Item, "LastWorkingDir2", "", "", "LastWorkingDir21Click", kStartHidden, ""},
    {CommandId::OpenPreviousFolder3, "LastWorkingDir31", "LastWorkingfolder1", EntryKind::Item, "LastWorkingDir3", "", "", "LastWorkingDir31Click", kStartHidden, ""},
    {CommandId::None, "", "File1", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::Exit, "Exit2", "File1", EntryKind::Item, "&Exit", "", "", "Exit1Click", 0, ""},
    {CommandId::None, "Edit3", "MainMenu", EntryKind::Submenu, "&Edit", "", "", "", 0, ""},
    {CommandId::Undo, "Undo1", "Edit3", EntryKind::Item, "&Undo", "Ctrl+Z", "", "UndoButtonClick", 0, ""},
    {CommandId::None, "", "Edit3", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::Cut, "cut1", "Edit3", EntryKind::Item, "Cu&t", "Ctrl+X", "", "CutButtonClick", 0, ""},
    {CommandId::Copy, "Copy1", "Edit3", EntryKind::Item, "&Copy", "Ctrl+C", "", "CopyButtonClick", 0, ""},
    {CommandId::Paste, "Paste1", "Edit3", EntryKind::Item, "&Paste", "Ctrl+V", "", "PasteButtonClick", 0, ""},
    {CommandId::None, "Search1", "MainMenu", EntryKind::Submenu, "&Search", "", "", "", 0, ""},
    {CommandId::Search, "Search2", "Search1", EntryKind::Item, "&Search...", "Ctrl+F", "", "searchstringClick", 0, ""},
    {CommandId::SearchNext, "SearchNext1", "Search1", EntryKind::Item, "Search &Next", "F3", "", "SearchNext1Click", 0, ""},
    {CommandId::FindInNotebook, "FindinNotebook1", "Search1", EntryKind::Item, "&Find in Notebook...", "Ctrl+Shift+F", "", "FindinNotebook1Click", 0, ""},
    {CommandId::None, "Tabs1", "MainMenu", EntryKind::Submenu, "&Tabs", "", "", "", 0, ""},
    {CommandId::MoveTabLeft, "MoveLeft2", "Tabs1", EntryKind::Item, "&<- Move Left ", "Ctrl+L", "", "Moveleft1Click", kLockedWithTabs, ""},
    {CommandId::MoveTabRight, "MoveRight2", "Tabs1", EntryKind::Item, "Move Right -&>", "Ctrl+R", "", "Moveright1Click", kLockedWithTabs, ""},
    {CommandId::None, "", "Tabs1", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::AddTab, "AddNewTab2", "Tabs1", EntryKind::Item, "&New Tab...", "Ctrl+N", "", "AddNewTabClick", kLockedWithTabs, ""},
    {CommandId::RenameTab, "RenameTab2", "Tabs1", EntryKind::Item, "&Rename Tab...", "Ctrl+M", "", "RenameTheCurrentTabClick", kLockedWithTabs, ""},
    {CommandId::DeleteTab, "DeleteTab2", "Tabs1", EntryKind::Item, "&Delete Tab...", "Ctrl+D", "", "DeleteTheCurrentTabClick", kLockedWithTabs, ""},
    {CommandId::None, "", "Tabs1", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::DuplicateTab, "DuplicateNote1", "Tabs1", EntryKind::Item, "D&uplicate Note...", "", "", "DuplicateNote1Click", 0, ""},
    {CommandId::MoveTabToCategory, "MoveToCategorie1", "Tabs1", EntryKind::Item, "&Move To Category...", "", "", "MoveToCategorie1Click", 0, ""},
    {CommandId::None, "", "Tabs1", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::ShowNextTab, "NextTab1", "Tabs1", EntryKind::Item, "Next Tab", "Ctrl+Right", "", "NextTab1Click", 0, ""},
    {CommandId::ShowPreviousTab, "PrevTab1", "Tabs1", EntryKind::Item, "Prev Tab", "Ctrl+Left", "", "PrevTab1Click", 0, ""},
    {CommandId::None, "", "Tabs1", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::SetTabSize, "TabsSizeInThisCategory1", "Tabs1", EntryKind::Item, "Tabs &Size...", "", "", "TabsSizeInThisCategory1Click", 0, ""},
    {CommandId::None, "Categories1", "MainMenu", EntryKind::Submenu, "&Categories", "", "", "", 0, ""},
    {CommandId::EditCategories, "Edit1", "Categories1", EntryKind::Item, "&Edit...", "", "", "EditCategories1Click", 0, ""},
    {CommandId::None, "", "Categories1", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::ShowNextCategory, "NextCategory1", "Categories1", EntryKind::Item, "Next Category", "Ctrl+Down", "", "NextCategory1Click", 0, ""},
    {CommandId::ShowPreviousCategory, "DownCategory1", "Categories1", EntryKind::Item, "Prev Category", "Ctrl+Up", "", "DownCategory1Click", 0, ""},
    {CommandId::None, "Table1", "MainMenu", EntryKind::Submenu, "Ta&ble", "", "", "", 0, ""},
    {CommandId::ToggleTableView, "ShowInTableForm1", "Table1", EntryKind::Item, "&Show The  Note as a Table", "Ctrl+T", "", "ShowInTableForm1Click", kCheckable, ""},
    {CommandId::None, "HelponTables1", "Table1", EntryKind::Item, "&Help on Tables", "", "", "", kAlwaysDisabled, ""},
    {CommandId::None, "", "Table1", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::AddBlankColumn, "AddBlankColumn1", "Table1", EntryKind::Item, "Add Blank &Column", "", "", "AddBlankColumn2Click", kTableMenuOnly, ""},
    {CommandId::AddBlankRow, "AddBlankRow1", "Table1", EntryKind::Item, "Add Blank &Row", "", "", "AddBlankRow2Click", kTableMenuOnly, ""},
    {CommandId::None, "", "Table1", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::InsertColumn, "InsertBlankColumn1", "Table1", EntryKind::Item, "Insert Blank Column", "", "", "InsertColumn1Click", kTableMenuOnly, ""},
    {CommandId::InsertRow, "InsertBlankRow1", "Table1", EntryKind::Item, "Insert Blank Row", "", "", "InsertRow1Click", kTableMenuOnly, ""},
    {CommandId::None, "", "Table1", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::CutColumn, "CutColumn2", "Table1", EntryKind::Item, "Cut Column", "", "", "CutColumn1Click", kTableMenuOnly, ""},
    {CommandId::CopyColumn, "CopyColumn2", "Table1", EntryKind::Item, "Copy Column", "", "", "CopyColumn1Click", kTableMenuOnly, ""},
    {CommandId::PasteColumn, "PasteColumn2", "Table1", EntryKind::Item, "Paste Column", "", "", "PasteColumn1Click", kTableMenuOnly, ""},
    {CommandId::None, "", "Table1", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::CutRow, "CutRow2", "Table1", EntryKind::Item, "Cut Row", "", "", "CutRow1Click", kTableMenuOnly, ""},
    {CommandId::CopyRow, "CopyRow2", "Table1", EntryKind::Item, "Copy Row", "", "", "CopyRow1Click", kTableMenuOnly, ""},
    {CommandId::PasteRow, "PasteRow2", "Table1", EntryKind::Item, "Paste Row", "", "", "PasteRow1Click", kTableMenuOnly, ""},
    {CommandId::None, "", "Table1", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::None, "TableOptions1", "Table1", EntryKind::Submenu, "Table &Options", "", "", "", 0, ""},
    {CommandId::ToggleVerticalLines, "ShowVerticalLinesinthetable1", "TableOptions1", EntryKind::Item, "Show &Vertical Lines", "", "", "ShowVerticalLinesinthetable1Click", kCheckable, ""},
    {CommandId::ToggleHorizontalLines, "ShowHorizontalLinesinthetable1", "TableOptions1", EntryKind::Item, "Show &Horizontal Lines", "", "", "ShowHorizontalLinesinthetable1Click", kCheckable, ""},
    {CommandId::None, "Goodies1", "MainMenu", EntryKind::Submenu, "&Goodies", "", "", "", 0, ""},
    {CommandId::StampDate, "DateStamp1", "Goodies1", EntryKind::Item, "&Date Stamp", "Ctrl+F4", "", "DateButton1Click", 0, ""},
    {CommandId::StampCompactDate, "DateStampcompact1", "Goodies1", EntryKind::Item, "Date Stamp compac&t", "Ctrl+F5", "", "DateButtoncompactClick", 0, ""},
    {CommandId::StampTime, "TimeStamp1", "Goodies1", EntryKind::Item, "&Time Stamp", "Ctrl+F6", "", "TimeButtonClick", 0, ""},
    {CommandId::StampTimeAndDate, "TimeAndDateStamp1", "Goodies1", EntryKind::Item, "Time a&nd Date Stamp", "F5", "", "TimeAndDateStamp1Click", 0, ""},
    {CommandId::None, "", "Goodies1", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::SaveEncrypted, "Encrypttext1", "Goodies1", EntryKind::Item, "Save Tab En&crypted to File...", "", "", "Encrypttext1Click", 0, ""},
    {CommandId::SaveEncryptedStrong, "Encrypttextstrong1", "Goodies1", EntryKind::Item, "Save Tab Encrypted (&strong)...", "", "", "EncryptStrong1Click", 0, ""},
    {CommandId::DecryptNote, "Decrypttext1", "Goodies1", EntryKind::Item, "Decry&pt text...", "", "", "Decrypttext1Click", 0, ""},
    {CommandId::None, "", "Goodies1", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::UseOneColour, "Color1", "Goodies1", EntryKind::Item, "Same &Color...", "", "", "Color2Click", kCheckable | kRadio, ""},
    {CommandId::UseRandomColours, "Randomcolor2", "Goodies1", EntryKind::Item, "&Random color", "", "", "Randomcolor1Click", kCheckable | kRadio, ""},
    {CommandId::None, "Cursor1", "Goodies1", EntryKind::Submenu, "C&ursor", "", "", "", 0, ""},
    {CommandId::ToggleToolbarHandCursor, "ToolbarHandPoint1", "Cursor1", EntryKind::Item, "&Toolbar HandPoint", "", "", "ToolbarHandPoint1Click", kCheckable, ""},
    {CommandId::ToggleUpperTabsHandCursor, "UpTabs1", "Cursor1", EntryKind::Item, "&Up Tabs HandPoint", "", "", "UpTabs1Click", kCheckable, ""},
    {CommandId::ToggleLowerTabsHandCursor, "BottomTabs1", "Cursor1", EntryKind::Item, "&Bottom Tabs HandPoint", "", "", "BottomTabs1Click", kCheckable, ""},
    {CommandId::ToggleBarTexture, "CoolbarTexture1", "Goodies1", EntryKind::Item, "Coolbar Te&xture", "", "", "CoolbarTexture1Click", kCheckable, ""},
    {CommandId::None, "", "Goodies1", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::AddAlphabeticalIndex, "AddaCategorylikePhoneCatalogue1", "Goodies1", EntryKind::Item, "Add an A&lphabetical index", "", "", "AddaCategorylikePhoneCatalogue1Click", 0, ""},
    {CommandId::AddCalendarFirst, "AddaTableasMonthCalendar1", "Goodies1", EntryKind::Item, "Add a Monthly Calendar index &1st...", "", "", "AddaTableasMonthCalendar1Click", 0, ""},
    {CommandId::AddCalendarSecond, "AddaMonthlyCalendarindex2nd1", "Goodies1", EntryKind::Item, "Add a Monthly Calendar index &2nd...", "", "", "AddaMonthlyCalendarindex2nd1Click", 0, ""},
    {CommandId::None, "Options1", "MainMenu", EntryKind::Submenu, "&Options", "", "", "", 0, ""},
    {CommandId::None, "Show1", "Options1", EntryKind::Submenu, "Sho&w", "", "", "", 0, ""},
    {CommandId::ToggleToolbar, "ShowToolbar2", "Show1", EntryKind::Item, "&Toolbar", "", "", "ShowToolbar1Click", kCheckable, ""},
    {CommandId::ToggleMenu, "ShowMenu2", "Show1", EntryKind::Item, "&Menu", "", "", "ShowMenu1Click", kCheckable, ""},
    {CommandId::ToggleVerticalBar, "ShowTheGoodiesToolBar1", "Show1", EntryKind::Item, "&Vertical ToolBar", "Ctrl+B", "", "ShowTheGoodiesToolBar1Click", kCheckable, ""},
    {CommandId::None, "", "Show1", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::ToggleSubtabsOnNotes, "ShowSubtabsNote1", "Show1", EntryKind::Item, "Subtabs on &notes", "Ctrl+W", "", "ShowSubtabsNote1Click", kCheckable, ""},
    {CommandId::ToggleSubtabsOnTables, "ShowSubtabsImgTables1", "Show1", EntryKind::Item, "Subtabs on ta&bles", "Ctrl+E", "", "ShowSubtabsImgTables1Click", kCheckable, ""},
    {CommandId::ToggleWrapLines, "Wraplines2", "Options1", EntryKind::Item, "&Wrap lines", "", "", "Wraplines1Click", kCheckable, ""},
    {CommandId::ToggleMultiRowTabs, "Multilinetabs2", "Options1", EntryKind::Item, "Multi-&Row tabs", "", "", "Multilinetabs1Click", kCheckable, ""},
    {CommandId::ToggleStayOnTop, "StayonTop2", "Options1", EntryKind::Item, "&Stay on Top", "", "", "StayonTop1Click", kCheckable, ""},
    {CommandId::ToggleMinimizeToTray, "MinimizeonTray1", "Options1", EntryKind::Item, "Minimize on Tray", "", "", "MinimizeonTray1Click", kCheckable, ""},
    {CommandId::None, "", "Options1", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::None, "PositionoftheGoodiesTbar1", "Options1", EntryKind::Submenu, "&Position of the Vertical Toolbar", "", "", "", 0, ""},
    {CommandId::PutVerticalBarLeft, "LeftTheToolbar1", "PositionoftheGoodiesTbar1", EntryKind::Item, "&Left", "", "", "LeftTheToolbar1Click", kCheckable | kRadio, ""},
    {CommandId::PutVerticalBarRight, "RightTheToolbar1", "PositionoftheGoodiesTbar1", EntryKind::Item, "&Right", "", "", "RightTheToolbar1Click", kCheckable | kRadio, ""},
    {CommandId::None, "", "Options1", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::SetSubtabSize, "Sizeofthesubtabs1", "Options1", EntryKind::Item, "Subtabs Si&ze...", "", "", "Sizeofthesubtabs1Click", 0, ""},
    {CommandId::ToggleDoubleClickOpens, "EnableDoubleclickformailorHttp1", "Options1", EntryKind::Item, "&Enable Double click for mail or url", "", "", "EnableDoubleclickformailorHttp1Click", kCheckable, ""},
    {CommandId::None, "", "Options1", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::ChooseFont, "Fonts2", "Options1", EntryKind::Item, "F&onts...", "", "", "Fonts1Click", 0, ""},
    {CommandId::None, "Fontsize2", "Options1", EntryKind::Submenu, "&Font size", "", "", "", 0, ""},
    {CommandId::IncreaseFont, "Increase2", "Fontsize2", EntryKind::Item, "&Increase", "", "", "Increase1Click", 0, ""},
    {CommandId::DecreaseFont, "Decrease2", "Fontsize2", EntryKind::Item, "&Decrease", "", "", "Decrease1Click", 0, ""},
    {CommandId::None, "", "Options1", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::ToggleTabLock, "LockTabsPosition1", "Options1", EntryKind::Item, "Lock Tabs Position", "", "", "LockTabsPosition1Click", kCheckable, ""},
    {CommandId::ToggleTextLock, "LockText1", "Options1", EntryKind::Item, "Lock Text", "", "", "LockText1Click", kCheckable, ""},
    {CommandId::ToggleSaveWhileTyping, "SaveWhileTyping1", "Options1", EntryKind::Item, "Save while t&yping", "", "", "SaveWhileTyping1Click", kCheckable, ""},
    {CommandId::None, "", "Options1", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::ChooseImageBackground, "BackgroundColor2", "Options1", EntryKind::Item, "Image &Background Color...", "", "", "Backgroundcolor1Click", 0, ""},
    {CommandId::None, "", "Options1", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::None, "Language1", "Options1", EntryKind::Submenu, "&Language", "", "", "", 0, ""},
    {CommandId::UseBuiltInEnglish, "BuildinEnglish1", "Language1", EntryKind::Item, "&Build in English", "", "", "BuildinEnglish1Click", 0, ""},
    {CommandId::LoadLanguageFile, "Loadfromfile1", "Language1", EntryKind::Item, "Load from &File...", "", "", "Loadfromfile1Click", 0, ""},
    {CommandId::None, "Help2", "MainMenu", EntryKind::Submenu, "&Help", "", "", "", 0, ""},
    {CommandId::ShowHelp, "Help3", "Help2", EntryKind::Item, "&Help", "", "", "Help1Click", 0, ""},
    {CommandId::None, "", "Help2", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::OpenSampleNotebook, "OpenSampleNotebook1", "Help2", EntryKind::Item, "Open &Sample Notebook...", "", "", "OpenSampleNotebook1Click", 0, ""},
    {CommandId::ShowConflictCopies, "ConflictCopies1", "Help2", EntryKind::Item, "&Conflict Copies...", "", "", "ConflictCopies1Click", 0, ""},
    {CommandId::ShowAbout, "about2", "Help2", EntryKind::Item, "&About...", "", "", "About1Click", 0, ""},
    {CommandId::None, "PopupMenu1", "", EntryKind::Popup, "", "", "", "", 0, ""},
    {CommandId::MoveTabLeft, "Moveleft1", "PopupMenu1", EntryKind::Item, "<- Move &Left ", "", "", "Moveleft1Click", kLockedWithTabs, ""},
    {CommandId::MoveTabRight, "Moveright1", "PopupMenu1", EntryKind::Item, "Move &Right ->", "", "", "Moveright1Click", kLockedWithTabs, ""},
    {CommandId::AddTab, "AddNewTab1", "PopupMenu1", EntryKind::Item, "&New Tab...", "", "", "AddNewTabClick", 0, ""},
    {CommandId::RenameTab, "RenameTab1", "PopupMenu1", EntryKind::Item, "Rena&me Tab...", "", "", "RenameTheCurrentTabClick", 0, ""},
    {CommandId::DeleteTab, "DeleteTab1", "PopupMenu1", EntryKind::Item, "&Delete Tab...", "", "", "DeleteTheCurrentTabClick", 0, ""},
    {CommandId::None, "", "PopupMenu1", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::EditCategories, "EditCategories1", "PopupMenu1", EntryKind::Item, "Edit &Categories...", "", "", "EditCategories1Click", 0, ""},
    {CommandId::None, "", "PopupMenu1", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::CreateSubtab, "InsertPageBreak1", "PopupMenu1", EntryKind::Item, "Create Su&btab", "", "", "InsertPageBreak1Click", 0, ""},
    {CommandId::None, "", "PopupMenu1", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::ToggleMenu, "ShowMenu1", "PopupMenu1", EntryKind::Item, "&Show Menu", "", "", "ShowMenu1Click", kCheckable, ""},
    {CommandId::ToggleToolbar, "ShowToolbar1", "PopupMenu1", EntryKind::Item, "S&how Toolbar", "", "", "ShowToolbar1Click", kCheckable, ""},
    {CommandId::ToggleWrapLines, "Wraplines1", "PopupMenu1", EntryKind::Item, "&Wrap lines", "", "", "Wraplines1Click", kCheckable, ""},
    {CommandId::ToggleMultiRowTabs, "Multilinetabs1", "PopupMenu1", EntryKind::Item, "&Multiline tabs", "", "", "Multilinetabs1Click", kCheckable, ""},
    {CommandId::ToggleStayOnTop, "StayonTop1", "PopupMenu1", EntryKind::Item, "Stay on To&p", "", "", "StayonTop1Click", kCheckable, ""},
    {CommandId::None, "", "PopupMenu1", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::ChooseFont, "Fonts1", "PopupMenu1", EntryKind::Item, "Fonts...", "", "", "Fonts1Click", 0, ""},
    {CommandId::None, "fontsize1", "PopupMenu1", EntryKind::Submenu, "&Font size", "", "", "", 0, ""},
    {CommandId::IncreaseFont, "Increase1", "fontsize1", EntryKind::Item, "&Increase", "", "", "Increase1Click", 0, ""},
    {CommandId::DecreaseFont, "Decrease1", "fontsize1", EntryKind::Item, "&Decrease", "", "", "Decrease1Click", 0, ""},
    {CommandId::None, "", "PopupMenu1", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::UseOneColour, "Color2", "PopupMenu1", EntryKind::Item, "Same Color...", "", "", "Color2Click", kCheckable | kRadio, ""},
    {CommandId::UseRandomColours, "Randomcolor1", "PopupMenu1", EntryKind::Item, "Random color", "", "", "Randomcolor1Click", kCheckable | kRadio, ""},
    {CommandId::None, "", "PopupMenu1", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::Save, "Save2", "PopupMenu1", EntryKind::Item, "&Save", "", "", "SaveClick", 0, ""},
    {CommandId::None, "", "PopupMenu1", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::ShowHelp, "Help1", "PopupMenu1", EntryKind::Item, "&Help", "", "", "Help1Click", 0, ""},
    {CommandId::ShowAbout, "About1", "PopupMenu1", EntryKind::Item, "&About", "", "", "About1Click", 0, ""},
    {CommandId::None, "", "PopupMenu1", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::Exit, "Exit1", "PopupMenu1", EntryKind::Item, "&Exit", "", "", "Exit1Click", 0, ""},
    {CommandId::None, "PopupMenuOnGrid2", "", EntryKind::Popup, "", "", "", "", 0, ""},
    {CommandId::AddBlankColumn, "AddBlankColumn2", "PopupMenuOnGrid2", EntryKind::Item, "Add Blank &Column", "", "", "AddBlankColumn2Click", 0, ""},
    {CommandId::AddBlankRow, "AddBlankRow2", "PopupMenuOnGrid2", EntryKind::Item, "Add Blank &Row", "", "", "AddBlankRow2Click", 0, ""},
    {CommandId::None, "", "PopupMenuOnGrid2", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::InsertColumn, "InsertColumn1", "PopupMenuOnGrid2", EntryKind::Item, "Insert Blank Column", "", "", "InsertColumn1Click", 0, ""},
    {CommandId::InsertRow, "InsertRow1", "PopupMenuOnGrid2", EntryKind::Item, "Insert Blank Row", "", "", "InsertRow1Click", 0, ""},
    {CommandId::None, "", "PopupMenuOnGrid2", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::CutColumn, "CutColumn1", "PopupMenuOnGrid2", EntryKind::Item, "Cut Column", "", "", "CutColumn1Click", 0, ""},
    {CommandId::CopyColumn, "CopyColumn1", "PopupMenuOnGrid2", EntryKind::Item, "Copy Column", "", "", "CopyColumn1Click", 0, ""},
    {CommandId::PasteColumn, "PasteColumn1", "PopupMenuOnGrid2", EntryKind::Item, "Paste Column", "", "", "PasteColumn1Click", 0, ""},
    {CommandId::None, "", "PopupMenuOnGrid2", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::CutRow, "CutRow1", "PopupMenuOnGrid2", EntryKind::Item, "Cut Row", "", "", "CutRow1Click", 0, ""},
    {CommandId::CopyRow, "CopyRow1", "PopupMenuOnGrid2", EntryKind::Item, "Copy Row", "", "", "CopyRow1Click", 0, ""},
    {CommandId::PasteRow, "PasteRow1", "PopupMenuOnGrid2", EntryKind::Item, "Paste Row", "", "", "PasteRow1Click", 0, ""},
    {CommandId::None, "PopupMenuImage", "", EntryKind::Popup, "", "", "", "", 0, ""},
    {CommandId::None, "DeleteImageNote1", "PopupMenuImage", EntryKind::Item, "&Delete Image Note...", "", "", "", kAlwaysDisabled, ""},
    {CommandId::ChooseImageBackground, "Backgroundcolor1", "PopupMenuImage", EntryKind::Item, "Image &Background Color...", "", "", "Backgroundcolor1Click", 0, ""},
    {CommandId::None, "PopupMenu2Tray", "", EntryKind::Popup, "", "", "", "", 0, ""},
    {CommandId::RestoreFromTray, "Restore1", "PopupMenu2Tray", EntryKind::Item, "&Restore", "", "", "TrayIcon1Click", 0, ""},
    {CommandId::None, "", "PopupMenu2Tray", EntryKind::Separator, "", "", "", "", 0, ""},
    {CommandId::Exit, "Exit3", "PopupMenu2Tray", EntryKind::Item, "E&xit", "", "", "Exit1Click", 0, ""},
    {CommandId::None, "PopupMenuTable2", "", EntryKind::Popup, "", "", "", "", 0, ""},
    {CommandId::ToggleTableView, "ShowasTable1", "PopupMenuTable2", EntryKind::Item, "Show as &Table", "", "", "ShowInTableForm1Click", kCheckable, ""},
    {CommandId::None, "ToolBar", "", EntryKind::ToolBar, "", "", "", "", 0, ""},
    {CommandId::Save, "Save", "ToolBar", EntryKind::Button, "", "", "Save the current Note", "SaveClick", 0, ""},
    {CommandId::MoveTabLeft, "left3", "ToolBar", EntryKind::Button, "", "", "Move the Tab Left", "Moveleft1Click", kLockedWithTabs, ""},
    {CommandId::MoveTabRight, "right3", "ToolBar", EntryKind::Button, "", "", "Move the Tab Right", "Moveright1Click", kLockedWithTabs, ""},
    {CommandId::AddTab, "AddNewTab", "ToolBar", EntryKind::Button, "", "", "New Tab...", "AddNewTabClick", kLockedWithTabs, ""},
    {CommandId::RenameTab, "RenameTheCurrentTab", "ToolBar", EntryKind::Button, "", "", "Rename the Current Tab...", "RenameTheCurrentTabClick", kLockedWithTabs, ""},
    {CommandId::DeleteTab, "DeleteTheCurrentTab", "ToolBar", EntryKind::Button, "", "", "Delete the current Tab...", "DeleteTheCurrentTabClick", kLockedWithTabs, ""},
    {CommandId::None, "", "ToolBar", EntryKind::Divider, "", "", "", "", 0, ""},
    {CommandId::Undo, "UndoButton", "ToolBar", EntryKind::Button, "", "", "Undo|Undo the last action", "UndoButtonClick", 0, ""},
    {CommandId::Cut, "CutButton", "ToolBar", EntryKind::Button, "", "", "Cut|Delete selected item", "CutButtonClick", 0, ""},
    {CommandId::Copy, "CopyButton", "ToolBar", EntryKind::Button, "", "", "Copy|Copy selected item to clipboard", "CopyButtonClick", 0, ""},
    {CommandId::Paste, "PasteButton", "ToolBar", EntryKind::Button, "", "", "Paste|Paste contents of clipboard", "PasteButtonClick", 0, ""},
    {CommandId::None, "ToolBar1", "", EntryKind::ToolBar, "", "", "", "", 0, ""},
    {CommandId::Search, "searchstring", "ToolBar1", EntryKind::Button, "", "", "Search...", "searchstringClick", 0, ""},
    {CommandId::SearchNext, "SearchNextTool", "ToolBar1", EntryKind::Button, "", "", "Search Next", "SearchNext1Click", 0, ""},
    {CommandId::None, "", "ToolBar1", EntryKind::Gap, "", "", "", "", 0, ""},
    {CommandId::CreateSubtab, "line", "ToolBar1", EntryKind::Button, "", "", "Create Subtab", "InsertPageBreak1Click", 0, ""},
    {CommandId::None, "", "ToolBar1", EntryKind::Gap, "", "", "", "", 0, ""},
    {CommandId::EditCategories, "categorBt", "ToolBar1", EntryKind::Button, "", "", "Edit Categories...", "EditCategories1Click", 0, ""},
    {CommandId::None, "Categories", "ToolBar1", EntryKind::ComboBox, "", "", "Categories", "CategoriesChange", 0, ""},
    {CommandId::None, "", "ToolBar1", EntryKind::Gap, "", "", "", "", 0, ""},
    {CommandId::ShowHelp, "HelpB", "ToolBar1", EntryKind::Button, "", "", "Help", "Help1Click", 0, ""},
    {CommandId::None, "", "ToolBar1", EntryKind::Gap, "", "", "", "", 0, ""},
    {CommandId::Exit, "exit4", "ToolBar1", EntryKind::Button, "", "", "Exit", "Exit1Click", 0, ""},
    {CommandId::None, "VerticalBar", "", EntryKind::VerticalBar, "", "", "", "", 0, ""},
    {CommandId::OpenWebAddress, "OpenHTMLpage", "VerticalBar", EntryKind::Button, "", "", "OpenHTMLpage", "OpenHTMLpageClick", 0, ""},
    {CommandId::SendMail, "SendMail", "VerticalBar", EntryKind::Button, "", "", "Send Mail", "SendMailClick", 0, ""},
    {CommandId::CallPhone, "CallPhone1", "VerticalBar", EntryKind::Button, "", "", "Call Phone Number", "CallPhone1Click", 0, ""},
    {CommandId::StampDate, "DateButton1", "VerticalBar", EntryKind::Button, "", "", "Date Stamp", "DateButton1Click", 0, ""},
    {CommandId::StampCompactDate, "DateButtoncompact", "VerticalBar", EntryKind::Button, "", "", "Date Stamp compact", "DateButtoncompactClick", 0, ""},
    {CommandId::StampTime, "TimeButton", "VerticalBar", EntryKind::Button, "", "", "Time Stamp", "TimeButtonClick", 0, ""},
    {CommandId::None, "TableButton", "VerticalBar", EntryKind::DropDown, "", "", "Show the Note as a Table!", "", 0, "PopupMenuTable2"},
};

// A table row has room for one key only, so further keys for the same row stand here, tied to it
// by row name. NextTab1 has Ctrl+Right in its own row and gains Ctrl+Tab and Ctrl+PgDown, three in
// all; PrevTab1 likewise adds two to Ctrl+Left. The names are plain text, so a misspelt one still
// compiles and shows up only when it is looked up. A key added here must not already be used in
// the key column of kEntries.
constexpr MoreKey kMoreKeys[] = {
    {"Ctrl+Tab", "NextTab1"},
    {"Ctrl+Shift+Tab", "PrevTab1"},
    {"Ctrl+PgDown", "NextTab1"},
    {"Ctrl+PgUp", "PrevTab1"},
};

}  // namespace

// The span takes its length from the array, so a row added to kEntries is seen by callers with no
// count to update. It copies nothing: it views an array that lives as long as the program, so the
// span and pointers to its rows may be kept. Rows come out in table order, which carries meaning,
// since separators and gaps have no name and are placed only by where they stand among their
// siblings.
std::span<const CommandEntry> CommandTable() { return kEntries; }

// Works as CommandTable does, a view of a constant array that stays valid for the whole run. A
// caller that wants every key of a row needs both tables: the key column of the row itself, and
// the pairs here whose second part is the row's name. Passing that second part to EntryNamed leads
// back to the row and its command.
std::span<const MoreKey> MoreKeys() { return kMoreKeys; }

// Links the MenuId values used in code to the row names used in the table. Each name returned from
// a case is that of a row with an empty parent, so EntryNamed finds it and IsRoot holds for its
// kind. The children are then the rows whose parent column equals this name. The views point at
// string literals and never expire.
std::string_view MenuName(MenuId id) {
  // There is no default case on purpose of coverage: with switch warnings on, a compiler can point
  // out a MenuId value that was added without a name here. A default would silence that, and the
  // new menu would quietly get the empty name below.
  switch (id) {
    // This name and the next differ by a single digit and both belong to rows of kind ToolBar, so
    // mixing them up gives a valid bar with the wrong buttons. This one holds Save, the tab
    // buttons, Undo and the clipboard buttons.
    case MenuId::ToolBar: return "ToolBar";
    // The second bar holds the search buttons, the category box and Exit. Its row follows the last
    // child of ToolBar in the table, and its children name ToolBar1 as parent, so a search for
    // children must compare whole names; a prefix test for "ToolBar" would take in both bars.
    case MenuId::ToolBar1: return "ToolBar1";
    // This row has a kind of its own, EntryKind::VerticalBar, so code that picks out bars by kind
    // must ask for it as well as for ToolBar. Its last child, TableButton, names PopupMenuTable2
    // in the final column; that popup has no case in this switch and is reached through that
    // column instead.
    case MenuId::VerticalBar: return "VerticalBar";
    // From here on the MenuId name and the row name have little in common, so the pairing can only
    // be checked against the table. PopupMenu1 is the popup with the tab commands, from Moveleft1
    // down to Exit1, and it contains a submenu of its own, fontsize1.
    case MenuId::TabPopup: return "PopupMenu1";
    // PopupMenuOnGrid2 repeats the row and column commands of the Table1 menu under different row
    // names: CutColumn is CutColumn1 here and CutColumn2 there. To reach the popup's copy, look up
    // the name ending as it does in this popup, not the command.
    case MenuId::GridPopup: return "PopupMenuOnGrid2";
    // This popup has two rows. DeleteImageNote1 has no command, no handler and the flag
    // kAlwaysDisabled, so only Backgroundcolor1 carries something to run, the same command as
    // BackgroundColor2 in the Options1 menu. Those two names differ in the case of one letter as
    // well as in the digit.
    case MenuId::PicturePopup: return "PopupMenuImage";
    // The tray popup is the one place where RestoreFromTray occurs, next to a further Exit row,
    // Exit3. Removing its rows would therefore leave the restore command without any entry in the
    // table.
    case MenuId::TrayPopup: return "PopupMenu2Tray";
  }
  // Reached only when the value matches none of the cases, for example a number cast to MenuId.
  // The result is an empty view, which FindEntry answers with nullptr and EntryNamed with an
  // exception, so an unnamed menu is not mistaken for some row. The line also gives the function a
  // result on every path.
  return {};
}

// Goes through the table from the top and returns the first row with exactly this name, or nullptr
// when there is none. Case counts: "Save" skips Save1 and Save2 and finds the toolbar button,
// while "save" finds nothing. The pointer leads into the constant table, so it is not to be freed
// and stays valid. Use this where a missing name is an ordinary outcome, and EntryNamed where it
// is a mistake.
const CommandEntry* FindEntry(std::string_view name) {
  // Separators, dividers and gaps all have an empty name. Without this test an empty request would
  // match the first of them, the separator after EarlierVersions1, and the caller would get a row
  // that stands for nothing.
  if (name.empty()) return nullptr;
  // The loop variable has to be a reference. With a plain copy, the address returned below would
  // be that of a local that ends with the loop step, not of the row in the table. The scan is
  // linear, which suits a table of this size; a caller with many lookups could keep the pointers
  // it gets.
  for (const auto& e : kEntries)
    if (e.name == name) return &e;
  // The whole table was compared without a match. A caller must test for this before using the
  // pointer.
  return nullptr;
}

// The strict form of FindEntry, for names fixed in the code, such as those in kMoreKeys or from
// MenuName. It returns a reference, so callers need no null test, and a name that has drifted from
// the table fails at the lookup itself, not later at a null pointer. The reference stays valid for
// the whole run.
const CommandEntry& EntryNamed(std::string_view name) {
  // All matching is left to FindEntry, so both lookups agree on letter case, on the first match
  // and on empty names. An empty name therefore ends in the exception below even though the table
  // has many rows with one.
  const CommandEntry* e = FindEntry(name);
  // A logic_error marks a mismatch between code and table, not something the user did; if nobody
  // catches it, the program ends. The name is copied into a std::string because a string_view
  // cannot be relied on to join with a literal by +, and because the message must outlive the
  // caller's text.
  if (!e) throw std::logic_error("no command entry named " + std::string(name));
  // Past the test the pointer is known to be non-null, so it may be dereferenced. What goes out is
  // the table's own row, not a copy, and its address equals the one FindEntry gives for the same
  // name.
  return *e;
}

// Tells whether a row of this kind stands at the top of a tree. In the table these kinds are
// exactly the ones whose parent column is empty, from MainMenu to VerticalBar, and the two must be
// kept in step: a new top-level kind has to be added here as well as to the table.
bool IsRoot(EntryKind kind) {
  // Submenu and DropDown are left out although both open a menu. A Submenu such as File1 hangs
  // under MainMenu, and the DropDown TableButton is a child of VerticalBar; the popup it opens,
  // PopupMenuTable2, is a root in its own right.
  return kind == EntryKind::MenuBar || kind == EntryKind::Popup || kind == EntryKind::ToolBar ||
         kind == EntryKind::VerticalBar;
}

// Hints may hold a short and a long text with a bar between them; this keeps the part before the
// first bar. For "Undo|Undo the last action" find gives 4, and the first four characters are
// "Undo". For "Search..." find gives npos, which substr cuts down to the length, so the whole hint
// comes back; an empty hint stays empty. The result is a view into the argument's own text, so it
// must not outlive it: fine for hints from the table, not for a temporary string.
std::string_view ShortHint(std::string_view hint) { return hint.substr(0, hint.find('|')); }

}  // namespace kelp
