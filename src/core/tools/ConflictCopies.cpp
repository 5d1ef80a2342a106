/*
 * Lists the files in the notebook folder whose names mark them as copies of a note, a tab list or
 * the category list, together with notes that no list names, and opens the one chosen. A name is
 * recognised by removing copy marks from it, one per step, until a name the notebook itself uses
 * remains. The list is then checked against the folder and the current categories and tabs, which
 * also supply the description in each row. Rows and entries keep the same order, because the
 * choice comes back as a row index.
 */
#include "tools/ConflictCopies.h"

#include <algorithm>
#include <ctime>

#include "base/Commands.h"
#include "base/Session.h"
#include "ports/CopiesView.h"
#include "ports/Ports.h"

namespace kelp {

namespace {

// A copy of more than this is not shown: it is no note of ours.
constexpr uint64_t kMaxShown = 64u << 20;

// An index as the notebook writes one: digits, no leading zero.
std::optional<int> IndexAt(std::string_view& s) {
  size_t n = 0;
  while (n < s.size() && s[n] >= '0' && s[n] <= '9') ++n;
  // Nine digits at most keep std::stoi within an int. "0" is accepted and "07" is not; on refusal
  // s is left as it was.
  if (n == 0 || n > 9 || (n > 1 && s[0] == '0')) return std::nullopt;
  const int value = std::stoi(std::string(s.substr(0, n)));
  s.remove_prefix(n);
  return value;
}

bool Eat(std::string_view& s, std::string_view prefix) {
  // When s is shorter than the prefix, substr returns what there is and the comparison fails.
  if (s.substr(0, prefix.size()) != prefix) return false;
  s.remove_prefix(prefix.size());
  return true;
}

// The notebook's own file `name` is: its category and tab (-1 for none).
std::optional<std::pair<int, int>> PlainName(std::string_view name) {
  // "tab3.tbs" gives (3, -1) and "3-12.txt" gives (3, 12). The ending must be all that remains, so
  // "3-12.txt.bak" is no notebook name.
  if (name == "categori") return std::pair{-1, -1};
  std::string_view s = name;
  if (Eat(s, "tab")) {
    const auto c = IndexAt(s);
    if (c && s == ".tbs") return std::pair{*c, -1};
    return std::nullopt;
  }
  const auto c = IndexAt(s);
  if (!c || !Eat(s, "-")) return std::nullopt;
  const auto t = IndexAt(s);
  if (t && s == ".txt") return std::pair{*c, *t};
  return std::nullopt;
}

// One step: the name this one is a copy of, and whether we kept it. The
// mark nearest the end is the last copy's (a sync client's conflict of a
// version we kept ends in its own).
std::optional<std::pair<std::string, bool>> CopiedName(std::string_view name) {
  constexpr std::string_view kOurs = " (changed outside ";
  constexpr std::string_view kSyncthing = ".sync-conflict-";
  constexpr std::string_view kConflicted = "conflicted copy";
  const size_t ours = name.rfind(kOurs), sync = name.rfind(kSyncthing), conflicted = name.rfind(kConflicted);
  // npos is the largest size_t, so a plain a > b would rank a missing mark as the last one.
  auto later = [](size_t a, size_t b) { return a != std::string_view::npos && (b == std::string_view::npos || a > b); };
  if (later(sync, ours) && later(sync, conflicted)) {
    const std::string_view rest = name.substr(sync + kSyncthing.size());
    const size_t dot = rest.find('.');
    const std::string_view ext = dot == std::string_view::npos ? std::string_view() : rest.substr(dot);
    // The extension stands after the mark: "3-12.sync-conflict-x.txt" becomes "3-12" + ".txt".
    // With no dot there, as for "categori", nothing is added.
    return std::pair{std::string(name.substr(0, sync)) + std::string(ext), false};
  }
  if (later(conflicted, ours)) {
    // The whole bracket is cut, from the last " (" before the words to the first ")" after them:
    // "3-12 (conflicted copy x).txt" becomes "3-12.txt".
    const size_t open = name.substr(0, conflicted).rfind(" (");
    const size_t close = name.find(')', conflicted);
    if (open == std::string_view::npos || close == std::string_view::npos) return std::nullopt;
    return std::pair{std::string(name.substr(0, open)) + std::string(name.substr(close + 1)), false};
  }
  if (ours != std::string_view::npos) {
    // Text between the bracket and the ending is dropped too: "3-12 (changed outside x) 2.txt"
    // also comes from "3-12.txt".
    const std::string_view rest = name.substr(ours + kOurs.size());
    if (rest.find(')') == std::string_view::npos || rest.size() < 4 || rest.substr(rest.size() - 4) != ".txt")
      return std::nullopt;
    return std::pair{std::string(name.substr(0, ours)) + ".txt", true};
  }
  return std::nullopt;
}

}  // namespace

std::optional<ConflictCopy> ConflictCopyOf(std::string_view name) {
  ConflictCopy copy;
  copy.file = std::string(name);
  std::string current(name);
  bool first = true;
  // A copy of a copy (a sync client's conflict of our kept version, say):
  // a few steps at most.
  for (int step = 0; step < 4; ++step) {
    const auto copied = CopiedName(current);
    if (!copied) break;
    // The outermost mark says who made this file. "3-12 (changed outside x).sync-conflict-y.txt"
    // takes two steps to reach "3-12.txt", and ours stays false from the first.
    if (first) copy.ours = copied->second;
    first = false;
    current = copied->first;
    if (const auto plain = PlainName(current)) {
      copy.original = current;
      copy.category = plain->first;
      copy.tab = plain->second;
      return copy;
    }
  }
  return std::nullopt;
}

std::vector<ConflictCopy> FindConflictCopies(const std::vector<std::string>& names) {
  std::vector<ConflictCopy> out;
  for (const auto& name : names)
    if (auto copy = ConflictCopyOf(name)) out.push_back(std::move(*copy));
  // Sorting by file name makes the order independent of how the folder was listed.
  std::sort(out.begin(), out.end(), [](const ConflictCopy& a, const ConflictCopy& b) { return a.file < b.file; });
  return out;
}

std::string ShownName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    // Control characters, line breaks among them, would disturb a row or a title; each becomes one
    // "?".
    if (c < 0x20 || c == 0x7f) {
      out += '?';
      continue;
    }
    // U+202A..U+202E and U+2066..U+2069 (E2 80 AA..AE, E2 81 A6..A9) turn
    // the text's direction; U+200E/U+200F (E2 80 8E/8F) mark it.
    if (c == 0xe2 && i + 2 < name.size()) {
      const unsigned char b = static_cast<unsigned char>(name[i + 1]), d = static_cast<unsigned char>(name[i + 2]);
      if ((b == 0x80 && ((d >= 0xaa && d <= 0xae) || d == 0x8e || d == 0x8f)) || (b == 0x81 && d >= 0xa6 && d <= 0xa9)) {
        out += '?';
        // With the loop's own step this passes all three bytes, so one "?" stands for the whole
        // character.
        i += 2;
        continue;
      }
    }
    out += static_cast<char>(c);
  }
  return out;
}

