#include "views/Subtabs.h"

#include "window/TForm1.h"

namespace kelp {

void Subtabs::RegisterCommands() {}

void Subtabs::BuildSubtabLabels() {
  // Sections of a note arrive with the lower strip; until then it has none.
  labels_.clear();
}

void Subtabs::LayoutSubtabStrip() {}

void Subtabs::RefreshTabStrips() {
  if (!form_.Cmds().IsChecked("LockTabsPosition1")) UpdateMoveCommands();
  LayoutSubtabStrip();
}

void Subtabs::UpdateMoveCommands() {
  const auto& st = form_.State();
  const bool left = st.CurrentTab > 0;
  const bool right = st.CurrentTab < static_cast<int>(form_.TabList().size()) - 1;
  auto& c = form_.Cmds();
  for (const char* e : {"left3", "Moveleft1", "MoveLeft2"}) c.SetEnabled(e, left);
  for (const char* e : {"right3", "Moveright1", "MoveRight2"}) c.SetEnabled(e, right);
}

}  // namespace kelp
