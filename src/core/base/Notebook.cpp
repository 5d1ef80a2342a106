#include "base/Notebook.h"

#include "text/Lines.h"

namespace kelp {

std::string WithTrailingSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

void Notebook::SetFolder(std::string folder) { folder_ = WithTrailingSlash(std::move(folder)); }

std::string Notebook::PathOf(std::string_view name) const { return folder_ + std::string(name); }

std::string Notebook::TabListName(int category) { return "tab" + std::to_string(category) + ".tbs"; }

std::string Notebook::NoteName(int category, int tab) {
  return std::to_string(category) + "-" + std::to_string(tab) + ".txt";
}

bool Notebook::Exists(std::string_view name) { return fs_.Exists(PathOf(name)); }

std::optional<std::vector<std::string>> Notebook::ReadList(std::string_view name) {
  const std::string path = PathOf(name);
  if (!fs_.Exists(path)) return std::nullopt;
  return SplitListEntries(fs_.Read(path));
}

void Notebook::RefuseWhenReadOnly(std::string_view name) const {
  if (!readOnly_.empty())
    throw FileError(FileError::Kind::Create, PathOf(name), "Cannot create file " + PathOf(name) + "\r" + readOnly_);
}

void Notebook::WriteList(std::string_view name, const std::vector<std::string>& entries) {
  RefuseWhenReadOnly(name);
  fs_.Write(PathOf(name), JoinListEntries(entries));
}

void Notebook::WriteFile(std::string_view name, std::string_view bytes) {
  RefuseWhenReadOnly(name);
  fs_.Write(PathOf(name), bytes);
}

std::optional<std::string> Notebook::ReadNote(std::string_view name, size_t* nulAt) {
  const std::string path = PathOf(name);
  if (nulAt) *nulAt = std::string::npos;
  if (!fs_.Exists(path)) return std::nullopt;
  std::string bytes = fs_.Read(path);
  if (nulAt) *nulAt = bytes.find('\0');
  return NormalizeNoteText(std::move(bytes));
}

void Notebook::WriteNote(std::string_view name, std::string_view text) {
  RefuseWhenReadOnly(name);
  fs_.Write(PathOf(name), text);
}

void Notebook::Remove(std::string_view name) {
  RefuseWhenReadOnly(name);
  fs_.Remove(PathOf(name));
}

void Notebook::Rename(std::string_view from, std::string_view to) {
  RefuseWhenReadOnly(to);
  fs_.Rename(PathOf(from), PathOf(to));
}

void Notebook::Copy(std::string_view from, std::string_view to) {
  RefuseWhenReadOnly(to);
  fs_.Copy(PathOf(from), PathOf(to));
}

void Notebook::RemoveLeftoverTemps() {
  for (const auto& name : fs_.List(folder_)) {
    if (name.rfind(kSaveTempPrefix, 0) == 0) {
      try {
        fs_.Remove(PathOf(name));
      } catch (const FileError&) {
        // A leftover that cannot be removed is harmless: it is never read.
      }
    }
  }
}

}  // namespace kelp
