// `kelvoran odometer`: a reading of a car's odometer put into the history from
// the shell, so that `due` from cron knows more than the last one typed on the
// screen.
#pragma once

#include "program/command.hpp"

namespace kelvoran {

extern const Command odometerCommand;

}  // namespace kelvoran
