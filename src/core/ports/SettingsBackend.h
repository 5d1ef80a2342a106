#pragma once
// The per-user store of the settings, as the core asks for it: read every
// value of the store once at start-up, replace them all once at the end.
// Value names are compared without regard to ASCII case, as registry value
// names are. SettingsFile (settings/SettingsFile.h) is the store on Linux.
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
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

// The values of the store as one load found them.
class StoredSettings {
 public:
  // The first value of a name stays; a later one of the same name is ignored.
  void Add(std::string name, StoredSetting value) {
    if (Find(name).state == StoredSetting::State::Missing) values_.emplace_back(std::move(name), std::move(value));
  }
  StoredSetting Find(std::string_view name) const {
    for (const auto& [n, v] : values_)
      if (SameName(n, name)) return v;
    return {};
  }
  size_t size() const { return values_.size(); }

 private:
  static bool SameName(std::string_view a, std::string_view b) { return SameAsciiName(a, b); }
  std::vector<std::pair<std::string, StoredSetting>> values_;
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
  // values; a damaged one gives what can be read. Never throws.
  virtual StoredSettings ReadAll() = 0;
  // One save: afterwards the store holds exactly these values, in this
  // order. On failure it holds what it held before, and SettingsWriteError
  // is thrown.
  virtual void WriteAll(std::span<const SettingValue> values) = 0;
};

}  // namespace kelp
