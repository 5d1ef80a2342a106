/*
 * Turns the command line into one action with its folder or problem text, and makes a folder name
 * absolute by working on the text alone, without asking the file system.
 */
#include "window/StartArguments.h"

#include <algorithm>

namespace kelp {

StartArguments ParseStartArguments(const std::vector<std::string>& args, const char* envNotebook) {
  StartArguments out;
  bool options = true;
  bool named = false;
  for (const auto& a : args) {
    if (options && a == "--") {
      options = false;
      continue;
    }
    if (options && (a == "--help" || a == "-h")) return {StartArguments::Action::Help, {}, {}};
    if (options && a == "--version") return {StartArguments::Action::Version, {}, {}};
    // A lone "-" has size 1 and passes as a folder name.
    if (options && a.size() > 1 && a[0] == '-')
      return {StartArguments::Action::Fail, {}, "unknown option '" + a + "'"};
    if (named) return {StartArguments::Action::Fail, {}, "more than one folder named ('" + out.folder + "', '" + a + "')"};
    if (a.empty()) return {StartArguments::Action::Fail, {}, "an empty folder name"};
    out.folder = a;
    named = true;
  }
  // Tests named, so a folder on the command line wins over the variable.
  if (!named && envNotebook) out.folder = envNotebook;
  return out;
}

std::string AbsoluteFolder(std::string_view folder, std::string_view currentDir) {
  std::string path;
  // An empty folder name is relative too and gives currentDir itself.
  if (!folder.empty() && folder.front() == '/') path = folder;
  else if (!currentDir.empty() && currentDir.front() == '/') path = std::string(currentDir) + "/" + std::string(folder);
  else return {};
  std::vector<std::string_view> parts;
  const std::string_view p(path);
  for (size_t i = 0; i < p.size();) {
    const size_t end = std::min(p.find('/', i), p.size());
    const std::string_view part = p.substr(i, end - i);
    if (part == "..") {
      // At the root there is nothing to drop: "/a/../../b" becomes "/b".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    // After the last part end is p.size(), so this steps past it and ends the loop.
    i = end + 1;
  }
  std::string out;
  for (const auto& part : parts) {
    out += '/';
    out += part;
  }
  return out.empty() ? "/" : out;
}

}  // namespace kelp
