// The system's clocks, as the backends hand them to the program.
#pragma once

#include "text/date.hpp"

namespace kelvoran {

// Seconds since local midnight, to the hundredth.
double systemTimeOfDay();
// A clock that never goes back, in seconds.
double systemMonotonicSeconds();
Date systemToday();

}  // namespace kelvoran
