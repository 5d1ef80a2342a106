#include "store/TabOperations.h"

#include "window/TForm1.h"

namespace kelp {

void TabOperations::RegisterCommands() {}

}  // namespace kelp