ConflictCopies::ConflictCopies(Session& session, Commands& commands, Dialogs& boxes, CopiesView& view)
    : session_(session), boxes_(boxes), view_(view) {
  commands.Register(CommandId::ShowConflictCopies, this, &ConflictCopies::ShowList);
}

std::vector<ConflictCopy> ConflictCopies::List() {
  Notebook& files = session_.Files();
  if (files.Folder().empty()) return {};
  const std::vector<std::string> names = files.Files().List(files.Folder());
  std::vector<ConflictCopy> out;
  for (auto& copy : FindConflictCopies(names))
    // Only a file of its own: never a link to somewhere else.
    if (files.KindOf(copy.file) == NameKind::File) out.push_back(std::move(copy));
  const int categories = static_cast<int>(session_.CategoryList().size());
  // Filled on first need, so a category's tabs are counted once at most, however many notes it
  // has.
  std::vector<std::optional<size_t>> tabCounts(static_cast<size_t>(categories));
  std::vector<ConflictCopy> unlisted;
  for (const auto& name : names) {
    const auto plain = PlainName(name);
    // Tab lists and the category list have tab -1 and are not notes, so they are passed over.
    if (!plain || plain->second < 0) continue;
    const auto [c, t] = *plain;
    if (c < categories) {
      auto& count = tabCounts[static_cast<size_t>(c)];
      if (!count) count = session_.TabsToVisit(c).size();
      // Tabs count from 0: with three tabs, "0-2.txt" is listed and "0-3.txt" is not. A note whose
      // category is beyond the list skips this test and counts as unlisted.
      if (t < static_cast<int>(*count)) continue;
    }
    const auto stamp = files.Files().Stamp(files.PathOf(name));
    // Empty files, links and files whose stamp cannot be read are left out.
    if (files.KindOf(name) != NameKind::File || !stamp || stamp->size == 0) continue;
    unlisted.push_back({name, name, c, t, false, true});
  }
  std::sort(unlisted.begin(), unlisted.end(), [](const ConflictCopy& a, const ConflictCopy& b) { return a.file < b.file; });
  // The unlisted notes are sorted on their own and follow the copies.
  out.insert(out.end(), unlisted.begin(), unlisted.end());
  return out;
}

