#pragma once
#include "ports/GridView.h"

namespace kelp::test {

class FakeGrid : public GridView {};

}  // namespace kelp::test
