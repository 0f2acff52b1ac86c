// Deleting the highlighted car of the directory screen.
#pragma once

#include "core/program_context.hpp"

namespace kelvoran {

// Deletes entry number after a one-key confirmation, or leaves everything as it was.
// Cursor and function keys and Tab do not answer the confirmation.
void deleteCar(ProgramContext& program, int number);

}  // namespace kelvoran
