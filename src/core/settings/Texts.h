#pragma once
// The texts of dialogs and messages, named Section/Key, with their built-in
// English wording. A language file may replace them.
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace kelp {

struct TextEntry {
  std::string_view section;
  std::string_view key;
  std::string_view english;
};

std::span<const TextEntry> TextTable();

class Language {
 public:
  Language();
  // The text of Section/Key, e.g. Text("Dialogs/SizeOfTabs").
  const std::string& Text(std::string_view sectionKey) const;
  void Set(std::string_view sectionKey, std::string text);
  void ResetToEnglish();

 private:
  std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace kelp
