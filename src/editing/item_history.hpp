// The history of one item, from the update selection (F2): its services
// newest first by service date, then mileage (not by their place in the
// file), with the miles since the service before each, scrolled with
// Up/Down and PgUp/PgDn; Escape or Enter goes back. The services of this run
// that the history does not hold yet (stored on this F5 visit, or refused by
// the history) stand after the file's, as they will reach it.
#pragma once

#include <string_view>

#include "core/program_context.hpp"

namespace kelvoran {

// The services of item number (1 to 17) of the car whose file the history
// names carFile (UTF-8). Leaves the screen for the caller to draw again.
void showItemHistory(ProgramContext& program, int number, std::string_view carFile);

}  // namespace kelvoran
