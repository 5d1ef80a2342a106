// Showing a note runs in phases that do not depend on the order in which
// the features were built: the view first, the layout on it, then the look.
#include <gtest/gtest.h>

#include "base/Signal.h"

using namespace kelp;

TEST(ShowPhases, RunInTheirOrderWhateverTheOrderOfSubscription) {
  PhasedSignal shown;
  std::string order;
  shown.Connect(ShowPhase::Decorate, [&] { order += "D"; });
  shown.Connect(ShowPhase::LayOut, [&] { order += "L"; });
  shown.Connect(ShowPhase::ChooseView, [&] { order += "V"; });
  shown.Connect(ShowPhase::LayOut, [&] { order += "l"; });
  shown.Emit();
  EXPECT_EQ(order, "VLlD");
}
