// `kelvoran due`, for cron and a login shell: the items overdue, and those due
// within some miles, of every car at its latest known mileage.
#pragma once

#include "program/command.hpp"

namespace kelvoran {

// Its exit status says whether an item is overdue (1) or not (0); every
// trouble, wrong arguments too, is 2.
extern const Command dueCommand;

}  // namespace kelvoran
