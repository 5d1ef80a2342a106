#pragma once
// Files a tab or category command set aside (".kelpmark-held-*") and the
// trash refused at the time. They stay in the notebook, never deleted, and
// go to the trash at a later opening once it takes them.
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/Trash.h"

namespace kelp {

class Notebook;

// The name a held file had: ".kelpmark-held-3-0-1.txt" -> "0-1.txt"; empty
// when its name does not say.
std::string NameBeforeHolding(std::string_view held);

// Whether this program could have trashed a file under this name (before
// the ".2", ".3", ... the trash adds to a name it has already): one of the
// notebook's own file names, or a held name whose original was unclear.
bool IsOwnTrashedName(std::string_view name);

// Passes every file on to another trash and remembers which it was asked
// to move, so an opening does not try the same file twice.
class TrashAttempts : public Trash {
 public:
  explicit TrashAttempts(Trash& trash) : trash_(trash) {}
  std::optional<std::string> MoveToTrash(const std::string& path, const std::string& name) override;
  const std::set<std::string>& Paths() const { return paths_; }

 private:
  Trash& trash_;
  std::set<std::string> paths_;
};

// Moves one held file to the trash under the name it had (its held name
// when that is unclear); when the trash refuses it, why and where it is kept.
std::optional<std::string> TrashHeldFile(Notebook& notebook, Trash& trash, const std::string& held);

// Moves the notebook's held files to the trash, under the names they had
// (a held file whose original name is unclear under its own). Files in
// `skip` (paths) are left as they are. Returns what to tell the user: each
// file that still cannot go and where it is kept; nothing when all went.
std::optional<std::string> TrashHeldFiles(Notebook& notebook, Trash& trash, const std::set<std::string>& skip = {});

}  // namespace kelp
