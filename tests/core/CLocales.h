#pragma once
// C library locales for a test: the installed ones, else ones made with
// localedef into the test process's own temp folder (LOCPATH then names
// that folder alone). Whatever is still missing is said on stderr and left
// out; C and POSIX are always there.
#include <locale.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace kelp::test {

inline bool HasCLocale(const std::string& name) {
  locale_t loc = newlocale(LC_ALL_MASK, name.c_str(), locale_t(0));
  if (loc) freelocale(loc);
  return loc != locale_t(0);
}

// `names` as setlocale names them ("de_DE.UTF-8"); returns those available,
// in order.
inline std::vector<std::string> AvailableCLocales(const std::vector<std::string>& names) {
  bool allThere = true;
  for (const auto& n : names) allThere = allThere && HasCLocale(n);
  if (!allThere && !std::getenv("KELPMARK_NO_LOCALEDEF")) {
    // A new folder for each call, first on the path: the C library keeps
    // the answer of every name it looked for under the path it had.
    static int calls = 0;
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path dir =
        std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / ("c-locales-" + std::to_string(++calls));
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // All of them there: LOCPATH hides the system's own locales.
    std::string command;
    for (const auto& n : names) {
      const size_t dot = n.find('.');
      if (dot == std::string::npos || n == "C.UTF-8") continue;
      const std::string source = n.substr(0, dot), charset = n.substr(dot + 1);
      if (!std::filesystem::exists("/usr/share/i18n/locales/" + source)) continue;
      command += "localedef -i '" + source + "' -f '" + charset + "' '" + (dir / n).string() + "' >/dev/null 2>&1 & ";
    }
    if (!command.empty() && std::system(("command -v localedef >/dev/null && { " + command + "wait; }").c_str()) == 0)
    {
      const char* before = std::getenv("LOCPATH");
      setenv("LOCPATH", (dir.string() + (before && *before ? std::string(":") + before : std::string())).c_str(), 1);
    }
  }
  std::vector<std::string> out;
  for (const auto& n : names) {
    if (HasCLocale(n)) out.push_back(n);
    else std::fprintf(stderr, "The C library locale %s is not installed (locales-all) and could not be made: left out.\n", n.c_str());
  }
  return out;
}

}  // namespace kelp::test