std::string ConflictCopies::RowOf(const ConflictCopy& copy) {
  std::string of;
  if (copy.unlisted)
    return ShownName(copy.file) + "   (a note no list names: its " +
           (copy.category < static_cast<int>(session_.CategoryList().size()) ? "tab" : "category") +
           " is not listed)";
  const auto& categories = session_.CategoryList();
  // A copy can outlive its category, and the category list's own copy has -1, so the index is
  // checked before it is used.
  const bool hasCategory = copy.category >= 0 && copy.category < static_cast<int>(categories.size());
  const std::string category = hasCategory ? "\"" + ShownName(categories[copy.category]) + "\"" : "";
  if (copy.original == "categori") {
    of = "the category list";
  } else if (copy.tab < 0) {
    of = hasCategory ? "the tab list of category " + category : "the tab list " + copy.original + " (no such category now)";
  } else {
    // Without a category there are no tabs to ask for; the empty list leads to the "no such tab"
    // text.
    const auto tabs = hasCategory ? session_.TabsToVisit(copy.category) : std::vector<std::string>();
    if (hasCategory && copy.tab < static_cast<int>(tabs.size()))
      of = "category " + category + ", tab \"" + ShownName(tabs[copy.tab]) + "\"";
    else
      of = copy.original + " (no such tab now)";
  }
  std::string when;
  // If the file has no stamp by now, the row simply goes without time and size.
  if (const auto stamp = session_.Files().Files().Stamp(session_.Files().PathOf(copy.file))) {
    // The stamp is in nanoseconds, while localtime_r takes whole seconds.
    const std::time_t t = static_cast<std::time_t>(stamp->modifiedNs / 1000000000);
    std::tm local{};
    ::localtime_r(&t, &local);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &local);
    when = std::string(", ") + buf + ", " + std::to_string(stamp->size) + " bytes";
  }
  return ShownName(copy.file) + "   (" + (copy.ours ? "kept here" : "sync client") + "; " + of + when + ")";
}

void ConflictCopies::ShowList() {
  const auto copies = List();
  if (copies.empty()) {
    boxes_.Info("This notebook holds no conflict copies: no version kept when another program changed a shown "
                "note, no conflict file of a sync client, and no note that no list names.");
    return;
  }
  std::vector<std::string> rows;
  for (const auto& copy : copies) rows.push_back(RowOf(copy));
  const auto chosen = view_.Choose("Conflict Copies", rows);
  // Each row was built from the entry at the same index, so the choice picks directly from copies;
  // no choice, or an index out of range, opens nothing.
  if (chosen && *chosen >= 0 && *chosen < static_cast<int>(copies.size())) Open(copies[*chosen]);
}

void ConflictCopies::Open(const ConflictCopy& copy) {
  // Read first: a copy that cannot be shown moves nothing.
  const std::string text = session_.Files().ReadOwnFile(copy.file, kMaxShown);
  const auto& state = session_.State();
  // No tab belongs to an unlisted note, so the shown position stays where it is.
  if (copy.unlisted) {
    view_.ShowBeside(ShownName(copy.file) + " (read-only; no list names this note)", text);
    return;
  }
  const int categories = static_cast<int>(session_.CategoryList().size());
  if (copy.category >= 0 && copy.category < categories) {
    const bool other = copy.category != state.CurrentCategory;
    // A tab list's copy names no tab, so its category is shown at the first one. The category
    // list's copy has category -1 and never gets here.
    const int tab = copy.tab >= 0 ? copy.tab : 0;
    const auto tabs = session_.TabsToVisit(copy.category);
    // Nothing moves when the tab no longer exists or is already the one shown; the copy's text is
    // displayed either way.
    if (tab < static_cast<int>(tabs.size()) && (other || tab != state.CurrentTab))
      session_.ShowPosition(copy.category, tab, other);
  }
  view_.ShowBeside(ShownName(copy.file) + " (read-only copy of " + copy.original + ")", text);
}

}  // namespace kelp
