// The add-car form of the directory screen.
#pragma once

#include "core/error_route.hpp"
#include "core/program_context.hpp"
#include "errors/errors.hpp"

namespace kelvoran {

// The add-car form; true when a car was added (both files written).
bool addCar(ProgramContext& program);

// Thrown when a missing car file's add-car form was left without a car: the
// directory screen is shown again instead of retrying for ever.
struct BackToDirectory {};

// The recovery of opening a car file or the directory file: a missing file
// brings the add-car form, then the opening runs again.
inline constexpr Recovery missingFileRecovery{err::fileNotFound, addCar, [] { throw BackToDirectory{}; }};

}  // namespace kelvoran
