// The three reports; each writes one whole report into the open report channel.
#pragma once

#include "core/program_context.hpp"

namespace kelvoran {

// Every item's service history and outlook.
void extendedReport(ProgramContext& program);
// Every item's interval and cost, and the total cost.
void configurationReport(ProgramContext& program);
// The overdue items with their costs and total, or the line that all is up to date.
void overdueReport(ProgramContext& program);

}  // namespace kelvoran
