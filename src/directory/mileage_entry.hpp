// The current-mileage entry that follows the loading of a car.
#pragma once

#include "core/program_context.hpp"

namespace kelvoran {

void enterCurrentMileage(Program& program);

}  // namespace kelvoran
