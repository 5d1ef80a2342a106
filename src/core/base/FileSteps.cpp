#include "base/FileSteps.h"

#include <sstream>

#include "base/HeldFiles.h"
#include "base/JournalText.h"
#include "base/Trash.h"
#include "text/Lines.h"

namespace kelp {

namespace {

// Trashes the held files that are still there, under the names they had;
// what cannot go is kept and named in the notices.
void TrashHeld(Notebook& nb, Trash& trash, const std::vector<std::string>& held, std::vector<std::string>& notices) {
  for (const auto& name : held) {
    if (!nb.Exists(name)) continue;
    if (auto notice = TrashHeldFile(nb, trash, name)) notices.push_back(*notice);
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

uint64_t FileSteps::IdOf(std::string_view name) {
  // A file the plan moved carries its identity along; one it wrote or
  // copied has none yet.
  if (auto it = ids_.find(name); it != ids_.end()) return it->second;
  if (exists_.count(name)) return 0;
  return nb_.Files().FileId(nb_.PathOf(name)).value_or(0);
}

void FileSteps::Move(std::string_view from, std::string_view to) {
  // A plain rename replaces its target: check first, so nothing is overwritten.
  if (Exists(to)) throw FileError(FileError::Kind::Create, nb_.PathOf(to));
  // The moved file's identity tells a recovery whether this step was done.
  Step s{Step::Move, std::string(from), std::string(to), {}, IdOf(from)};
  ids_[s.b] = s.id;
  ids_.erase(s.a);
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
  ids_[std::string(name)] = 0;
  Plan({Step::Write, std::string(name), {}, JoinListEntries(entries), 0});
}

void FileSteps::WriteNote(std::string_view name, std::string_view text) {
  ids_[std::string(name)] = 0;
  Plan({Step::Write, std::string(name), {}, std::string(text), 0});
}

void FileSteps::Copy(std::string_view from, std::string_view to) {
  if (Exists(to)) throw FileError(FileError::Kind::Create, nb_.PathOf(to));
  ids_[std::string(to)] = 0;
  Plan({Step::Copy, std::string(from), std::string(to), {}, 0});
}

// ---------------------------------------------------------------- running

std::vector<std::string> FileSteps::Run() {
  std::vector<std::string> notices;
  if (plan_.empty()) return notices;
  for (const auto& s : plan_) {
    // Every name comes from the notebook's own naming; one that does not
    // would be refused by the recovery, so it is refused here first.
    for (const std::string* name : {&s.a, s.kind == Step::Write ? nullptr : &s.b})
      if (name && !Notebook::IsOwnFileName(*name))
        throw FileError::Because(FileError::Kind::Create, nb_.PathOf(*name), "not a name of this notebook's files");
  }
  std::vector<JournalStep> lines;
  for (const auto& s : plan_) {
    switch (s.kind) {
      case Step::Move: lines.push_back({JournalStep::Move, s.a, s.b, s.id}); break;
      case Step::Write: lines.push_back({JournalStep::Write, s.a, s.bytes, 0}); break;
      case Step::Copy: lines.push_back({JournalStep::Copy, s.a, s.b, 0}); break;
    }
  }
  for (const auto& h : held_) lines.push_back({JournalStep::Held, h, {}, 0});
  const std::string journal = FormatJournal(lines, nb_.Files().FolderIdentity(nb_.Folder()));
  // Written and synced before the first step: a crash from here on is
  // finished at the next opening.
  nb_.WriteOwnFile(kJournalName, journal);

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

namespace {

// What a step leaves at a name, as far as the journal can tell.
struct Expect {
  enum Kind { Any, Absent, Present, Id, Bytes } kind = Any;
  uint64_t id = 0;
  const std::string* bytes = nullptr;
};

// What is on disk at a name, read once.
struct Found {
  NameKind kind = NameKind::Missing;
  uint64_t id = 0;
  std::optional<std::string> bytes;  // read when first compared
  bool unreadable = false;
};

class Replay {
 public:
  Replay(Notebook& nb, const std::vector<JournalStep>& steps) : nb_(nb), steps_(steps) {}

  // The number of steps done already: the most for which the folder is as
  // the journal leaves it after them; nullopt when it fits none.
  std::optional<size_t> StepsDone() {
    // Each name starts as its first step requires.
    for (const auto& s : steps_) {
      switch (s.kind) {
        case JournalStep::Move:
          First(s.a, s.id ? Expect{Expect::Id, s.id} : Expect{Expect::Present});
          First(s.b, {Expect::Absent});
          break;
        case JournalStep::Write: First(s.a, {Expect::Any}); break;
        case JournalStep::Copy:
          First(s.a, {Expect::Present});
          First(s.b, {Expect::Absent});
          break;
        case JournalStep::Held: break;
      }
    }
    for (const auto& [name, e] : state_)
      if (!Fits(name, e)) ++misfits_;
    std::optional<size_t> done;
    if (misfits_ == 0) done = 0;
    for (size_t k = 0; k < steps_.size(); ++k) {
      const auto& s = steps_[k];
      switch (s.kind) {
        case JournalStep::Move: {
          const Expect moved = state_[s.a];
          Set(s.b, moved);
          Set(s.a, {Expect::Absent});
          break;
        }
        case JournalStep::Write: Set(s.a, {Expect::Bytes, 0, &s.b}); break;
        case JournalStep::Copy: {
          const Expect source = state_[s.a];
          Set(s.b, source.kind == Expect::Bytes ? source : Expect{Expect::Present});
          break;
        }
        case JournalStep::Held: continue;
      }
      if (misfits_ == 0) done = k + 1;
    }
    // Held files go to the trash once every step is done: a crash in the
    // middle of that leaves some of them gone.
    if (done != steps_.size()) {
      int gone = 0;
      for (const auto& s : steps_)
        if (s.kind == JournalStep::Held && state_.count(s.a) && !Fits(s.a, state_[s.a]) &&
            At(s.a).kind == NameKind::Missing)
          ++gone;
      if (gone > 0 && gone == misfits_) done = steps_.size();
    }
    return done;
  }

 private:
  void First(const std::string& name, Expect e) { state_.try_emplace(name, e); }

  void Set(const std::string& name, Expect e) {
    auto& slot = state_[name];
    misfits_ -= Fits(name, slot) ? 0 : 1;
    slot = e;
    misfits_ += Fits(name, slot) ? 0 : 1;
  }

  Found& At(const std::string& name) {
    auto it = found_.find(name);
    if (it != found_.end()) return it->second;
    Found f;
    FileSystem& fs = nb_.Files();
    f.kind = fs.KindAt(nb_.PathOf(name));
    if (f.kind == NameKind::File) f.id = fs.FileId(nb_.PathOf(name)).value_or(0);
    return found_.emplace(name, std::move(f)).first->second;
  }

  bool Fits(const std::string& name, const Expect& e) {
    Found& f = At(name);
    switch (e.kind) {
      case Expect::Any: return true;
      case Expect::Absent: return f.kind == NameKind::Missing;
      case Expect::Present: return f.kind == NameKind::File;
      case Expect::Id: return f.kind == NameKind::File && f.id == e.id;
      case Expect::Bytes:
        if (f.kind != NameKind::File) return false;
        if (!f.bytes && !f.unreadable) {
          try {
            f.bytes = nb_.Files().Read(nb_.PathOf(name));
          } catch (const FileError&) {
            f.unreadable = true;
          }
        }
        return f.bytes && *f.bytes == *e.bytes;
    }
    return false;
  }

  Notebook& nb_;
  const std::vector<JournalStep>& steps_;
  std::map<std::string, Expect> state_;
  std::map<std::string, Found> found_;
  int misfits_ = 0;
};

// A name or line as the user is shown it: blanks stay, control bytes that
// could break the message are written as %XX.
std::string Shown(std::string_view s) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

// What a refused journal held, for the user to judge.
std::string Summary(const std::vector<JournalStep>& steps, std::string_view text) {
  std::string out;
  if (steps.empty()) {
    // Unparsed: its first lines, as bytes that cannot mislead a reader.
    size_t shown = 0;
    std::string_view rest = text;
    while (!rest.empty() && shown < 12) {
      const size_t nl = rest.find('\n');
      std::string line(rest.substr(0, std::min<size_t>(nl, 160)));
      out += "\r  " + Shown(line);
      if (nl == std::string_view::npos) break;
      rest.remove_prefix(nl + 1);
      ++shown;
    }
    return out;
  }
  size_t shown = 0;
  for (const auto& s : steps) {
    if (++shown > 12) {
      out += "\r  ... (" + std::to_string(steps.size() - 12) + " more)";
      break;
    }
    switch (s.kind) {
      case JournalStep::Move: out += "\r  move " + Shown(s.a) + " to " + Shown(s.b); break;
      case JournalStep::Write: out += "\r  write " + Shown(s.a) + " (" + std::to_string(s.b.size()) + " bytes)"; break;
      case JournalStep::Copy: out += "\r  copy " + Shown(s.a) + " to " + Shown(s.b); break;
      case JournalStep::Held: out += "\r  trash " + Shown(s.a); break;
    }
  }
  return out;
}

// Moves a journal that is not run to a name of its own; the message says
// where it went and what it held.
std::string SetAside(Notebook& nb, const std::string& why, const std::vector<JournalStep>& steps, std::string_view text) {
  std::string kept;
  for (int n = 1; n <= 100 && kept.empty(); ++n) {
    const std::string name = std::string(kRefusedJournalName) + (n == 1 ? "" : "-" + std::to_string(n));
    if (nb.KindOf(name) != NameKind::Missing) continue;
    try {
      nb.Files().Rename(nb.PathOf(kJournalName), nb.PathOf(name));
      kept = name;
    } catch (const FileError&) {
      break;
    }
  }
  return "A journal of a cut-short command was found in " + nb.PathOf(kJournalName) + ", but " + why +
         ". None of its steps was done; the notebook was not changed." + "\r" +
         (kept.empty() ? std::string("It could not be moved aside and is left where it is.")
                       : "It is kept as " + nb.PathOf(kept) + ".") +
         "\r" + "It held:" + Summary(steps, text);
}

}  // namespace

std::optional<std::string> FinishInterruptedCommand(Notebook& nb, Trash& trash) {
  const NameKind at = nb.KindOf(kJournalName);
  if (at == NameKind::Missing) return std::nullopt;
  FileSystem& fs = nb.Files();
  const std::string path = nb.PathOf(kJournalName);
  // A link is never followed, a FIFO never waited on: left as it is.
  if (at != NameKind::File)
    return path + (at == NameKind::Link ? " is a symbolic link" : " is not a regular file") +
           ", not a journal this program wrote. Nothing of it is done; it is left as it is.";
  std::string text;
  try {
    text = fs.ReadOwn(path, kMaxReadBytes);
  } catch (const FileError& err) {
    return std::string(err.what()) + "\r" + "A command that was cut short left " + path +
           ", which cannot be read. It is kept; the notebook may need a look.";
  }
  ParsedJournal parsed = ParseJournal(text, fs.FolderIdentity(nb.Folder()));
  if (!parsed.refused.empty()) return SetAside(nb, parsed.refused, {}, text);

  // Each step is done only where it is still to do: the folder must be as
  // the journal leaves it after some of its steps, and the rest run.
  std::vector<std::string> held;
  for (const auto& s : parsed.steps)
    if (s.kind == JournalStep::Held) held.push_back(s.a);
  const auto done = Replay(nb, parsed.steps).StepsDone();
  if (!done) return SetAside(nb, "the notebook's files no longer fit it", parsed.steps, text);
  try {
    fs.BeginBatch();
    for (size_t k = *done; k < parsed.steps.size(); ++k) {
      const auto& s = parsed.steps[k];
      switch (s.kind) {
        case JournalStep::Move: nb.Rename(s.a, s.b); break;  // never over a file
        case JournalStep::Write: nb.WriteFile(s.a, s.b); break;
        case JournalStep::Copy: nb.Copy(s.a, s.b); break;
        case JournalStep::Held: break;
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
