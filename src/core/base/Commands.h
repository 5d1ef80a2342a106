#pragma once
// Live state of the command map and the binding of commands to the code that
// implements them. A command's check mark and enabled state are the
// command's, so every entry that runs it follows; visibility and caption
// belong to each entry.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/CommandTable.h"

namespace kelp {

class CommandView;
class FileError;

class Commands {
 public:
  Commands();
  Commands(const Commands&) = delete;
  Commands& operator=(const Commands&) = delete;

  // The view mirrors every state change; it is sent the whole state at once.
  void SetView(CommandView* view);

  // Binds a command to its implementation.
  void Register(CommandId id, std::function<void()> fn);
  template <class T>
  void Register(CommandId id, T* object, void (T::*fn)()) {
    Register(id, [object, fn] { (object->*fn)(); });
  }
  bool HasHandler(CommandId id) const;
  // An entry is implemented when its command is registered; a menu or bar
  // when one of its entries is; a drop-down when the menu it opens is.
  bool IsImplemented(std::string_view entry) const;

  void SetEnabled(CommandId id, bool enabled);
  bool IsEnabled(CommandId id) const;
  void SetChecked(CommandId id, bool checked);
  bool IsChecked(CommandId id) const;
  // Flips the check mark and returns the new one.
  bool Toggle(CommandId id);

  // An entry's own state: its command's, narrowed by the entry's flags
  // (always disabled, locked with the tabs, table menu only).
  bool IsEntryEnabled(std::string_view entry) const;
  // Disables one entry (a whole menu, say) whatever its command's state.
  void SetEntryEnabled(std::string_view entry, bool enabled);
  // The entry and every menu above it are enabled.
  bool IsEffectivelyEnabled(std::string_view entry) const;
  void SetCaption(std::string_view entry, std::string caption);
  std::string Caption(std::string_view entry) const;
  void SetVisible(MenuId bar, bool visible) { SetVisible(MenuName(bar), visible); }
  bool IsVisible(MenuId bar) const { return IsVisible(MenuName(bar)); }
  // Any entry by its name (the table's data; an unknown one is an error).
  void SetVisible(std::string_view entry, bool visible);
  bool IsVisible(std::string_view entry) const;
  void SetHint(std::string_view entry, std::string hint);
  std::string Hint(std::string_view entry) const;

  // Runs the entry's command when the entry is effectively enabled and the
  // command implemented. Returns whether it ran. An unknown name runs nothing.
  bool Run(std::string_view entry);
  // Runs a command directly, as an event without an entry of its own does.
  void Run(CommandId id);

  // A key ("Ctrl+L", "F3") pressed anywhere in the main window. When an entry
  // of the main menu has this shortcut the key is consumed (true) and the
  // entry runs only if it is enabled; otherwise the control keeps the key.
  // The keys of MoreKeys() count as their entry's.
  bool DispatchShortcut(std::string_view key);

  // Where a command's file failure is reported.
  void SetFailureHandler(std::function<void(const FileError&)> handler);

 private:
  struct CommandState {
    bool enabled = true;
    bool checked = false;
    std::function<void()> run;
  };
  struct EntryState {
    bool enabled = true;
    bool visible = true;
    std::string caption;
    std::string hint;
  };
  static size_t Index(CommandId id) { return static_cast<size_t>(id); }
  // The index of an entry in the table; an unknown name throws.
  size_t EntryIndex(std::string_view entry) const;
  bool InMainMenu(const CommandEntry& e) const;
  void Invoke(const std::function<void()>& fn);
 public:
  // Runs after every command, failed or not (the settings are written a
  // moment later, say).
  void SetAfterCommand(std::function<void()> after) { afterCommand_ = std::move(after); }
  // A command is running (a modal box of its own may let the event loop
  // run meanwhile).
  bool Running() const { return running_ > 0; }

 private:
  std::function<void()> afterCommand_;
  int running_ = 0;
  // Sends the enabled state of every entry whose state `changed` may move.
  void PushEnabled(CommandId changed);

  std::array<CommandState, kCommandCount> commands_;
  std::vector<EntryState> entries_;  // parallel to CommandTable()
  std::function<void(const FileError&)> onFailure_;
  CommandView* view_ = nullptr;
};

}  // namespace kelp
