// The directory file KELVORAN.CFG: how many cars, then make, model and year of each.
#pragma once

#include "core/program_context.hpp"

namespace kelvoran {

inline constexpr const char* directoryFileName = "KELVORAN.CFG";

// Arms the error route, loads the default schedule's names and intervals, and
// reads the directory file (a retry point: the first run creates the first car).
void loadDirectory(ProgramContext& program);

// Writes the directory's count and its entries 1 to count to an open channel.
void writeDirectory(ProgramContext& program, int channel);

}  // namespace kelvoran
