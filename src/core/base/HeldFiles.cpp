/*
 * Sends set-aside notebook files to the trash under their former names, which are read back from
 * the held names alone. TrashHeldFiles gathers the candidates and passes each to TrashHeldFile,
 * then joins the refusals into one notice. A refusal does not stop the files after it.
 */
#include "base/HeldFiles.h"

#include <algorithm>
#include <vector>

#include "base/FileSteps.h"
#include "base/Notebook.h"

namespace kelp {

namespace {

bool IsDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string NameBeforeHolding(std::string_view held) {
  if (!held.starts_with(kHeldPrefix)) return {};
  held.remove_prefix(kHeldPrefix.size());
  // The first dash ends the number, so later dashes stay in the name: "12-a-b.txt" gives
  // "a-b.txt".
  const auto dash = held.find('-');
  // IsDigits is false for empty text, so a held name with no number before the dash counts as
  // unclear too.
  if (dash == std::string_view::npos || !IsDigits(held.substr(0, dash))) return {};
  const std::string_view name = held.substr(dash + 1);
  if (name.empty() || name == "." || name == "..") return {};
  return std::string(name);
}

bool IsOwnTrashedName(std::string_view name) {
  return name.starts_with(kHeldPrefix) || Notebook::IsOwnFileName(name);
}

std::optional<std::string> TrashAttempts::MoveToTrash(const std::string& path, const std::string& name) {
  // Recorded before the attempt, so a refused path counts as tried as well.
  paths_.insert(path);
  return trash_.MoveToTrash(path, name);
}

std::optional<std::string> TrashHeldFile(Notebook& nb, Trash& trash, const std::string& held) {
  // An empty name keeps the held one: a file of unclear origin is still not
  // deleted.
  if (auto why = trash.MoveToTrash(nb.PathOf(held), NameBeforeHolding(held)))
    return *why + "\r" + "It is kept as " + nb.PathOf(held) + ".";
  return std::nullopt;
}

std::optional<std::string> TrashHeldFiles(Notebook& nb, Trash& trash, const std::set<std::string>& skip) {
  std::vector<std::string> held;
  for (auto& name : nb.Files().List(nb.Folder()))
    if (name.starts_with(kHeldPrefix)) held.push_back(std::move(name));
  // Text order, not numeric: number 10 comes before 2.
  std::sort(held.begin(), held.end());
  std::string kept;
  for (const auto& name : held) {
    const std::string path = nb.PathOf(name);
    // Exists: a regular file (or a link to one), never a folder.
    if (skip.count(path) || !nb.Exists(name)) continue;
    if (auto notice = TrashHeldFile(nb, trash, name)) kept += "\r" + *notice;
  }
  // Also empty when every held file was skipped or there was none.
  if (kept.empty()) return std::nullopt;
  return "A note removed earlier could not go to the trash then, and still cannot. It stays in the notebook "
         "folder and is tried again each time the notebook is opened." + kept;
}

}  // namespace kelp
