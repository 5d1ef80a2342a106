/*
 * Decodes a whole initialisation file to UTF-8 and splits it once, in the constructor, into
 * sections of key and value pairs kept in file order. Lookups then walk those lists from the
 * front, so the first of two equal names answers. The lists hold copies, so the caller's bytes may
 * go once the constructor returns. Values are kept there in full and cut only when a lookup hands
 * them out.
 */
#include "settings/IniFile.h"

#include "settings/Utf8.h"
#include "text/Lines.h"

namespace kelp {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool SameName(std::string_view a, std::string_view b) { return SameAsciiName(a, b); }

std::string_view Unquoted(std::string_view v) {
  // The length test keeps a lone quote as it is; it would otherwise count as its own pair.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

std::string Cut(std::string_view v) { return std::string(FirstUtf8Chars(v, kIniValueMaxChars)); }

}  // namespace

std::string IniBytesToUtf8(std::string_view bytes) {
  if (bytes.substr(0, 2) == "\xFF\xFE") return Utf16ToUtf8(bytes.substr(2), false);
  if (bytes.substr(0, 2) == "\xFE\xFF") return Utf16ToUtf8(bytes.substr(2), true);
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  if (IsValidUtf8(bytes)) return std::string(bytes);
  return Windows1252ToUtf8(bytes);
}

IniFile::IniFile(std::string_view bytes) {
  const std::string text = IniBytesToUtf8(bytes);
  Section* current = nullptr;
  std::string_view rest = text;
  while (!rest.empty()) {
    const size_t end = rest.find_first_of("\r\n");
    std::string_view line = rest.substr(0, end);
    // CR LF leaves an empty line between its two bytes, which is skipped below.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    line = Trimmed(UpToNul(line));
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      const size_t close = line.rfind(']');
      // A header without its closing bracket opens nothing: the lines below it go on into the
      // section before.
      if (close == 0 || close == std::string_view::npos) continue;
      sections_.push_back({std::string(Trimmed(line.substr(1, close - 1))), {}});
      // push_back may move the sections in memory, so the pointer is taken anew after each one.
      current = &sections_.back();
      continue;
    }
    const size_t eq = line.find('=');
    if (!current || eq == std::string_view::npos) continue;
    const std::string_view key = Trimmed(line.substr(0, eq));
    if (key.empty()) continue;
    // Trimming runs before the quotes come off, so blanks inside the quotes survive.
    current->entries.emplace_back(std::string(key), std::string(Unquoted(Trimmed(line.substr(eq + 1)))));
  }
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
  for (const auto& s : sections_)
    if (SameName(s.name, name)) return &s;
  return nullptr;
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
  const Section* s = FindSection(section);
  if (!s) return std::nullopt;
  for (const auto& [k, v] : s->entries)
    if (SameName(k, key)) return Cut(v);
  return std::nullopt;
}

std::string IniFile::Get(std::string_view section, std::string_view key, std::string_view fallback) const {
  if (auto v = Find(section, key)) return std::move(*v);
  while (!fallback.empty() && IsBlank(fallback.back())) fallback.remove_suffix(1);
  return Cut(fallback);
}

}  // namespace kelp
