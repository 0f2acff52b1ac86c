// `kelvoran interval`: the time intervals of INTERVALS.CSV listed, set or
// cleared from the shell.
#pragma once

#include "program/command.hpp"

namespace kelvoran {

extern const Command intervalCommand;

}  // namespace kelvoran
