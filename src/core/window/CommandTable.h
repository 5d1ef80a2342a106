#pragma once
// The command map of the main window: every menu, menu entry, popup entry
// and tool button, in display order. The Qt menus and bars are built from
// this table and shortcut dispatch reads it.
#include <span>
#include <string_view>

namespace kelp {

enum class EntryKind {
  Root,       // the main menu, a popup menu or a tool bar
  Submenu,    // a menu that opens below its parent
  Item,       // a menu or popup entry
  Separator,  // a line between menu entries
  Button,     // a tool button
  DropDown,   // a tool button whose arrow opens a popup menu
  ComboBox,   // the category box on the tool bar
  Gap,        // an empty gap between tool buttons
  Divider,    // a thin line between tool buttons
};

enum EntryFlags : unsigned {
  kCheckable = 1u << 0,
  kRadio = 1u << 1,
  kAlwaysDisabled = 1u << 2,
  kStartHidden = 1u << 3,
  kStartDisabled = 1u << 4,
};

struct CommandEntry {
  std::string_view name;      // control name; empty for separators
  std::string_view parent;    // the menu or bar it sits in; empty for roots
  EntryKind kind;
  std::string_view caption;   // with "&" before the access key
  std::string_view shortcut;  // "Ctrl+S", "F3", ... (Qt's portable key names)
  std::string_view hint;      // tool buttons: "short|long", only short is shown
  std::string_view handler;   // the command it runs; empty when none
  unsigned flags;
};

std::span<const CommandEntry> CommandTable();

// The entry of that name, or nullptr.
const CommandEntry* FindEntry(std::string_view name);

// The tooltip of a hint: the text before "|".
std::string_view ShortHint(std::string_view hint);

}  // namespace kelp
