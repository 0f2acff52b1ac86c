// The welcome screen, shown once before anything is loaded.
#pragma once

#include "core/program_context.hpp"

namespace kelvoran {

void showWelcomeScreen(ProgramContext& program);

}  // namespace kelvoran
