// The screen program's side of UNITS.CSV: a car's row goes when the car is
// deleted or added, as its rows of INTERVALS.CSV do.
#pragma once

#include <string>

#include "core/program_context.hpp"

namespace kelvoran {

// Takes the row of the car file (code page 437, as the directory names it)
// out of UNITS.CSV, so that a car added later under its name never inherits
// its unit or its intervals' conversion. Without the file nothing is made; a
// file that cannot be read or written, or is damaged, stays as it is, and the
// user is told.
void forgetCarUnit(ProgramContext& program, const std::string& carFile);

}  // namespace kelvoran
