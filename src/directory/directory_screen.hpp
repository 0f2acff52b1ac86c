// The directory screen: choose, add or delete a car.
#pragma once

#include "core/program_context.hpp"

namespace kelvoran {

// Returns once a car is chosen, loaded, given its mileage and shown on the
// status screen; Escape ends the program.
void directoryScreen(ProgramContext& program);
void drawDirectoryKeys(ProgramContext& program);

}  // namespace kelvoran
