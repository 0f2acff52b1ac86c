// The help screen of the main menu (F1).
#pragma once

#include "core/program_context.hpp"

namespace kelvoran {

void showHelpScreen(ProgramContext& program);

}  // namespace kelvoran
