// The current car's odometer readings in the history. Who the car is in the
// history, and the records on their way there, are the core's.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/car_identity.hpp"
#include "files/history_file.hpp"
#include "files/host_files.hpp"

namespace kelvoran {

// The last odometer reading that counts for the car now (see CountingRecords:
// none of a car deleted before it, none voided); none when it has none.
// HistoryError when the history cannot be read.
std::optional<std::int32_t> latestOdometer(HostFiles& files, std::string_view carFile);

}  // namespace kelvoran
