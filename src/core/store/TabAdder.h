#pragma once
// What the generators ask of the tab commands: a new tab, its name asked
// for with `defaultName` offered, shown; false on Cancel.
#include <string>

namespace kelp {

class TabAdder {
 public:
  virtual ~TabAdder() = default;
  virtual bool AddTab(const std::string& defaultName) = 0;
};

}  // namespace kelp
