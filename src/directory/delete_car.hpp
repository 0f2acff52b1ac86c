// Deleting the highlighted car of the directory screen.
#pragma once

#include "core/program_context.hpp"

namespace kelvoran {

// Deletes entry number after a one-key confirmation, or leaves everything as it was.
void deleteCar(ProgramContext& program, int number);

}  // namespace kelvoran
