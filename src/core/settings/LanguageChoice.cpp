/*
 * Works out which language file applies, from the stored setting or from the desktop's locale.
 * DesktopLanguageWishes and LanguageFolders turn environment values into the wishes and folders of
 * a LanguagePlaces, and DesktopLanguageFile then matches the wishes against the Locale codes of
 * the files in those folders. StoredLanguagePath turns a stored name into a path, and
 * LanguageNameToStore runs that same lookup backwards to see whether a bare name is enough. No
 * state is kept between calls: the file system comes in as a parameter, and an empty path or
 * nullopt means that no file applies.
 */
#include "settings/LanguageChoice.h"

#include <algorithm>
#include <cstdint>

#include "base/FileSystem.h"
#include "settings/IniFile.h"

namespace kelp {

namespace {

// Language files are a few kilobytes.
constexpr uint64_t kMaxLanguageFileBytes = 16u << 20;

constexpr std::string_view kEnglishName = "none";
constexpr std::string_view kTextSections[] = {"MainMenu", "HintButtons", "Dialogs", "DialogButt"};

// A std::string must not be built from a null pointer, so null becomes empty and the callers need
// to test for empty only.
std::string Set(const char* s) { return s ? std::string(s) : std::string(); }

// Runs of separators and separators at either end give no empty parts: "de, de_AT" split at blanks
// and commas is "de" and "de_AT".
std::vector<std::string> Split(std::string_view s, std::string_view separators) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    const size_t end = std::min(s.find_first_of(separators, i), s.size());
    if (end > i) out.emplace_back(s.substr(i, end - i));
    i = end + 1;
  }
  return out;
}

// The size test keeps the root folder "/" from becoming empty.
std::string WithoutTrailingSlashes(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// "a/b/../c/./d" -> "a/c/d", for an absolute path.
std::string Tidy(std::string_view path) {
  std::vector<std::string> parts;
  for (auto& part : Split(path, "/")) {
    if (part == ".") continue;
    if (part == "..") {
      // At the root there is nothing to pop, so "/../a" becomes "/a". This works on the text
      // alone; symbolic links are not looked up.
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(std::move(part));
  }
  std::string out;
  for (const auto& p : parts) out += "/" + p;
  return out.empty() ? "/" : out;
}

// Compared without regard to case, "-" and "_" alike: "de-AT" is "de_at".
std::string CodeKey(std::string_view code) {
  std::string out(code);
  for (auto& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '-') c = '_';
  }
  return out;
}

// gettext's variants of a locale name, most specific first; the codeset
// never tells languages apart.
std::vector<std::string> Variants(std::string_view wish) {
  // "de_AT.UTF-8@euro" gives "de_AT@euro", "de_AT", "de@euro", "de". The modifier is cut off first
  // because it stands after the codeset and would be lost with it.
  std::string_view modifier;
  if (const size_t at = wish.find('@'); at != std::string_view::npos) {
    modifier = wish.substr(at);
    wish = wish.substr(0, at);
  }
  if (const size_t dot = wish.find('.'); dot != std::string_view::npos) wish = wish.substr(0, dot);
  const std::string_view language = wish.substr(0, std::min(wish.find_first_of("_-"), wish.size()));
  std::vector<std::string> out;
  auto add = [&](std::string v) {
    // A wish without a territory yields the same name twice, as "de" does; the first one stands.
    if (!v.empty() && std::find(out.begin(), out.end(), v) == out.end()) out.push_back(std::move(v));
  };
  if (!modifier.empty()) add(std::string(wish) + std::string(modifier));
  add(std::string(wish));
  if (!modifier.empty()) add(std::string(language) + std::string(modifier));
  add(std::string(language));
  return out;
}

bool IsLanguageFileName(std::string_view name) {
  // More than five characters means at least one between the "L" and ".ini". Letter case counts
  // here, unlike in the codes.
  return name.size() > 5 && name.front() == 'L' && name.substr(name.size() - 4) == ".ini";
}

}  // namespace

std::vector<std::string> DesktopLanguageWishes(const char* language, const char* lcAll, const char* lcMessages,
                                               const char* lang) {
  // An empty variable counts as unset, so an empty LC_ALL still lets LC_MESSAGES decide.
  std::string locale = Set(lcAll);
  if (locale.empty()) locale = Set(lcMessages);
  if (locale.empty()) locale = Set(lang);
  // C.UTF-8 is C with another codeset: its messages are untranslated too.
  if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return {};
  // LANGUAGE is looked at only after the locale has passed the test above, so under C it has no
  // effect.
  std::vector<std::string> wishes = Split(Set(language), ":");
  if (wishes.empty()) wishes.push_back(locale);
  return wishes;
}

std::vector<std::string> LanguageFolders(std::string_view binDir, const char* dataHome, const char* home,
                                         const char* dataDirs, std::string_view extra) {
  std::vector<std::string> bases;
  const std::string ownData = Set(dataHome);
  // The home folder is tried only when XDG_DATA_HOME is not absolute.
  if (!ownData.empty() && ownData.front() == '/') bases.push_back(ownData);
  else if (const std::string h = Set(home); !h.empty() && h.front() == '/') bases.push_back(h + "/.local/share");
  if (!binDir.empty() && binDir.front() == '/') bases.push_back(std::string(binDir) + "/../share");
  // Split returns no empty entries, so front() has a character to read.
  for (const auto& d : Split(Set(dataDirs), ":"))
    if (d.front() == '/') bases.push_back(d);
  std::vector<std::string> out;
  auto add = [&](const std::string& folder) {
    // Tidying comes before the comparison: "/usr/bin/../share" and "/usr/share/" lead to the same
    // folder, which is then listed once, at its earliest place.
    const std::string tidy = Tidy(WithoutTrailingSlashes(folder));
    if (std::find(out.begin(), out.end(), tidy) == out.end()) out.push_back(tidy);
  };
  for (const auto& b : bases) add(b + "/kelpmark/languages");
  if (!extra.empty() && extra.front() == '/') add(std::string(extra));
  return out;
}

