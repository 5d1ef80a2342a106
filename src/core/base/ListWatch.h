#pragma once
// Lists are never written from a stale copy: before a command writes a list
// it asks whether the file is still the one that was read (another program,
// a sync client say, may have changed it), and it says when it wrote one.
#include <string_view>

namespace kelp {

class ListWatch {
 public:
  virtual ~ListWatch() = default;
  // Throws FileError when the list changed since it was read or written here.
  virtual void BeforeWrite(std::string_view name) = 0;
  virtual void Written(std::string_view name) = 0;
};

}  // namespace kelp
