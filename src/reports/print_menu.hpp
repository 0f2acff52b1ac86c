// The print menu on F9: a report or all three, on the screen, into the report
// file or to the printer.
#pragma once

#include <string_view>

#include "core/program_context.hpp"

namespace kelvoran {

// The menu line on row 24 until a report set has run or Escape; the report
// file is named after the current car's file.
void printMenu(ProgramContext& program);

}  // namespace kelvoran
