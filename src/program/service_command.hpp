// `kelvoran service`: a service recorded from the shell as F5 records it (the
// item's fields, the car file saved, then the history's record), with what
// was really paid as its cost.
#pragma once

#include "program/command.hpp"

namespace kelvoran {

extern const Command serviceCommand;

}  // namespace kelvoran
