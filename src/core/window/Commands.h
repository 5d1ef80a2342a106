#pragma once
// Live state of the command map (enabled, checked, caption, visible) and the
// binding of entries to the commands that implement them.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "window/CommandTable.h"

namespace kelp {

class CommandView;
class FileError;

class Commands {
 public:
  Commands();

  // The view mirrors every state change; it is sent the whole state at once.
  void SetView(CommandView* view);

  // Binds a command (handler name of the table) to its implementation.
  void Register(std::string_view handler, std::function<void()> fn);
  // The same for a member function of the object that implements it.
  template <class T>
  void Register(std::string_view handler, T* object, void (T::*fn)()) {
    Register(handler, [object, fn] { (object->*fn)(); });
  }
  // An entry is implemented when its command is registered, or, for a menu or
  // bar, when one of its entries is.
  bool IsImplemented(std::string_view entry) const;
  bool HasHandler(std::string_view handler) const;

  void SetEnabled(std::string_view entry, bool enabled);
  bool IsEnabled(std::string_view entry) const;
  // The entry and every menu above it are enabled.
  bool IsEffectivelyEnabled(std::string_view entry) const;

  void SetChecked(std::string_view entry, bool checked);
  bool IsChecked(std::string_view entry) const;

  void SetCaption(std::string_view entry, std::string caption);
  std::string Caption(std::string_view entry) const;
  void SetVisible(std::string_view entry, bool visible);
  bool IsVisible(std::string_view entry) const;

  // Runs the entry's command when the entry is effectively enabled and
  // implemented. Returns whether it ran.
  bool Run(std::string_view entry);
  // Runs a command directly (a control event without a table entry of its own).
  void RunHandler(std::string_view handler);

  // A key ("Ctrl+L", "F3") pressed anywhere in the main window. When an entry
  // of the main menu has this shortcut the key is consumed (true) and the
  // entry runs only if it is enabled; otherwise the control keeps the key.
  bool DispatchShortcut(std::string_view key);

  // Where a command's file failure is reported.
  void SetFailureHandler(std::function<void(const FileError&)> handler);

 private:
  struct State {
    bool enabled = true;
    bool checked = false;
    bool visible = true;
    std::string caption;
  };
  State& StateOf(std::string_view entry);
  const State* Find(std::string_view entry) const;
  bool InMainMenu(const CommandEntry& e) const;
  void Invoke(const std::function<void()>& fn);

  std::map<std::string, State, std::less<>> states_;
  std::map<std::string, std::function<void()>, std::less<>> handlers_;
  std::function<void(const FileError&)> onFailure_;
  CommandView* view_ = nullptr;
};

}  // namespace kelp
