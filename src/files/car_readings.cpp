#include "files/car_readings.hpp"

#include <charconv>

#include "files/history_file.hpp"

namespace kelvoran {

namespace {

std::optional<int> itemNumber(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 17) return std::nullopt;
    return value;
}

// The day of the Recorded field: 2026-12-25T08:15:03.
std::optional<Date> recordedDay(const std::string& recorded) { return readIsoDate(std::string_view(recorded).substr(0, 10)); }

void take(CarReadings& car, const HistoryRecord& record) {
    if (record.event == historyEvent::added || record.event == historyEvent::deleted) {
        car = {};
        return;
    }
    const bool service = record.event == historyEvent::service;
    if (!service && record.event != historyEvent::odometer) return;
    const std::optional<Date> recorded = recordedDay(record.recorded);
    if (service && recorded)
        if (const std::optional<int> item = itemNumber(record.item)) car.serviceRecorded[*item - 1] = recorded;
    std::optional<Date> day = readDate(record.date);
    if (!day) day = recorded;
    const std::optional<std::int32_t> mileage = record.mileageValue();
    if (day && mileage) car.readings.push_back({dayNumber(*day), *mileage});
}

}  // namespace

std::map<std::string, CarReadings> readCarReadings(HostFiles& files, const std::vector<std::string>& carFiles) {
    std::map<std::string, CarReadings> cars;
    for (const std::string& carFile : carFiles) cars[carFile];
    // One car: only its lines are parsed (a name with a quote stands doubled in them).
    std::vector<std::string> mustHold;
    if (carFiles.size() == 1 && carFiles.front().find('"') == std::string::npos) mustHold = carFiles;
    readHistory(files, [&](const HistoryRecord& record, std::string_view) {
        const auto car = cars.find(record.carFile);
        if (car != cars.end()) take(car->second, record);
    }, mustHold);
    return cars;
}

}  // namespace kelvoran
