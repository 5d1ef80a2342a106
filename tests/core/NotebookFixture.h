#pragma once
// Lays out a notebook folder from a short description and reads it back as
// categories of named tabs with their texts.
#include <optional>
#include <string>
#include <vector>

#include "Fakes.h"
#include "text/Lines.h"

namespace kelp::test {

struct TabSpec {
  std::string name;
  std::optional<std::string> text;  // nullopt: no note file
  bool operator==(const TabSpec&) const = default;
};
struct CategorySpec {
  std::string name;
  std::vector<TabSpec> tabs;
  bool operator==(const CategorySpec&) const = default;
};
using NotebookSpec = std::vector<CategorySpec>;

inline void Lay(const TempDir& dir, const NotebookSpec& spec) {
  std::vector<std::string> names;
  for (size_t c = 0; c < spec.size(); ++c) {
    names.push_back(spec[c].name);
    std::vector<std::string> tabs;
    for (size_t t = 0; t < spec[c].tabs.size(); ++t) {
      tabs.push_back(spec[c].tabs[t].name);
      if (spec[c].tabs[t].text) dir.Write(Notebook::NoteName(int(c), int(t)), *spec[c].tabs[t].text);
    }
    // A category without tabs has no tab list file.
    if (!tabs.empty()) dir.Write(Notebook::TabListName(int(c)), JoinListEntries(tabs));
  }
  dir.Write("categori", JoinListEntries(names));
}

// The notebook as the files say: categori, each tab list, each note.
inline NotebookSpec ReadBack(const TempDir& dir) {
  NotebookSpec out;
  auto cats = dir.Read("categori");
  for (const auto& name : SplitListEntries(cats ? *cats : "")) {
    const int c = int(out.size());
    CategorySpec cat{name, {}};
    auto tabs = dir.Read(Notebook::TabListName(c));
    for (const auto& tab : SplitListEntries(tabs ? *tabs : ""))
      cat.tabs.push_back({tab, dir.Read(Notebook::NoteName(c, int(cat.tabs.size())))});
    out.push_back(std::move(cat));
  }
  return out;
}

inline std::ostream& operator<<(std::ostream& os, const TabSpec& t) {
  return os << t.name << "=" << (t.text ? "\"" + *t.text + "\"" : "-");
}
inline std::ostream& operator<<(std::ostream& os, const CategorySpec& c) {
  os << c.name << "{";
  for (const auto& t : c.tabs) os << t << " ";
  return os << "}";
}

}  // namespace kelp::test
