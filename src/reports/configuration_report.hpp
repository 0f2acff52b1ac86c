// The configuration report on the open report channel.
#pragma once

#include "core/program_context.hpp"

namespace kelvoran {

// Every item's interval and cost, and the total cost.
void configurationReport(ProgramContext& program);

}  // namespace kelvoran
