// The history of one item, from the update selection (F2): its services
// newest first, with the miles since the service before each, scrolled with
// Up/Down and PgUp/PgDn; Escape or Enter goes back.
#pragma once

#include <string_view>

#include "core/program_context.hpp"

namespace kelvoran {

// The services of item number (1 to 17) of the car whose file the history
// names carFile (UTF-8). Leaves the screen for the caller to draw again.
void showItemHistory(ProgramContext& program, int number, std::string_view carFile);

}  // namespace kelvoran
