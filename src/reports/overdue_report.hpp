// The overdue report on the open report channel.
#pragma once

#include "core/program_context.hpp"

namespace kelvoran {

// The overdue items with their costs and total, or the line that all is up to date.
void overdueReport(ProgramContext& program);

}  // namespace kelvoran
