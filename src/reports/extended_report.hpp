// The extended report on the open report channel.
#pragma once

#include "core/program_context.hpp"

namespace kelvoran {

// Every item's service history and outlook.
void extendedReport(ProgramContext& program);

}  // namespace kelvoran
