// The current-mileage entry that follows the loading of a car.
#pragma once

#include "core/program.hpp"

namespace kelvoran {

void enterCurrentMileage(Program& program);

}  // namespace kelvoran
