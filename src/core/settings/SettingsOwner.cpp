/*
 * Copies yes/no settings between the settings record and the check marks of commands, driven by
 * lists of pairs that the caller supplies.
 */
#include "settings/SettingsOwner.h"

#include "base/Commands.h"

namespace kelp {

void LoadChecks(std::span<const CheckSetting> checks, const SettingsLoad& load, Commands& commands) {
  // A setting that the load does not take leaves its command's mark as it was.
  for (const auto& c : checks)
    if (load.Takes(c.setting)) commands.SetChecked(c.command, load.record.YesNo(c.setting));
}

void SaveChecks(std::span<const CheckSetting> checks, SettingsRecord& record, const Commands& commands) {
  for (const auto& c : checks) record.SetYesNo(c.setting, commands.IsChecked(c.command));
}

void LoadRadios(std::span<const RadioSetting> radios, const SettingsLoad& load, Commands& commands) {
  for (const auto& r : radios) {
    if (!load.Takes(r.setting)) continue;
    commands.SetChecked(r.yes, load.record.YesNo(r.setting));
    commands.SetChecked(r.no, !load.record.YesNo(r.setting));
  }
}

void SaveRadios(std::span<const RadioSetting> radios, SettingsRecord& record, const Commands& commands) {
  // The yes command alone decides; the no command is not asked.
  for (const auto& r : radios) record.SetYesNo(r.setting, commands.IsChecked(r.yes));
}

}  // namespace kelp
