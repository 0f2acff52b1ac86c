// The whole program: start-up, the directory screen and the main menu.
#pragma once

#include <functional>

#include "core/program_context.hpp"

namespace kelvoran {

// Runs the whole program: welcome, directory, main menu; returns the exit status.
int runProgram(ProgramContext& program);

// The body run as the program runs it: every error handled, every end taken
// through finishRun, and a printer given up outside the print menu ending as
// the fault it was.
int runWithLastGuard(ProgramContext& program, const std::function<void()>& body);

}  // namespace kelvoran
