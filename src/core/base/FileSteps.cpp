#include "base/FileSteps.h"

#include "base/Trash.h"

namespace kelp {

void FileSteps::Move(std::string_view from, std::string_view to) {
  // A plain rename replaces its target: check first, so nothing is overwritten.
  if (nb_.Exists(to)) throw FileError(FileError::Kind::Create, nb_.PathOf(to));
  nb_.Rename(from, to);
  steps_.push_back({Step::Moved, std::string(from), std::string(to), std::nullopt});
}

bool FileSteps::MoveIfExists(std::string_view from, std::string_view to) {
  if (!nb_.Exists(from)) return false;
  Move(from, to);
  return true;
}

void FileSteps::Discard(std::string_view name) {
  const std::string path = nb_.PathOf(name);
  if (auto why = trash_.MoveToTrash(path)) throw FileError(FileError::Kind::Trash, path, *why);
}

bool FileSteps::DiscardIfExists(std::string_view name) {
  if (!nb_.Exists(name)) return false;
  Discard(name);
  return true;
}

void FileSteps::WriteList(std::string_view name, const std::vector<std::string>& entries) {
  std::optional<std::string> old;
  if (nb_.Exists(name)) old = nb_.Files().Read(nb_.PathOf(name));
  nb_.WriteList(name, entries);
  steps_.push_back({Step::Wrote, std::string(name), {}, std::move(old)});
}

void FileSteps::WillCreate(std::string_view name) {
  steps_.push_back({Step::Created, std::string(name), {}, std::nullopt});
}

std::optional<FileError> FileSteps::Rollback() {
  std::optional<FileError> failure;
  while (!steps_.empty()) {
    const Step s = steps_.back();
    steps_.pop_back();
    try {
      switch (s.kind) {
        case Step::Moved:
          if (nb_.Exists(s.a)) throw FileError(FileError::Kind::Create, nb_.PathOf(s.a));
          nb_.Rename(s.b, s.a);
          break;
        case Step::Wrote:
          if (s.old) nb_.Files().Write(nb_.PathOf(s.a), *s.old);
          else nb_.Remove(s.a);
          break;
        case Step::Created:
          nb_.Remove(s.a);
          break;
      }
    } catch (const FileError& err) {
      // Undoing further could move a file onto a name that is still taken.
      failure = err;
      steps_.clear();
    }
  }
  return failure;
}

void FileSteps::Abandon(const FileError& err) {
  FileError failure = err;
  if (auto undoErr = Rollback()) failure.setUndoFailure(*undoErr);
  throw failure;
}

std::string FreeStrayName(Notebook& nb, const std::string& name) {
  const auto dot = name.rfind('.');
  const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
  const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
  std::string candidate = stem + " stray" + ext;
  for (int i = 2; nb.Exists(candidate); ++i) candidate = stem + " stray " + std::to_string(i) + ext;
  return candidate;
}

}  // namespace kelp
