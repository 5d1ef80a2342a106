#pragma once
// Which language file the window reads: the one the user chose (stored by
// name, or by path when it lies elsewhere), else the installed one that
// matches the desktop's language, else none (English). The window gathers
// the environment and the program's place; everything else is here.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelp {

class FileSystem;
class IniFile;

// What the desktop says, gathered once at start-up.
struct LanguagePlaces {
  // Folders that hold installed language files, searched in this order.
  std::vector<std::string> folders;
  // The desktop's languages, most wanted first (locale names such as
  // "de_AT.UTF-8"); empty for English.
  std::vector<std::string> wishes;
};

// The locale names in gettext's order: LANGUAGE (a colon list) when the
// locale is not C or POSIX, else the locale itself, which is the first set
// of LC_ALL, LC_MESSAGES and LANG. Null or empty means unset.
std::vector<std::string> DesktopLanguageWishes(const char* language, const char* lcAll, const char* lcMessages,
                                               const char* lang);

// Where installed language files are: the user's own data folder
// (XDG_DATA_HOME, else ~/.local/share), the program's own prefix
// (<binDir>/../share), each folder of XDG_DATA_DIRS, each + kelpmark/languages;
// then `extra` (the source tree's when run from a build). Relative or empty
// entries are left out, and each folder comes once.
std::vector<std::string> LanguageFolders(std::string_view binDir, const char* dataHome, const char* home,
                                         const char* dataDirs, std::string_view extra = {});

// The locale codes a language file is for, from its [Language] Locale key
// (blank or comma separated, e.g. "de de_AT"); empty when it names none.
std::vector<std::string> LanguageCodes(const IniFile& ini);

// The Language setting's two names that are not files: the default (follow
// the desktop) and the one "Build in English" stores.
inline constexpr std::string_view kDesktopLanguageName = "built_in";
bool FollowsDesktop(std::string_view languageName);

struct LanguageFile {
  std::string path;
  std::string bytes;
  std::string code;  // its first locale code; empty when it names none
};

// Reads a language file; throws FileError(Open) when it cannot be read or
// holds none of the language sections.
LanguageFile ReadLanguageFile(FileSystem& fs, const std::string& path);

// The file a stored name stands for: a path is taken as it is; a bare name
// is looked for in the start folder, then in each installed folder.
// Empty when there is no such file.
std::string StoredLanguagePath(FileSystem& fs, std::string_view startFolder, const LanguagePlaces& places,
                               std::string_view languageName);

// What to store for a file chosen in the file dialog: its bare name when
// that name finds this very file, else its whole path.
std::string LanguageNameToStore(FileSystem& fs, std::string_view startFolder, const LanguagePlaces& places,
                                const std::string& chosenPath);

// The installed file for the first wish that has one: each wish as it is,
// then without its territory ("de_AT" finds a file for "de"). A wish for
// English that no file claims ends the search: nullopt, English.
std::optional<LanguageFile> DesktopLanguageFile(FileSystem& fs, const LanguagePlaces& places);

}  // namespace kelp
