// The printer dialogue of a device fault.
#pragma once

#include "core/program_context.hpp"

namespace kelvoran {

// Slides the not-online message in on row 24 until a key is pressed. True to try
// the printer again; false after Escape, which gives the printer up.
bool printerNotOnline(Program& program);

// Returns after n hundredths of a second.
void waitHundredths(Program& program, int n);

}  // namespace kelvoran
