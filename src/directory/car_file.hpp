// Car files: the in-place name rule of the stored car, loading and saving.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/car_identity.hpp"
#include "core/program_context.hpp"

namespace kelvoran {

// The car file name of the car; normalises its make and model in place, as
// the stored car is known from then on.
std::string carFileName(CurrentCar& car);

// True when one of the first `entries` cars of the directory has this file name
// (letter case does not tell files apart).
bool isListedCarFile(const ProgramState& state, int entries, std::string_view name);

// Reads the current car's file into the stored fields of all items (a retry point).
void loadCarFile(ProgramContext& program);
// Writes all items to the current car's file.
void saveCarFile(ProgramContext& program);

// Writes the six lines of every item. For a new car the starting mileage is
// given: it stands in for every last mileage, and the car has no service dates
// or places yet (the schedule in memory may be another car's).
void writeSchedule(ProgramContext& program, int channel, const std::int32_t* startingMileage = nullptr);

}  // namespace kelvoran
