// The status screen: the car, its 17 items with their next service and miles to go.
#pragma once

#include "core/program_context.hpp"
#include "core/schedule_dates.hpp"

namespace kelvoran {

// With the due dates by months read now (INTERVALS.CSV, and the history where
// needed), or as a screen that keeps them already read them.
void showStatusScreen(ProgramContext& program);
void showStatusScreen(ProgramContext& program, const ScheduleDates& dates);

}  // namespace kelvoran
