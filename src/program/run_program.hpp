// The whole program: start-up, the directory screen and the main menu, with
// the error route's recoveries installed.
#pragma once

#include "core/program_context.hpp"

namespace kelvoran {

// The add-car form for a missing file, the printer dialogue for a printer fault.
void installRecovery(Program& program);

// Runs the whole program: welcome, directory, main menu; returns the exit status.
int runProgram(Program& program);

}  // namespace kelvoran
