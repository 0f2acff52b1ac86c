// The answer to a key that means nothing where it is pressed.
#pragma once

#include "core/program_context.hpp"

namespace kelvoran {

// 1000, 2000 and 3000 Hz, one tick each.
void invalidKeyTones(ProgramContext& program);

}  // namespace kelvoran
