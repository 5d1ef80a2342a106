#pragma once
// The command map of the main window: every menu, menu entry, popup entry
// and tool button, in display order. The Qt menus and bars are built from
// this table, shortcut dispatch reads it, and entry and handler names (the
// names language files and object names use) are data here.
#include <cstddef>
#include <span>
#include <string_view>

namespace kelp {

// One value per command. Entries that run the same command (a menu entry,
// its popup twin, a tool button) share the value, and with it the check mark
// and the enabled state.
enum class CommandId {
  None,  // menus, separators, gaps: they run nothing
  OpenFile,
  Save,
  SaveAs,
  PrintNote,
  PrintTabs,
  PrinterSetup,
  ChangeWorkingFolder,
  OpenPreviousFolder1,
  OpenPreviousFolder2,
  OpenPreviousFolder3,
  Exit,
  Undo,
  Cut,
  Copy,
  Paste,
  Search,
  SearchNext,
  FindInNotebook,
  MoveTabLeft,
  MoveTabRight,
  AddTab,
  RenameTab,
  DeleteTab,
  DuplicateTab,
  MoveTabToCategory,
  ShowNextTab,
  ShowPreviousTab,
  SetTabSize,
  EditCategories,
  ShowNextCategory,
  ShowPreviousCategory,
  ToggleTableView,
  AddBlankColumn,
  AddBlankRow,
  InsertColumn,
  InsertRow,
  CutColumn,
  CopyColumn,
  PasteColumn,
  CutRow,
  CopyRow,
  PasteRow,
  ToggleVerticalLines,
  ToggleHorizontalLines,
  StampDate,
  StampCompactDate,
  StampTime,
  StampTimeAndDate,
  SaveEncrypted,
  DecryptNote,
  SaveEncryptedStrong,
  UseOneColour,
  UseRandomColours,
  ToggleToolbarHandCursor,
  ToggleUpperTabsHandCursor,
  ToggleLowerTabsHandCursor,
  ToggleBarTexture,
  AddAlphabeticalIndex,
  AddCalendarFirst,
  AddCalendarSecond,
  ToggleToolbar,
  ToggleMenu,
  ToggleVerticalBar,
  ToggleSubtabsOnNotes,
  ToggleSubtabsOnTables,
  ToggleWrapLines,
  ToggleMultiRowTabs,
  ToggleStayOnTop,
  ToggleMinimizeToTray,
  PutVerticalBarLeft,
  PutVerticalBarRight,
  SetSubtabSize,
  ToggleDoubleClickOpens,
  ChooseFont,
  IncreaseFont,
  DecreaseFont,
  ToggleTabLock,
  ToggleTextLock,
  ToggleSaveWhileTyping,
  ChooseImageBackground,
  UseBuiltInEnglish,
  LoadLanguageFile,
  ShowHelp,
  ShowAbout,
  OpenSampleNotebook,
  CreateSubtab,
  RestoreFromTray,
  OpenWebAddress,
  SendMail,
  CallPhone,
  ShowEarlierVersions,
  ShowConflictCopies,
  Count
};

inline constexpr size_t kCommandCount = static_cast<size_t>(CommandId::Count);

enum class EntryKind {
  MenuBar,      // the main menu
  Popup,        // a popup menu
  ToolBar,      // a horizontal tool bar
  VerticalBar,  // the vertical tool bar
  Submenu,      // a menu that opens below its parent
  Item,         // a menu or popup entry
  Separator,    // a line between menu entries
  Button,       // a tool button
  DropDown,     // a tool button whose arrow opens the menu named in `opens`
  ComboBox,     // the category box on the tool bar
  Gap,          // an empty gap between tool buttons
  Divider,      // a thin line between tool buttons
};

enum EntryFlags : unsigned {
  kCheckable = 1u << 0,
  kRadio = 1u << 1,
  kAlwaysDisabled = 1u << 2,
  kStartHidden = 1u << 3,
  // Disabled while Lock Tabs Position is checked.
  kLockedWithTabs = 1u << 4,
  // Enabled only while the note is shown as a table (the Table menu's row
  // and column entries; their grid-popup twins are always enabled).
  kTableMenuOnly = 1u << 5,
};

struct CommandEntry {
  CommandId id;
  std::string_view name;      // control name; empty for separators and gaps
  std::string_view parent;    // the menu or bar it sits in; empty for roots
  EntryKind kind;
  std::string_view caption;   // with "&" before the access key
  std::string_view shortcut;  // "Ctrl+S", "F3", ... (Qt's portable key names)
  std::string_view hint;      // tool buttons: "short|long", only short is shown
  std::string_view handler;   // the handler's name, as data
  unsigned flags;
  std::string_view opens;     // DropDown: the popup menu its arrow opens
};

std::span<const CommandEntry> CommandTable();

// Keys that run a main-menu entry beside its own shortcut: the tab keys
// other programs have taught (Ctrl+Tab, Ctrl+PgDown). None is any entry's
// shortcut; the menus show only the entry's own.
struct MoreKey {
  std::string_view key;    // named as shortcuts are
  std::string_view entry;  // the main-menu entry it runs
};
std::span<const MoreKey> MoreKeys();

// The entry of that name, or nullptr.
const CommandEntry* FindEntry(std::string_view name);

// The bars and popup menus the code shows, hides or opens, by an id the
// compiler checks; their entry names stay data of the table.
enum class MenuId { ToolBar, ToolBar1, VerticalBar, TabPopup, GridPopup, PicturePopup, TrayPopup };
std::string_view MenuName(MenuId id);
// The entry of that name; an unknown name is a programming error and throws
// std::logic_error.
const CommandEntry& EntryNamed(std::string_view name);

bool IsRoot(EntryKind kind);

// The tooltip of a hint: the text before "|".
std::string_view ShortHint(std::string_view hint);

}  // namespace kelp
