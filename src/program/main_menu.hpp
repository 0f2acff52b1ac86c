// The main menu loop under the status screen.
#pragma once

#include "core/program_context.hpp"

namespace kelvoran {

// Dispatches one key at a time; returns only by ending the program.
[[noreturn]] void mainMenuLoop(ProgramContext& program);

}  // namespace kelvoran
