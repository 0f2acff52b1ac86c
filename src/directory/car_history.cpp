#include "directory/car_history.hpp"

namespace kelvoran {

std::optional<std::int32_t> latestOdometer(HostFiles& files, std::string_view carFile) {
    std::optional<std::int32_t> latest;
    readHistory(files, [&](const HistoryRecord& record, std::string_view) {
        if (record.carFile != carFile || record.event != historyEvent::odometer) return;
        if (const std::optional<std::int32_t> mileage = record.mileageValue()) latest = mileage;
    }, recordTexts(historyEvent::odometer, carFile));
    return latest;
}

}  // namespace kelvoran
