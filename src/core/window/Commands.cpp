/*
 * Keeps the live state of the entries in the command table and runs the handlers bound to them.
 * The constructor seeds states_ from the table; the setters then change that state and pass real
 * changes on to the view, when one is attached. Running an entry by name and pressing its shortcut
 * both end in Run, which checks the entry and its ancestors, finds the handler and calls it
 * through Invoke, where file errors are caught. Entry names key states_ while handler names key
 * handlers_, so several entries can share one command.
 */
#include "window/Commands.h"

#include "ports/Ports.h"
#include "base/FileSystem.h"

namespace kelp {

Commands::Commands() {
  for (const auto& e : CommandTable()) {
    // Nameless entries such as separators would all fall on the one key "", and nothing could
    // address them.
    if (e.name.empty()) continue;
    State s;
    // Both flags start an entry disabled, but only kAlwaysDisabled is enforced again in
    // SetEnabled.
    s.enabled = !(e.flags & (kAlwaysDisabled | kStartDisabled));
    s.visible = !(e.flags & kStartHidden);
    s.caption = std::string(e.caption);
    states_.emplace(std::string(e.name), std::move(s));
  }
}

// The view is not owned. Null detaches it, after which the setters change states_ alone.
void Commands::SetView(CommandView* view) {
  view_ = view;
  if (!view_) return;
  for (const auto& [name, s] : states_) {
    view_->SetEnabled(name, s.enabled);
    view_->SetChecked(name, s.checked);
    view_->SetVisible(name, s.visible);
    view_->SetCaption(name, s.caption);
  }
}

// Registering a name again replaces its earlier function.
void Commands::Register(std::string_view handler, std::function<void()> fn) {
  handlers_[std::string(handler)] = std::move(fn);
}

bool Commands::HasHandler(std::string_view handler) const {
  return !handler.empty() && handlers_.count(handler) > 0;
}

bool Commands::IsImplemented(std::string_view entry) const {
  const CommandEntry* e = FindEntry(entry);
  if (!e) return false;
  if (e->kind == EntryKind::Root || e->kind == EntryKind::Submenu) {
    // A menu is offered when it has something that runs; an always-disabled
    // entry alone does not make one.
    for (const auto& child : CommandTable())
      if (child.parent == entry && !(child.flags & kAlwaysDisabled) && IsImplemented(child.name)) return true;
    return false;
  }
  // The menu is matched by its name prefix, not through this entry, so the answer is the same for
  // each drop-down.
  if (e->kind == EntryKind::DropDown) {
    // Its face runs nothing; it is there when its menu has something to offer.
    for (const auto& child : CommandTable())
      if (child.kind == EntryKind::Item && HasHandler(child.handler) && child.parent.starts_with("PopupMenuTable"))
        return true;
    return false;
  }
  // Always-disabled entries run nothing by design and are shown as they are.
  if (e->flags & kAlwaysDisabled) return true;
  return HasHandler(e->handler);
}

// Creates a default state for a name not yet known, so a setter also works on names outside the
// table. References into a std::map stay valid when others are added.
Commands::State& Commands::StateOf(std::string_view entry) {
  auto it = states_.find(entry);
  if (it == states_.end()) it = states_.emplace(std::string(entry), State{}).first;
  return it->second;
}

// Adds nothing, unlike StateOf: for an unknown name the getters answer false or an empty caption.
const Commands::State* Commands::Find(std::string_view entry) const {
  auto it = states_.find(entry);
  return it == states_.end() ? nullptr : &it->second;
}

void Commands::SetEnabled(std::string_view entry, bool enabled) {
  const CommandEntry* e = FindEntry(entry);
  if (e && (e->flags & kAlwaysDisabled)) enabled = false;
  State& s = StateOf(entry);
  // An unchanged value stops here, so a view that echoes the change back cannot start a loop.
  if (s.enabled == enabled) return;
  s.enabled = enabled;
  if (view_) view_->SetEnabled(std::string(entry), enabled);
}

bool Commands::IsEnabled(std::string_view entry) const {
  const State* s = Find(entry);
  return s ? s->enabled : false;
}

// Climbs from the entry to its root, whose own state is not consulted. An unknown name yields true
// because the loop never starts; Run rejects such names first.
bool Commands::IsEffectivelyEnabled(std::string_view entry) const {
  const CommandEntry* e = FindEntry(entry);
  while (e) {
    if (e->kind != EntryKind::Root && !IsEnabled(e->name)) return false;
    e = FindEntry(e->parent);
  }
  return true;
}

void Commands::SetChecked(std::string_view entry, bool checked) {
  State& s = StateOf(entry);
  if (s.checked == checked) return;
  s.checked = checked;
  if (view_) view_->SetChecked(std::string(entry), checked);
}

bool Commands::IsChecked(std::string_view entry) const {
  const State* s = Find(entry);
  return s && s->checked;
}

void Commands::SetCaption(std::string_view entry, std::string caption) {
  State& s = StateOf(entry);
  if (s.caption == caption) return;
  s.caption = std::move(caption);
  if (view_) view_->SetCaption(std::string(entry), s.caption);
}

std::string Commands::Caption(std::string_view entry) const {
  const State* s = Find(entry);
  return s ? s->caption : std::string();
}

void Commands::SetVisible(std::string_view entry, bool visible) {
  State& s = StateOf(entry);
  if (s.visible == visible) return;
  s.visible = visible;
  if (view_) view_->SetVisible(std::string(entry), visible);
}

bool Commands::IsVisible(std::string_view entry) const {
  const State* s = Find(entry);
  return s ? s->visible : false;
}

void Commands::SetFailureHandler(std::function<void(const FileError&)> handler) {
  onFailure_ = std::move(handler);
}

void Commands::Invoke(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const FileError& err) {
    // The command stops where it stood; the user is told which file failed.
    if (onFailure_) onFailure_(err);
    else throw;
  }
}

// True means the handler was called, even if it stopped on a file error that Invoke reported.
bool Commands::Run(std::string_view entry) {
  const CommandEntry* e = FindEntry(entry);
  if (!e || !IsEffectivelyEnabled(entry)) return false;
  auto it = handlers_.find(e->handler);
  if (e->handler.empty() || it == handlers_.end()) return false;
  Invoke(it->second);
  return true;
}

// Skips the enabled check that Run makes; an unregistered name does nothing.
void Commands::RunHandler(std::string_view handler) {
  auto it = handlers_.find(handler);
  if (it != handlers_.end()) Invoke(it->second);
}

bool Commands::InMainMenu(const CommandEntry& e) const {
  const CommandEntry* p = &e;
  while (p && !p->parent.empty()) p = FindEntry(p->parent);
  return p && p->name == "MainMenu";
}

bool Commands::DispatchShortcut(std::string_view key) {
  if (key.empty()) return false;
  for (const auto& e : CommandTable()) {
    // The first match in table order decides. Keys are compared as exact text, so "ctrl+s" does
    // not match "Ctrl+S".
    if (e.kind != EntryKind::Item || e.shortcut != key || !InMainMenu(e)) continue;
    // An entry whose command does not exist in this build leaves the key alone.
    if (!HasHandler(e.handler)) return false;
    Run(e.name);
    return true;
  }
  return false;
}

}  // namespace kelp
