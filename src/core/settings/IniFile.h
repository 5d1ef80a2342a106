#pragma once
// A reader of Windows initialisation files that answers as
// GetPrivateProfileString does, for the language files:
// - "[Name]" opens a section; "key=value" lines below it belong to it;
//   lines starting with ";" and lines without "=" hold no value;
// - section and key names match without regard to ASCII letter case; of a
//   section named twice only the first counts, of a key named twice in it
//   the first;
// - the value is the text after the first "=", blanks (space, tab) at both
//   ends removed, then one pair of enclosing double or single quotes;
// - at most kIniValueMaxChars characters of a value are used;
// - the bytes are read as UTF-8 (a byte-order mark skipped), as UTF-16 when
//   they start with its byte-order mark, else, as not valid UTF-8, as
//   Windows-1252; every text comes out as UTF-8. CR, LF and CR LF end a
//   line; a NUL byte ends its line.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelp {

inline constexpr size_t kIniValueMaxChars = 1023;

class IniFile {
 public:
  IniFile() = default;
  explicit IniFile(std::string_view bytes);

  // The value, or fallback (less its trailing blanks) when the file, the
  // section or the key is missing; both cut at kIniValueMaxChars.
  std::string Get(std::string_view section, std::string_view key, std::string_view fallback) const;
  // The value, or nothing when the section or the key is missing.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;

  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;  // key, value as read
  };
  const std::vector<Section>& Sections() const { return sections_; }

 private:
  const Section* FindSection(std::string_view name) const;
  std::vector<Section> sections_;
};

// The file's bytes as UTF-8, by the rule above.
std::string IniBytesToUtf8(std::string_view bytes);

}  // namespace kelp
