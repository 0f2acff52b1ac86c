// `kelvoran unit`: a car's distance unit, miles or kilometres, kept in
// UNITS.CSV; once per car, its intervals converted to kilometres.
#pragma once

#include <string_view>

#include "files/units_file.hpp"
#include "program/command.hpp"
#include "program/command_runner.hpp"

namespace kelvoran {

extern const Command unitCommand;

// The table of UNITS.CSV for a command (none without the file); a file that
// cannot be read or is damaged ends the command, named.
std::optional<CarUnits> readCommandUnits(CommandData& data);

// The unit of the car of this file (UTF-8), as a command reads it.
DistanceUnit commandUnit(CommandData& data, std::string_view carFile);

}  // namespace kelvoran
