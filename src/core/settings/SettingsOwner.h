#pragma once
// A feature that keeps settings across restarts. Its rows (key, kind and
// default, once) are in the settings table; the feature takes its values
// from the record as the start reads it, and puts them back before the
// record is written. SettingsFlow only reads the store once and writes it.
#include <span>

#include "base/CommandTable.h"
#include "settings/SettingsTable.h"

namespace kelp {

class Commands;

class SettingsOwner {
 public:
  virtual ~SettingsOwner() = default;
  // `load.record` holds every value: the stored one, or the table's
  // default (`load.Has` tells which).
  virtual void LoadSettings(const SettingsLoad& load) = 0;
  virtual void SaveSettings(SettingsRecord& record) const = 0;
};

// A yes/no setting that is a command's check mark.
struct CheckSetting {
  SettingId setting;
  CommandId command;
};
// A yes/no setting of a radio pair: yes checks the first, no the second.
struct RadioSetting {
  SettingId setting;
  CommandId yes, no;
};

void LoadChecks(std::span<const CheckSetting> checks, const SettingsLoad& load, Commands& commands);
void SaveChecks(std::span<const CheckSetting> checks, SettingsRecord& record, const Commands& commands);
void LoadRadios(std::span<const RadioSetting> radios, const SettingsLoad& load, Commands& commands);
void SaveRadios(std::span<const RadioSetting> radios, SettingsRecord& record, const Commands& commands);

}  // namespace kelp
