#include "base/FileSteps.h"

#include <sstream>

#include "base/Trash.h"
#include "text/Lines.h"

namespace kelp {

namespace {

constexpr std::string_view kJournalHeader = "kelpmark-journal 1";

// Journal fields are percent-encoded so that any name or list fits on one
// line between blanks.
std::string Encode(std::string_view s) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '%' || c == ' ' || c < 0x20 || c == 0x7F) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out.empty() ? "%" : out;  // a lone "%" is the empty field
}

std::optional<std::string> Decode(std::string_view s) {
  if (s == "%") return std::string();
  std::string out;
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    if (i + 2 >= s.size()) return std::nullopt;
    const int hi = hex(s[i + 1]), lo = hex(s[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (start <= line.size()) {
    const size_t blank = line.find(' ', start);
    const size_t end = blank == std::string_view::npos ? line.size() : blank;
    out.push_back(line.substr(start, end - start));
    if (blank == std::string_view::npos) break;
    start = blank + 1;
  }
  return out;
}

std::optional<uint64_t> ParseId(std::string_view s) {
  if (s.empty() || s.size() > 20) return std::nullopt;
  uint64_t v = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  return v;
}

// The name a held file had: ".kelpmark-held-3-0-1.txt" -> "0-1.txt".
std::string NameBeforeHeld(std::string_view held) {
  held.remove_prefix(std::min(held.size(), kHeldPrefix.size()));
  const auto dash = held.find('-');
  return std::string(dash == std::string_view::npos ? held : held.substr(dash + 1));
}

// Trashes the held files that are still there, under the names they had;
// what cannot go is kept and named in the notices.
void TrashHeld(Notebook& nb, Trash& trash, const std::vector<std::string>& held, std::vector<std::string>& notices) {
  for (const auto& name : held) {
    if (!nb.Exists(name)) continue;
    if (auto why = trash.MoveToTrash(nb.PathOf(name), NameBeforeHeld(name)))
      notices.push_back(*why + "\r" + "It is kept as " + nb.PathOf(name) + ".");
  }
}

}  // namespace

// ---------------------------------------------------------------- planning

bool FileSteps::Exists(std::string_view name) {
  auto it = exists_.find(name);
  if (it != exists_.end()) return it->second;
  return nb_.Exists(name);
}

void FileSteps::Plan(Step step) {
  switch (step.kind) {
    case Step::Move:
      exists_[step.a] = false;
      exists_[step.b] = true;
      break;
    case Step::Write: exists_[step.a] = true; break;
    case Step::Copy: exists_[step.b] = true; break;
  }
  plan_.push_back(std::move(step));
}

void FileSteps::Move(std::string_view from, std::string_view to) {
  // A plain rename replaces its target: check first, so nothing is overwritten.
  if (Exists(to)) throw FileError(FileError::Kind::Create, nb_.PathOf(to));
  Step s{Step::Move, std::string(from), std::string(to), {}, 0};
  // A file the plan has not touched yet is the one on disk: its identity
  // tells a recovery whether this step was done.
  if (!exists_.count(from)) s.id = nb_.Files().FileId(nb_.PathOf(from)).value_or(0);
  Plan(std::move(s));
}

bool FileSteps::MoveIfExists(std::string_view from, std::string_view to) {
  if (!Exists(from)) return false;
  Move(from, to);
  return true;
}

void FileSteps::Discard(std::string_view name) {
  std::string held;
  for (size_t n = held_.size() + 1;; ++n) {
    held = std::string(kHeldPrefix) + std::to_string(n) + "-" + std::string(name);
    if (!Exists(held)) break;
  }
  Move(name, held);
  held_.push_back(held);
}

bool FileSteps::DiscardIfExists(std::string_view name) {
  if (!Exists(name)) return false;
  Discard(name);
  return true;
}

void FileSteps::WriteList(std::string_view name, const std::vector<std::string>& entries) {
  Plan({Step::Write, std::string(name), {}, JoinListEntries(entries), 0});
}

void FileSteps::WriteNote(std::string_view name, std::string_view text) {
  Plan({Step::Write, std::string(name), {}, std::string(text), 0});
}

void FileSteps::Copy(std::string_view from, std::string_view to) {
  if (Exists(to)) throw FileError(FileError::Kind::Create, nb_.PathOf(to));
  Plan({Step::Copy, std::string(from), std::string(to), {}, 0});
}

// ---------------------------------------------------------------- running

std::vector<std::string> FileSteps::Run() {
  std::vector<std::string> notices;
  if (plan_.empty()) return notices;
  std::string journal = std::string(kJournalHeader) + "\n";
  for (const auto& s : plan_) {
    switch (s.kind) {
      case Step::Move:
        journal += "move " + Encode(s.a) + " " + Encode(s.b) + " " + std::to_string(s.id) + "\n";
        break;
      case Step::Write: journal += "write " + Encode(s.a) + " " + Encode(s.bytes) + "\n"; break;
      case Step::Copy: journal += "copy " + Encode(s.a) + " " + Encode(s.b) + "\n"; break;
    }
  }
  for (const auto& h : held_) journal += "held " + Encode(h) + "\n";
  // Written and synced before the first step: a crash from here on is
  // finished at the next opening.
  nb_.WriteFile(kJournalName, journal);

  FileSystem& fs = nb_.Files();
  std::vector<Done> done;
  fs.BeginBatch();
  try {
    for (const auto& s : plan_) {
      switch (s.kind) {
        case Step::Move:
          nb_.Rename(s.a, s.b);
          done.push_back({&s, std::nullopt});
          break;
        case Step::Write: {
          std::optional<std::string> old;
          if (nb_.Exists(s.a)) old = fs.Read(nb_.PathOf(s.a));
          nb_.WriteFile(s.a, s.bytes);
          done.push_back({&s, std::move(old)});
          break;
        }
        case Step::Copy:
          nb_.Copy(s.a, s.b);
          done.push_back({&s, std::nullopt});
          break;
      }
    }
  } catch (const FileError& err) {
    FileError failure = err;
    if (auto undoErr = Rollback(done)) failure.setUndoFailure(*undoErr);
    fs.EndBatch();
    // Rolled back whole: the journal would only redo what was undone. When
    // a step could not be undone it stays, so the next opening finishes it.
    if (!failure.undoFailure()) {
      try {
        nb_.Remove(kJournalName);
      } catch (const FileError&) {
      }
    }
    throw failure;
  }
  // Every step is on disk before the journal goes.
  fs.EndBatch();
  TrashHeld(nb_, trash_, held_, notices);
  try {
    nb_.Remove(kJournalName);
  } catch (const FileError&) {
    // The command is done; finishing it again at the next opening changes
    // nothing.
  }
  return notices;
}

std::optional<FileError> FileSteps::Rollback(std::vector<Done>& done) {
  while (!done.empty()) {
    const Done d = done.back();
    done.pop_back();
    const Step& s = *d.step;
    try {
      switch (s.kind) {
        case Step::Move:
          if (nb_.Exists(s.a)) throw FileError(FileError::Kind::Create, nb_.PathOf(s.a));
          nb_.Rename(s.b, s.a);
          break;
        case Step::Write:
          if (d.old) nb_.WriteFile(s.a, *d.old);
          else nb_.Remove(s.a);
          break;
        case Step::Copy: nb_.Remove(s.b); break;
      }
    } catch (const FileError& err) {
      // Undoing further could move a file onto a name that is still taken.
      done.clear();
      return err;
    }
  }
  return std::nullopt;
}

std::string FreeStrayName(FileSteps& steps, const std::string& name) {
  const auto dot = name.rfind('.');
  const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
  const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
  std::string candidate = stem + " stray" + ext;
  for (int i = 2; steps.Exists(candidate); ++i) candidate = stem + " stray " + std::to_string(i) + ext;
  return candidate;
}

// ---------------------------------------------------------------- recovery

std::optional<std::string> FinishInterruptedCommand(Notebook& nb, Trash& trash) {
  if (!nb.Exists(kJournalName)) return std::nullopt;
  FileSystem& fs = nb.Files();
  const std::string path = nb.PathOf(kJournalName);
  const std::string unreadable = "A command that was cut short left " + path +
                                 ", which cannot be read. It is kept; the notebook may need a look.";
  std::string text;
  try {
    text = fs.Read(path);
  } catch (const FileError&) {
    return unreadable;
  }
  // Each step is done again only where it is not done yet, so finishing
  // twice changes nothing: a move by the moved file's identity, a write by
  // writing the same bytes, a copy when its target is missing.
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != kJournalHeader) return unreadable;
  std::vector<std::string> held;
  struct Parsed { std::string kind, a, b; uint64_t id = 0; };
  std::vector<Parsed> steps;
  while (std::getline(lines, line)) {
    const auto f = Fields(line);
    Parsed p;
    p.kind = std::string(f[0]);
    auto a = f.size() > 1 ? Decode(f[1]) : std::nullopt;
    auto b = f.size() > 2 ? Decode(f[2]) : std::nullopt;
    if (!a) return unreadable;
    p.a = *a;
    if (p.kind == "move" && f.size() == 4 && b) {
      p.b = *b;
      const auto id = ParseId(f[3]);
      if (!id) return unreadable;
      p.id = *id;
    } else if ((p.kind == "write" || p.kind == "copy") && f.size() == 3 && b) {
      p.b = *b;
    } else if (p.kind == "held" && f.size() == 2) {
      held.push_back(p.a);
      continue;
    } else {
      return unreadable;
    }
    steps.push_back(std::move(p));
  }
  try {
    fs.BeginBatch();
    for (const auto& s : steps) {
      if (s.kind == "move") {
        const auto at = fs.FileId(nb.PathOf(s.b));
        if (s.id != 0 && at == s.id) continue;  // moved already
        const auto from = fs.FileId(nb.PathOf(s.a));
        if (!from || (s.id != 0 && from != s.id) || at) continue;  // not this step's file, or its target taken
        nb.Rename(s.a, s.b);
      } else if (s.kind == "write") {
        nb.WriteFile(s.a, s.b);
      } else if (!nb.Exists(s.b) && nb.Exists(s.a)) {
        nb.Copy(s.a, s.b);
      }
    }
    fs.EndBatch();
  } catch (const FileError& err) {
    fs.EndBatch();
    return std::string(err.what()) + "\r" + "A command that was cut short could not be finished; " + path +
           " is kept so that the next opening tries again.";
  }
  std::vector<std::string> notices;
  TrashHeld(nb, trash, held, notices);
  try {
    nb.Remove(kJournalName);
  } catch (const FileError&) {
  }
  std::string message = "The last tab or category command was cut short (the program ended in the middle of it). "
                        "It has now been finished.";
  for (const auto& n : notices) message += "\r" + n;
  return message;
}

}  // namespace kelp
