// The current car's records in the history: who the car is in them, the
// services of an F5 run once its car file is saved, and its odometer readings.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/program_context.hpp"
#include "files/history_file.hpp"

namespace kelvoran {

// A record of the event for the current car, recorded now: its car file,
// and make, model and year as the directory lists it.
HistoryRecord carHistoryRecord(ProgramContext& program, std::string_view event);

// The car file name of the current car in the history's text (UTF-8).
std::string historyCarFile(ProgramContext& program);

// The services stored on F5, now that the car file holding them is saved.
// True when the history's notice was shown (the caller draws its screen again).
bool recordSavedServices(ProgramContext& program, bool quiet = false);

// The last odometer reading of the car in the history; none when it has none.
// HistoryError when the history cannot be read.
std::optional<std::int32_t> latestOdometer(HostFiles& files, std::string_view carFile);

}  // namespace kelvoran
