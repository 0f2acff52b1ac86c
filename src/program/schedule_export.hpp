// The schedules as CSV for spreadsheets: a header row, fields quoted where
// needed, CR LF line ends, texts in UTF-8.
#pragma once

#include <string>

#include "core/program_context.hpp"

namespace kelvoran {

// The schedule of entry `number` of the loaded directory, or of every car when
// number is 0. Loads the car files; raises the error of a missing or damaged one.
std::string exportSchedules(ProgramContext& program, int number);

}  // namespace kelvoran
