#pragma once
// The lower tab strip: one tab per section of the shown note, and the
// tab-move commands that follow the tab position.
#include <string>
#include <vector>

namespace kelp {

class TForm1;

class Subtabs {
 public:
  explicit Subtabs(TForm1& form) : form_(form) {}
  // Binds the commands of this view to the command map.
  void RegisterCommands();

  void BuildSubtabLabels();
  void LayoutSubtabStrip();
  // The move commands, then the strip.
  void RefreshTabStrips();
  void UpdateMoveCommands();

  const std::vector<std::string>& SubtabLabels() const { return labels_; }

 private:
  TForm1& form_;
  std::vector<std::string> labels_;
};

}  // namespace kelp