std::vector<std::string> LanguageCodes(const IniFile& ini) {
  const auto value = ini.Find("Language", "Locale");
  return value ? Split(*value, " \t,;") : std::vector<std::string>{};
}

bool FollowsDesktop(std::string_view languageName) {
  return languageName.empty() || languageName == kDesktopLanguageName;
}

LanguageFile ReadLanguageFile(FileSystem& fs, const std::string& path) {
  LanguageFile file{path, fs.Read(path, kMaxLanguageFileBytes), {}};
  const IniFile ini(file.bytes);
  // One of the four sections is enough. CodeKey serves here to fold letter case, so "[mainmenu]"
  // counts too.
  const bool hasTexts = std::any_of(ini.Sections().begin(), ini.Sections().end(), [](const IniFile::Section& s) {
    return std::any_of(std::begin(kTextSections), std::end(kTextSections),
                       [&](std::string_view t) { return CodeKey(t) == CodeKey(s.name); });
  });
  if (!hasTexts)
    throw FileError::Because(FileError::Kind::Open, path,
                             "it is not a language file (it has none of the sections MainMenu, HintButtons, "
                             "Dialogs and DialogButt)");
  const auto codes = LanguageCodes(ini);
  if (!codes.empty()) file.code = codes.front();
  return file;
}

std::string StoredLanguagePath(FileSystem& fs, std::string_view startFolder, const LanguagePlaces& places,
                               std::string_view languageName) {
  // This also returns for an empty name, which the front() below relies on.
  if (FollowsDesktop(languageName) || languageName == kEnglishName) return {};
  if (languageName.front() == '/') return fs.Exists(std::string(languageName)) ? std::string(languageName) : std::string();
  // A relative folder part (a hand-edited setting) is dropped.
  const std::string name(languageName.substr(languageName.rfind('/') + 1));
  // A name ending in "/" leaves nothing to look for.
  if (name.empty()) return {};
  std::vector<std::string> folders;
  if (!startFolder.empty()) folders.push_back(WithoutTrailingSlashes(std::string(startFolder)));
  folders.insert(folders.end(), places.folders.begin(), places.folders.end());
  for (const auto& folder : folders) {
    // For the root folder the slash comes from the join alone, giving "/name" and not "//name".
    const std::string path = (folder == "/" ? "" : folder) + "/" + name;
    if (fs.Exists(path)) return path;
  }
  return {};
}

std::string LanguageNameToStore(FileSystem& fs, std::string_view startFolder, const LanguagePlaces& places,
                                const std::string& chosenPath) {
  const size_t slash = chosenPath.rfind('/');
  const std::string name = slash == std::string::npos ? chosenPath : chosenPath.substr(slash + 1);
  // A file really called "none" or "built_in" would be read back as the setting's special word, so
  // its path is stored.
  if (FollowsDesktop(name) || name == kEnglishName) return chosenPath;
  // An equally named file in an earlier folder is found first; the chosen one then needs its whole
  // path.
  const std::string found = StoredLanguagePath(fs, startFolder, places, name);
  if (found.empty()) return chosenPath;
  // The same file, however the two paths are spelt.
  const auto a = fs.Stamp(found), b = fs.Stamp(chosenPath);
  return a && b && a->id == b->id ? name : chosenPath;
}

std::optional<LanguageFile> DesktopLanguageFile(FileSystem& fs, const LanguagePlaces& places) {
  if (places.wishes.empty()) return std::nullopt;
  // Every installed file and the codes it is for, in search order.
  struct Candidate {
    std::string path;
    std::vector<std::string> keys;
  };
  std::vector<Candidate> candidates;
  for (const auto& folder : places.folders) {
    std::vector<std::string> names = fs.List(folder);
    // Sorting makes the choice between files of one folder that share a code independent of the
    // listing's order.
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
      if (!IsLanguageFileName(name)) continue;
      const std::string path = folder + "/" + name;
      try {
        const IniFile ini(fs.Read(path, kMaxLanguageFileBytes));
        Candidate c{path, {}};
        for (const auto& code : LanguageCodes(ini)) c.keys.push_back(CodeKey(code));
        // A file without a Locale code can match no wish and is left out.
        if (!c.keys.empty()) candidates.push_back(std::move(c));
      } catch (const FileError&) {
        // An installed file that cannot be read is no candidate.
      }
    }
  }
  // Wishes outrank exactness: with the wishes "de_AT" and "fr", a file for "de" is taken before
  // one for "fr". Among files with the same code, the earlier folder wins, then the earlier name.
  for (const auto& wish : places.wishes) {
    for (const auto& variant : Variants(wish)) {
      const std::string key = CodeKey(variant);
      for (const auto& c : candidates) {
        if (std::find(c.keys.begin(), c.keys.end(), key) == c.keys.end()) continue;
        try {
          // The listing looked at the codes only; this reads the file again and also checks that
          // it has language sections.
          return ReadLanguageFile(fs, c.path);
        } catch (const FileError&) {
          break;  // gone or changed since the listing: the next one
        }
      }
      // English is built in: a wish for it ends the search.
      if (key == "en" || key == "c" || key == "posix") return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace kelp
