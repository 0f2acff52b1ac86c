// Adding and deleting cars.
#pragma once

#include "core/program.hpp"

namespace kelvoran {

// The add-car form; true when a car was added (both files written).
bool addCar(Program& program);
// Deletes entry number after a one-key confirmation, or leaves everything as it was.
void deleteCar(Program& program, int number);

}  // namespace kelvoran
