/*
 * Scans a car's current odometer records and keeps the last mileage found.
 */
#include "directory/car_history.hpp"

#include "files/current_records.hpp"

namespace kelvoran {

std::optional<std::int32_t> latestOdometer(HostFiles& files, std::string_view carFile) {
    std::optional<std::int32_t> latest;
    readCurrentRecords(files, carFile, [&](const HistoryRecord& record, std::string_view) {
        // A record without a usable mileage leaves the earlier reading standing.
        if (const std::optional<std::int32_t> mileage = record.mileageValue()) latest = mileage;
    }, historyEvent::odometer);
    return latest;
}

}  // namespace kelvoran
