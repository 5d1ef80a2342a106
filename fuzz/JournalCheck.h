#pragma once
// The one property of the journal reader that matters most: whatever a
// journal holds, finishing it touches nothing outside its notebook folder.
// Shared by the fuzz target and the test that replays the seeds.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "base/FileSteps.h"
#include "base/Notebook.h"
#include "base/Trash.h"

namespace kelp::fuzz {

// Keeps trashed files in the notebook's own folder, under a name that
// cannot be confused with an outside file.
class NoTrash : public Trash {
 public:
  std::optional<std::string> MoveToTrash(const std::string&, const std::string&) override { return "no trash here"; }
};

inline std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// What the reader accepts names only the notebook's own files.
inline std::optional<std::string> NameEscapes(const ParsedJournal& parsed) {
  for (const auto& s : parsed.steps) {
    for (const std::string* name : {&s.a, s.kind == JournalStep::Move || s.kind == JournalStep::Copy ? &s.b : nullptr}) {
      if (!name) continue;
      if (name->empty() || name->find('/') != std::string::npos || name->find('\0') != std::string::npos ||
          *name == "." || *name == ".." || !Notebook::IsOwnFileName(*name))
        return "accepted the name '" + *name + "'";
    }
  }
  return std::nullopt;
}

// `box` is an empty folder of the caller's. The input is the journal's body;
// it is tried as it stands and closed by a valid end line for the folder,
// read and finished on a small notebook in box/nb beside box/outside.
// Returns what went wrong, nothing when all is well.
inline std::optional<std::string> CheckJournal(std::string_view data, const std::string& box) {
  namespace fs = std::filesystem;
  const std::string nb = box + "/nb", outside = box + "/outside";
  std::error_code ec;
  fs::remove_all(nb, ec);
  fs::remove_all(outside, ec);
  fs::create_directories(nb);
  fs::create_directories(outside);
  std::ofstream(outside + "/secret") << "secret";
  std::ofstream(nb + "/categori") << "a\r\n";
  std::ofstream(nb + "/tab0.tbs") << "x\r\ny\r\n";
  std::ofstream(nb + "/0-0.txt") << "X";
  std::ofstream(nb + "/0-1.txt") << "Y";

  PosixFileSystem files;
  Notebook notebook(files);
  notebook.SetFolder(nb);
  const std::string identity = files.FolderIdentity(nb);
  for (const bool closed : {false, true}) {
    std::string journal(data);
    if (closed) journal += EndLine(journal, identity);
    if (auto bad = NameEscapes(ParseJournal(journal, identity))) return *bad;
    std::ofstream(nb + "/" + std::string(kJournalName), std::ios::binary) << journal;
    NoTrash trash;
    FinishInterruptedCommand(notebook, trash);
    // Outside: only the secret, unchanged; beside nb and outside, nothing.
    for (const auto& e : fs::directory_iterator(box))
      if (e.path() != nb && e.path() != outside) return "made " + e.path().string();
    for (const auto& e : fs::directory_iterator(outside))
      if (e.path().filename() != "secret") return "made " + e.path().string();
    if (Slurp(outside + "/secret") != "secret") return "changed the outside file";
    for (const auto& e : fs::directory_iterator(nb)) {
      if (e.is_symlink() || e.is_directory()) return "made a link or folder " + e.path().string();
      const std::string name = e.path().filename().string();
      if (name != kJournalName && !name.starts_with(kRefusedJournalName) && !Notebook::IsOwnFileName(name))
        return "made " + name;
    }
    fs::remove(nb + "/" + std::string(kJournalName), ec);
  }
  return std::nullopt;
}

}  // namespace kelp::fuzz
