// The status screen: the car, its 17 items with their next service and miles to go.
#pragma once

#include "core/program_context.hpp"

namespace kelvoran {

void showStatusScreen(ProgramContext& program);

}  // namespace kelvoran
