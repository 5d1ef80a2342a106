/*
 * Holds the changing state laid over the constant command table: handler, check mark and enabled
 * flag per command, and visibility, caption, hint and a second enabled flag per entry. Setters
 * return early when nothing changes, otherwise store the value and pass it to the view if one is
 * attached. A command's change fans out to the named entries that share it. Running by entry name
 * checks the handler and the enabled state up the menu chain, then goes through Invoke; shortcuts
 * are first resolved to a main-menu entry and take the same way.
 */
#include "base/Commands.h"

#include <stdexcept>

#include "base/FileSystem.h"
#include "ports/Ports.h"

namespace kelp {

Commands::Commands() {
  const auto table = CommandTable();
  entries_.resize(table.size());
  for (size_t i = 0; i < table.size(); ++i) {
    entries_[i].visible = !(table[i].flags & kStartHidden);
    entries_[i].caption = std::string(table[i].caption);
    entries_[i].hint = std::string(table[i].hint);
  }
}

// Null detaches the view; later changes are then only stored, and the next view receives them
// here.
void Commands::SetView(CommandView* view) {
  view_ = view;
  if (!view_) return;
  const auto table = CommandTable();
  for (size_t i = 0; i < table.size(); ++i) {
    const CommandEntry& e = table[i];
    if (e.name.empty()) continue;
    const std::string name(e.name);
    view_->SetEnabled(name, IsEntryEnabled(e.name));
    view_->SetChecked(name, IsChecked(e.id));
    view_->SetVisible(name, entries_[i].visible);
    view_->SetCaption(name, entries_[i].caption);
  }
}

// A second call for the same id replaces the handler, and an empty function makes the command
// unimplemented again.
void Commands::Register(CommandId id, std::function<void()> fn) { commands_[Index(id)].run = std::move(fn); }

bool Commands::HasHandler(CommandId id) const { return id != CommandId::None && commands_[Index(id)].run != nullptr; }

// The index is a pointer difference, so EntryNamed must return a reference into the table's own
// storage, not to a copy.
size_t Commands::EntryIndex(std::string_view entry) const {
  const CommandEntry& e = EntryNamed(entry);
  return static_cast<size_t>(&e - CommandTable().data());
}

// Recurses through child entries and through the popup a drop-down opens, so the table must not
// contain a cycle: a drop-down placed inside its own popup would never end.
bool Commands::IsImplemented(std::string_view entry) const {
  const CommandEntry& e = EntryNamed(entry);
  if (IsRoot(e.kind) || e.kind == EntryKind::Submenu) {
    // A menu is offered when it has something that runs; an always-disabled
    // entry alone does not make one.
    for (const auto& child : CommandTable())
      if (!child.name.empty() && child.parent == entry && !(child.flags & kAlwaysDisabled) && IsImplemented(child.name))
        return true;
    return false;
  }
  // Its face runs nothing; it is there when its menu has something to offer.
  if (e.kind == EntryKind::DropDown) return IsImplemented(e.opens);
  // The category box is a control of its own, always there.
  if (e.kind == EntryKind::ComboBox) return true;
  // Always-disabled entries run nothing by design and are shown as they are.
  if (e.flags & kAlwaysDisabled) return true;
  return HasHandler(e.id);
}

void Commands::PushEnabled(CommandId changed) {
  if (!view_) return;
  for (const auto& e : CommandTable()) {
    if (e.name.empty()) continue;
    const bool affected = e.id == changed || (changed == CommandId::ToggleTabLock && (e.flags & kLockedWithTabs)) ||
                          (changed == CommandId::ToggleTableView && (e.flags & kTableMenuOnly));
    // Sends the combined result, not the command's flag, because another gate may still keep the
    // entry disabled.
    if (affected) view_->SetEnabled(std::string(e.name), IsEntryEnabled(e.name));
  }
}

void Commands::SetEnabled(CommandId id, bool enabled) {
  CommandState& c = commands_[Index(id)];
  if (c.enabled == enabled) return;
  c.enabled = enabled;
  PushEnabled(id);
}

bool Commands::IsEnabled(CommandId id) const { return commands_[Index(id)].enabled; }

void Commands::SetChecked(CommandId id, bool checked) {
  CommandState& c = commands_[Index(id)];
  if (c.checked == checked) return;
  c.checked = checked;
  if (view_)
    for (const auto& e : CommandTable())
      if (e.id == id && !e.name.empty()) view_->SetChecked(std::string(e.name), checked);
  // These two marks gate entries of other commands. The new mark must be stored before this call,
  // since IsEntryEnabled reads it.
  if (id == CommandId::ToggleTabLock || id == CommandId::ToggleTableView) PushEnabled(id);
}

bool Commands::IsChecked(CommandId id) const { return commands_[Index(id)].checked; }

bool Commands::Toggle(CommandId id) {
  SetChecked(id, !IsChecked(id));
  return IsChecked(id);
}

bool Commands::IsEntryEnabled(std::string_view entry) const {
  const CommandEntry& e = EntryNamed(entry);
  if ((e.flags & kAlwaysDisabled) || !entries_[EntryIndex(entry)].enabled) return false;
  if ((e.flags & kLockedWithTabs) && IsChecked(CommandId::ToggleTabLock)) return false;
  if ((e.flags & kTableMenuOnly) && !IsChecked(CommandId::ToggleTableView)) return false;
  // Menus share the id None, so that slot's flag is ignored and only their own entry flag counts.
  return e.id == CommandId::None || IsEnabled(e.id);
}

void Commands::SetEntryEnabled(std::string_view entry, bool enabled) {
  EntryState& s = entries_[EntryIndex(entry)];
  if (s.enabled == enabled) return;
  s.enabled = enabled;
  if (view_) view_->SetEnabled(std::string(entry), IsEntryEnabled(entry));
}

bool Commands::IsEffectivelyEnabled(std::string_view entry) const {
  const CommandEntry* e = &EntryNamed(entry);
  while (e) {
    // A root's own flag is not consulted: disabling a bar leaves its entries runnable. Visibility
    // plays no part either.
    if (!IsRoot(e->kind) && !IsEntryEnabled(e->name)) return false;
    e = FindEntry(e->parent);
  }
  return true;
}

void Commands::SetCaption(std::string_view entry, std::string caption) {
  EntryState& s = entries_[EntryIndex(entry)];
  if (s.caption == caption) return;
  s.caption = std::move(caption);
  // The parameter has been moved from, so the stored copy is sent.
  if (view_) view_->SetCaption(std::string(entry), s.caption);
}

std::string Commands::Caption(std::string_view entry) const { return entries_[EntryIndex(entry)].caption; }

void Commands::SetVisible(std::string_view entry, bool visible) {
  EntryState& s = entries_[EntryIndex(entry)];
  if (s.visible == visible) return;
  s.visible = visible;
  if (view_) view_->SetVisible(std::string(entry), visible);
}

bool Commands::IsVisible(std::string_view entry) const { return entries_[EntryIndex(entry)].visible; }

void Commands::SetHint(std::string_view entry, std::string hint) {
  EntryState& s = entries_[EntryIndex(entry)];
  if (s.hint == hint) return;
  s.hint = std::move(hint);
  if (view_) view_->SetHint(std::string(entry), s.hint);
}

std::string Commands::Hint(std::string_view entry) const { return entries_[EntryIndex(entry)].hint; }

void Commands::SetFailureHandler(std::function<void(const FileError&)> handler) {
  onFailure_ = std::move(handler);
}

void Commands::Invoke(const std::function<void()>& fn) {
  {
    // A depth, not a flag: a command that runs another counts 1, 2, 1, 0, and Running() holds
    // until the outer one ends. The destructor counts down on a throw too.
    struct Running {
      int& depth;
      explicit Running(int& d) : depth(++d) {}
      ~Running() { --depth; }
    } running(running_);
    try {
      fn();
    } catch (const FileError& err) {
      // The command stops where it stood; the user is told which file failed.
      if (onFailure_) onFailure_(err);
      else throw;
    }
  }
  // Reached after a FileError that onFailure_ took, but skipped when an exception leaves the block
  // above.
  if (afterCommand_) afterCommand_();
}

bool Commands::Run(std::string_view entry) {
  const CommandEntry* e = FindEntry(entry);
  if (!e || !HasHandler(e->id) || !IsEffectivelyEnabled(entry)) return false;
  // A copy: the command may register or replace handlers while it runs.
  const std::function<void()> fn = commands_[Index(e->id)].run;
  Invoke(fn);
  // True also when the command stopped on a reported file error.
  return true;
}

// Checks no enabled state, so neither a disabled command nor the tab lock stops it.
void Commands::Run(CommandId id) {
  if (!HasHandler(id)) return;
  const std::function<void()> fn = commands_[Index(id)].run;
  Invoke(fn);
}

bool Commands::InMainMenu(const CommandEntry& e) const {
  const CommandEntry* p = &e;
  while (p && !p->parent.empty()) p = FindEntry(p->parent);
  // A popup twin climbs to a Popup root and yields false, as does a parent name not found in the
  // table.
  return p && p->kind == EntryKind::MenuBar;
}

bool Commands::DispatchShortcut(std::string_view key) {
  // Entries without a shortcut hold an empty one, which an empty key would match.
  if (key.empty()) return false;
  const CommandEntry* found = nullptr;
  for (const auto& e : CommandTable())
    if (!found && e.kind == EntryKind::Item && e.shortcut == key && InMainMenu(e)) found = &e;
  for (const auto& more : MoreKeys())
    if (!found && more.key == key) found = &EntryNamed(more.entry);
  // An entry whose command does not exist in this build leaves the key alone.
  if (!found || !HasHandler(found->id)) return false;
  // The result is dropped on purpose: a disabled entry does not run, yet its key is still
  // consumed.
  Run(found->name);
  return true;
}

}  // namespace kelp
