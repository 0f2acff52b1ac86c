// `kelvoran costs`: what each car cost per year, month or item, paid costs
// told apart from configured prices, as a table with bars or as CSV, the
// cost per 1,000 miles (or km) of the odometer span, and what is due ahead.
#pragma once

#include "program/command.hpp"

namespace kelvoran {

extern const Command costsCommand;

}  // namespace kelvoran
