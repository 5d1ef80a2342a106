#pragma once
// The grid that shows a table note (TableStringGrid1).
namespace kelp {

class GridView {
 public:
  virtual ~GridView() = default;
};

}  // namespace kelp
