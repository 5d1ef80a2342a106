#pragma once
// Lays out a notebook folder from a short description and reads it back as
// categories of named tabs with their texts.
#include <optional>
#include <string>
#include <vector>

#include "Fakes.h"
#include "text/Lines.h"

namespace kelp::test {

struct TabLayout {
  std::string name;
  std::optional<std::string> text;  // nullopt: no note file
  bool operator==(const TabLayout&) const = default;
};
struct CategoryLayout {
  std::string name;
  std::vector<TabLayout> tabs;
  bool operator==(const CategoryLayout&) const = default;
};
using NotebookLayout = std::vector<CategoryLayout>;

// `sub`: a folder of dir's ("nb/") that holds the notebook instead.
inline void Lay(const TempDir& dir, const NotebookLayout& book, const std::string& sub = {}) {
  std::vector<std::string> names;
  for (size_t c = 0; c < book.size(); ++c) {
    names.push_back(book[c].name);
    std::vector<std::string> tabs;
    for (size_t t = 0; t < book[c].tabs.size(); ++t) {
      tabs.push_back(book[c].tabs[t].name);
      if (book[c].tabs[t].text) dir.Write(sub + Notebook::NoteName(int(c), int(t)), *book[c].tabs[t].text);
    }
    // A category without tabs has no tab list file.
    if (!tabs.empty()) dir.Write(sub + Notebook::TabListName(int(c)), JoinListEntries(tabs));
  }
  dir.Write(sub + "categori", JoinListEntries(names));
}

// The notebook as the files say: categori, each tab list, each note.
inline NotebookLayout ReadBack(const TempDir& dir) {
  NotebookLayout out;
  auto cats = dir.Read("categori");
  for (const auto& name : SplitListEntries(cats ? *cats : "")) {
    const int c = int(out.size());
    CategoryLayout cat{name, {}};
    auto tabs = dir.Read(Notebook::TabListName(c));
    for (const auto& tab : SplitListEntries(tabs ? *tabs : ""))
      cat.tabs.push_back({tab, dir.Read(Notebook::NoteName(c, int(cat.tabs.size())))});
    out.push_back(std::move(cat));
  }
  return out;
}

inline std::ostream& operator<<(std::ostream& os, const TabLayout& t) {
  return os << t.name << "=" << (t.text ? "\"" + *t.text + "\"" : "-");
}
inline std::ostream& operator<<(std::ostream& os, const CategoryLayout& c) {
  os << c.name << "{";
  for (const auto& t : c.tabs) os << t << " ";
  return os << "}";
}

}  // namespace kelp::test
