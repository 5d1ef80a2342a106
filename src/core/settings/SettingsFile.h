#pragma once
// The settings store on Linux, in place of the Windows registry key
// HKEY_CURRENT_USER\Software\Brumex\KelpMark: the folder
// <config home>/Brumex stands for the key "Software\Brumex", the file
// KelpMark.ini in it for the subkey "KelpMark".
//
// The file holds one line "Key=Value" per value, each value stored as text,
// lines ending in LF, in UTF-8. So that any text comes back exactly, these
// are escaped in a value:
//   \\        a backslash
//   \r \n \t  CR, LF, TAB
//   \0        NUL
//   \xHH      (two hex digits) any other byte below 0x20, DEL (0x7F), "=",
//             a byte that is not part of valid UTF-8, and a blank at the
//             start or the end of the value
// Everything else, valid UTF-8 included, stands as it is.
//
// Reading is forgiving of a hand-edited file: blanks around the key and the
// raw value are dropped, keys match without regard to ASCII case, a line
// without "=" is ignored, CR, LF and CR LF all end a line, and the first
// line of a key wins. Keys that are none of the settings are passed over
// (they are not written back). A value is not a text (StoredSetting::NotText) when
// it has an unknown or cut escape, a raw control byte, bytes that are not
// valid UTF-8, or more than kMaxSettingBytes bytes once decoded; the reader
// then takes its default. A file that is there but cannot be read (its
// mode, far too large) gives no values and says why
// (StoredSettings::Unreadable). Nothing is written while reading.
//
// Reading and writing both remove the folder's leftover temporary files of
// an interrupted save (see RemoveLeftoverTemps).
#include <optional>
#include <string>
#include <string_view>

#include "base/FileSystem.h"
#include "ports/SettingsBackend.h"

namespace kelp {

// Far beyond any folder path (PATH_MAX is 4096) or font name: a longer value
// is damage, and is not handed on to menus and dialogs.
inline constexpr size_t kMaxSettingBytes = 64 * 1024;

std::string EscapeSettingText(std::string_view text);
// The text of an escaped value; nothing when it is not one (see above).
std::optional<std::string> UnescapeSettingText(std::string_view escaped);

// The base folder of per-user configuration: $XDG_CONFIG_HOME when it is an
// absolute path, else $HOME/.config; nothing when neither can be had.
std::optional<std::string> ConfigHomeFrom(const char* xdgConfigHome, const char* home);
// The same from this process's environment (and the password database when
// HOME is unset).
std::optional<std::string> ConfigHomeOfThisUser();
// The base folder of per-user caches, found the same way: $XDG_CACHE_HOME,
// else $HOME/.cache.
std::optional<std::string> CacheHomeFrom(const char* xdgCacheHome, const char* home);
std::optional<std::string> CacheHomeOfThisUser();
// The base folder of per-user state (kept notes): $XDG_STATE_HOME, else
// $HOME/.local/state.
std::optional<std::string> StateHomeFrom(const char* xdgStateHome, const char* home);
std::optional<std::string> StateHomeOfThisUser();
// Per-user data (earlier versions of notes): $XDG_DATA_HOME, else
// $HOME/.local/share.
std::optional<std::string> DataHomeOfThisUser();

class SettingsFile : public SettingsBackend {
 public:
  // configHome: see ConfigHomeFrom. Tests give a temp folder.
  SettingsFile(FileSystem& fs, std::string configHome);

  const std::string& FolderPath() const { return folder_; }
  const std::string& FilePath() const { return file_; }

  StoredSettings ReadAll() override;
  // Creates the folders when missing, then replaces the file atomically
  // through FileSystem::Write. A folder that cannot be made throws
  // "Failed to create key <folder>"; a file that cannot be written,
  // "Failed to set data for '<file>'" and the system's reason: the values
  // go in one write, so the file is what failed, and it is left as it was.
  void WriteAll(std::span<const SettingValue> values) override;

  // Removes temporaries of our own atomic writes that no running program
  // can still be writing: every Kelpmark window shares this folder, so a
  // fresh one may be another window's save in progress.
  void RemoveLeftoverTemps();

 private:
  FileSystem& fs_;
  std::string configHome_;
  std::string folder_;
  std::string file_;
};

}  // namespace kelp
