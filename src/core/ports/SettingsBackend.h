#pragma once
// The per-user store of the settings, as the core asks for it: read every
// value of the store once at start-up, replace them all once at the end.
// Value names are compared without regard to ASCII case, as registry value
// names are. SettingsFile (settings/SettingsFile.h) is the store on Linux.
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "text/Lines.h"

namespace kelp {

struct StoredSetting {
  enum class State {
    Missing,  // no such value: the reader takes the default
    Text,     // a text value, in `text`
    NotText,  // a value is there but cannot be read as a text
  };
  State state = State::Missing;
  std::string text;
};

// The values of the store as one load found them. Found by name in constant
// time: a store of a million stray values still reads in one pass.
class StoredSettings {
 public:
  // The first value of a name stays; a later one of the same name is ignored.
  void Add(std::string name, StoredSetting value) { values_.try_emplace(AsciiLower(name), std::move(value)); }
  StoredSetting Find(std::string_view name) const {
    const auto it = values_.find(AsciiLower(name));
    return it == values_.end() ? StoredSetting{} : it->second;
  }
  size_t size() const { return values_.size(); }
  // The store is there but could not be read (the reason, for the user):
  // it holds no values then, and is not to be written over.
  void SetUnreadable(std::string why) { unreadable_ = std::move(why); }
  const std::optional<std::string>& Unreadable() const { return unreadable_; }

 private:
  std::unordered_map<std::string, StoredSetting> values_;
  std::optional<std::string> unreadable_;
};

struct SettingValue {
  std::string_view name;
  std::string text;
};

// A save the store refused; what() is the message for the user
// ("Failed to create key %s" or "Failed to set data for '%s'").
class SettingsWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SettingsBackend {
 public:
  virtual ~SettingsBackend() = default;
  // One load. A store that does not exist yet (the first run) holds no
  // values; a damaged one gives what can be read; one that is there but
  // cannot be read at all says so (StoredSettings::Unreadable). Never throws.
  virtual StoredSettings ReadAll() = 0;
  // One save: afterwards the store holds exactly these values, in this
  // order. On failure it holds what it held before, and SettingsWriteError
  // is thrown.
  virtual void WriteAll(std::span<const SettingValue> values) = 0;
};

}  // namespace kelp
