// The schedule grid on F3: interval, part name and cost of every item, edited
// cell by cell over the status screen.
#pragma once

#include "core/program_context.hpp"

namespace kelvoran {

// Needs the status screen on display. True when a cell was opened, even if every
// edit was abandoned: the caller then saves the car file.
bool configurationEditor(ProgramContext& program);

}  // namespace kelvoran
