// The costs screen (F6 on the main menu): the current car's totals, then a
// bar per item (item i on row i + 5, as on the status screen) or, after Left
// or Right, per year (the last 17, this one on row 22), each bar's paid part
// apart from its configured prices. Escape goes back to the status screen.
#pragma once

#include "core/program_context.hpp"

namespace kelvoran {

// Needs the status screen under it, and gives it back as it found it (row 25
// included) after Escape.
void costsScreen(ProgramContext& program);

}  // namespace kelvoran
