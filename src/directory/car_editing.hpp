// Adding and deleting cars.
#pragma once

#include <string_view>

#include "core/program_context.hpp"

namespace kelvoran {

// The add-car form; true when a car was added (both files written).
bool addCar(Program& program);
// Deletes entry number after a one-key confirmation, or leaves everything as it was.
void deleteCar(Program& program, int number);

// Why nothing can be added or deleted: the window cleared, the bell, the
// message, and a key to go on.
void showRefusal(Program& program, std::string_view message);

}  // namespace kelvoran
