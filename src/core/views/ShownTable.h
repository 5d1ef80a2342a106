#pragma once
// What the picture view asks of the table view: whether the grid shows the
// note, and its cells as they stand (edits not yet saved included).
#include "text/TableText.h"

namespace kelp {

class ShownTable {
 public:
  virtual ~ShownTable() = default;
  virtual bool IsShown() const = 0;
  virtual const TableCells& Cells() const = 0;
};

}  // namespace kelp
