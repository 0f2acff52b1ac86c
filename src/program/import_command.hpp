// `kelvoran import`: the services and odometer readings of another tracker's
// export (or of this program's own CSV) into the history of one car, its plan
// printed first; with --apply written, the history before the car file.
#pragma once

#include "program/command.hpp"

namespace kelvoran {

extern const Command importCommand;

}  // namespace kelvoran
