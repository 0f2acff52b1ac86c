// The print menu on F9: a report or all three, on the screen, into the report
// file or to the printer.
#pragma once

#include <string>
#include <string_view>

#include "core/program_context.hpp"

namespace kelvoran {

// The menu line on row 24 until a report set has run or Escape; carFile is the
// current car's file name, which the report file is named after.
void printMenu(ProgramContext& program, std::string_view carFile);

// Asks where the reports go and sets the report destination: "SCRN:", the
// report file, "LPT1", or "NUL" after Escape.
std::string chooseReportDestination(ProgramContext& program, std::string_view carFile);

// The car file name cut after its first "." with "RPT" appended: "FORDTAUR.90"
// gives "FORDTAUR.RPT".
std::string reportFileName(std::string_view carFile);

}  // namespace kelvoran
