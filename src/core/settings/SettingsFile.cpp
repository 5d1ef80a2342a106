#include "settings/SettingsFile.h"

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <unordered_set>

#include "settings/SettingsTable.h"
#include "settings/Utf8.h"
#include "text/Lines.h"

namespace kelp {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// High half first: "=" is 0x3D and comes out as \x3D.
void AppendHexEscape(std::string& out, unsigned char b) {
  out += "\\x";
  out += kHex[b >> 4];
  out += kHex[b & 0xF];
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr uint64_t kMaxSettingsFileBytes = 64u << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string EscapeSettingText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      char32_t cp;
      const size_t n = Utf8SequenceAt(text, i, cp);
      if (n == 0) {
        // Only the one bad byte is escaped and the scan goes on at the next, so valid text after
        // it stays readable.
        AppendHexEscape(out, c);
        ++i;
      } else {
        out.append(text.substr(i, n));
        i += n;
      }
      continue;
    }
    // From here i stands one past c, so the edge test below finds the first byte at i == 1 and the
    // last at i == text.size(). The text " a b " becomes \x20a b\x20; the inner blank stays raw.
    ++i;
    switch (c) {
      case '\\': out += "\\\\"; continue;
      case '\r': out += "\\r"; continue;
      case '\n': out += "\\n"; continue;
      case '\t': out += "\\t"; continue;
      case '\0': out += "\\0"; continue;
      default: break;
    }
    // A blank at either end would be taken for layout when read back.
    const bool edgeBlank = c == ' ' && (i == 1 || i == text.size());
    if (c < 0x20 || c == 0x7F || c == '=' || edgeBlank) AppendHexEscape(out, c);
    else out += static_cast<char>(c);
  }
  return out;
}

std::optional<std::string> UnescapeSettingText(std::string_view s) {
  // No escape is longer than four bytes, so this decodes to more than the
  // limit: no need to look at it.
  if (s.size() / 4 > kMaxSettingBytes) return std::nullopt;
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      char32_t cp;
      const size_t n = Utf8SequenceAt(s, i, cp);
      if (n == 0) return std::nullopt;
      out.append(s.substr(i, n));
      i += n;
      continue;
    }
    if (c == '\t') {  // a raw tab inside a hand-edited value is still text
      out += '\t';
      ++i;
      continue;
    }
    if (c < 0x20 || c == 0x7F) return std::nullopt;
    if (c != '\\') {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (i + 1 >= s.size()) return std::nullopt;
    const char e = s[i + 1];
    // Past the backslash and its letter; for \x, i is now at the first of the two digits.
    i += 2;
    switch (e) {
      case '\\': out += '\\'; break;
      case 'r': out += '\r'; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case '0': out += '\0'; break;
      case 'x': {
        // For the cut escape \x4, i is 2 and the size 3; 2 + 2 > 3 refuses it before a digit past
        // the end is read.
        if (i + 2 > s.size()) return std::nullopt;
        const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // The byte need not be valid UTF-8: a bad byte was escaped this way on writing and comes
        // back as it was.
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      default: return std::nullopt;
    }
  }
  // The early test only rules out hopeless lengths; the exact limit is on the decoded bytes, and
  // 65536 of them still pass.
  if (out.size() > kMaxSettingBytes) return std::nullopt;
  return out;
}

namespace {

// $XDG_..._HOME when it is absolute (relative ones are invalid and
// ignored), else `fallback` in the home folder.
std::optional<std::string> UserFolderFrom(const char* xdg, const char* home, const char* fallback) {
  if (xdg && xdg[0] == '/') return std::string(xdg);
  if (home && home[0] == '/') {
    std::string h = home;
    while (h.size() > 1 && h.back() == '/') h.pop_back();
    // A home of "/" is emptied first, so the result is "/.config" and not "//.config"; "/home/u/"
    // has lost its end slash above and gives "/home/u/.config".
    return (h == "/" ? std::string() : h) + fallback;
  }
  return std::nullopt;
}

const char* HomeOfThisUser() {
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') {
    // The C library owns this record and a later getpwuid may overwrite it; UserFolderFrom copies
    // the folder into a string at once. Without a record a relative HOME stays, and UserFolderFrom
    // refuses it.
    if (const passwd* pw = ::getpwuid(::getuid())) home = pw->pw_dir;
  }
  return home;
}

}  // namespace

std::optional<std::string> ConfigHomeFrom(const char* xdgConfigHome, const char* home) {
  return UserFolderFrom(xdgConfigHome, home, "/.config");
}

std::optional<std::string> ConfigHomeOfThisUser() {
  return ConfigHomeFrom(std::getenv("XDG_CONFIG_HOME"), HomeOfThisUser());
}

std::optional<std::string> CacheHomeFrom(const char* xdgCacheHome, const char* home) {
  return UserFolderFrom(xdgCacheHome, home, "/.cache");
}

std::optional<std::string> CacheHomeOfThisUser() {
  return CacheHomeFrom(std::getenv("XDG_CACHE_HOME"), HomeOfThisUser());
}

