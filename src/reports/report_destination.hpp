// Where a report set goes: asked on row 24, or the report file named after the car.
#pragma once

#include <string>
#include <string_view>

#include "core/program_context.hpp"

namespace kelvoran {

// Asks where the reports go and sets the report destination: "SCRN:", the
// report file, "LPT1", or "NUL" after Escape.
std::string chooseReportDestination(ProgramContext& program, std::string_view carFile);

// The car file name cut after its first "." with "RPT" appended: "FORDTAUR.90"
// gives "FORDTAUR.RPT".
std::string reportFileName(std::string_view carFile);

}  // namespace kelvoran
