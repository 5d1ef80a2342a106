#pragma once
// Hears of every change this program makes to a notebook folder's files, from
// whichever thread makes it (a save while typing runs on a worker): an
// implementation guards itself and keeps each call short.
#include <string>
#include <string_view>

namespace kelp {

class NoteWriteWatch {
 public:
  virtual ~NoteWriteWatch() = default;
  // `name` in `folder` (ending in "/") is about to be written.
  virtual void BeforeWrite(const std::string& folder, const std::string& name) = 0;
  // ... and now holds `bytes`.
  virtual void Written(const std::string& folder, const std::string& name, std::string_view bytes) = 0;
  virtual void Renamed(const std::string& folder, const std::string& from, const std::string& to) = 0;
  virtual void Removed(const std::string& folder, const std::string& name) = 0;
};

}  // namespace kelp
