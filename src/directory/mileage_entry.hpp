// The current-mileage entry that follows the loading of a car.
#pragma once

#include <cstdint>

#include "core/program_context.hpp"

namespace kelvoran {

void enterCurrentMileage(ProgramContext& program);

// The highest last mileage of the schedule.
std::int32_t lastKnownMileage(const ProgramState& state);

// Takes a reading as the current mileage: 0, or one below what the schedule
// already knows, means the last known mileage. Sets every item's miles since.
void setCurrentMileage(ProgramState& state, std::int32_t reading);

}  // namespace kelvoran