std::optional<std::string> StateHomeFrom(const char* xdgStateHome, const char* home) {
  return UserFolderFrom(xdgStateHome, home, "/.local/state");
}

std::optional<std::string> StateHomeOfThisUser() {
  return StateHomeFrom(std::getenv("XDG_STATE_HOME"), HomeOfThisUser());
}

std::optional<std::string> DataHomeOfThisUser() {
  return UserFolderFrom(std::getenv("XDG_DATA_HOME"), HomeOfThisUser(), "/.local/share");
}

SettingsFile::SettingsFile(FileSystem& fs, std::string configHome)
    : fs_(fs), configHome_(std::move(configHome)) {
  while (configHome_.size() > 1 && configHome_.back() == '/') configHome_.pop_back();
  folder_ = configHome_ + "/Brumex";
  file_ = folder_ + "/KelpMark.ini";
}

namespace {

// A save writes a few kilobytes and renames them within moments, even on a
// slow disk; a temporary this far from now (either way, should the clock
// have been set back) belongs to a save that was cut short.
constexpr int64_t kAbandonedAfterNs = int64_t{10} * 60 * 1000000000;
// What mkstemp(3) puts after the prefix.
constexpr size_t kTempSuffixLength = 6;

}  // namespace

void SettingsFile::RemoveLeftoverTemps() {
  if (configHome_.empty() || configHome_[0] != '/') return;
  const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::system_clock::now().time_since_epoch()).count();
  for (const auto& name : fs_.List(folder_)) {
    if (name.size() != kSaveTempPrefix.size() + kTempSuffixLength || name.rfind(kSaveTempPrefix, 0) != 0) continue;
    const std::string path = folder_ + "/" + name;
    const auto stamp = fs_.Stamp(path);
    if (!stamp) continue;
    const int64_t age = now - stamp->modifiedNs;
    if (age < kAbandonedAfterNs && age > -kAbandonedAfterNs) continue;
    try {
      fs_.Remove(path);
    } catch (const FileError&) {
      // A leftover that cannot be removed is harmless: it is never read.
    }
  }
}

namespace {

// Whether a key is one of the settings; ASCII case aside. Others are never
// written back, so they are not kept either.
bool IsSettingKey(std::string_view key) {
  static const std::unordered_set<std::string> keys = [] {
    std::unordered_set<std::string> out;
    for (const auto& row : SettingsTable()) out.insert(AsciiLower(row.key));
    return out;
  }();
  // No key of ours is this long: a long one need not be folded to know.
  return key.size() <= 64 && keys.count(AsciiLower(key)) != 0;
}

}  // namespace

StoredSettings SettingsFile::ReadAll() {
  StoredSettings out;
  // Without a usable config home there is no store: the first run's defaults.
  if (configHome_.empty() || configHome_[0] != '/') return out;
  RemoveLeftoverTemps();
  if (!fs_.Exists(file_)) return out;
  std::string bytes;
  try {
    // Ours is a few kilobytes; one far bigger is not read into memory at all.
    bytes = fs_.Read(file_, kMaxSettingsFileBytes);
  } catch (const FileError& err) {
    out.SetUnreadable(err.what());
    return out;
  }
  // One pass over the lines, each key looked up once.
  std::string_view rest = bytes;
  if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
  while (!rest.empty()) {
    const size_t end = rest.find_first_of("\r\n");
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = Trimmed(line.substr(0, eq));
    if (key.empty() || !IsSettingKey(key)) continue;
    StoredSetting value;
    if (auto text = UnescapeSettingText(Trimmed(line.substr(eq + 1)))) {
      value.state = StoredSetting::State::Text;
      value.text = std::move(*text);
    } else {
      value.state = StoredSetting::State::NotText;
    }
    out.Add(std::string(key), std::move(value));
  }
  return out;
}

void SettingsFile::WriteAll(std::span<const SettingValue> values) {
  if (configHome_.empty() || configHome_[0] != '/') throw SettingsWriteError("Failed to create key " + folder_);
  // The config home itself, and folders above it, may be missing on a
  // fresh account.
  for (size_t slash = configHome_.find('/', 1); slash != std::string::npos; slash = configHome_.find('/', slash + 1))
    fs_.MakeDir(configHome_.substr(0, slash));
  fs_.MakeDir(configHome_);
  if (!fs_.MakeDir(folder_)) throw SettingsWriteError("Failed to create key " + folder_);
  std::string bytes;
  for (const auto& v : values) {
    bytes.append(v.name);
    bytes += '=';
    bytes += EscapeSettingText(v.text);
    bytes += '\n';
  }
  try {
    fs_.Write(file_, bytes);
  } catch (const FileError& err) {
    // The system's reason, when it gave one ("Permission denied").
    const std::string headline = "Cannot create file " + file_ + ": ";
    const std::string what = err.what();
    const std::string reason = what.rfind(headline, 0) == 0 ? ": " + what.substr(headline.size()) : "";
    throw SettingsWriteError("Failed to set data for '" + file_ + "'" + reason);
  }
  RemoveLeftoverTemps();
}

}  // namespace kelp
