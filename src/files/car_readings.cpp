#include "files/car_readings.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>
#include <vector>

#include "files/current_records.hpp"
#include "files/history_file.hpp"

namespace kelvoran {

namespace {

// The window of the driving rate; the rate itself counts the days again.
constexpr long windowDays = 365;

std::optional<int> itemNumber(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 17) return std::nullopt;
    return value;
}

// The day of the Recorded field: 2026-12-25T08:15:03.
std::optional<Date> recordedDay(const std::string& recorded) { return readIsoDate(std::string_view(recorded).substr(0, 10)); }

void take(CarReadings& car, const HistoryRecord& record, bool services) {
    if (record.event == historyEvent::added || record.event == historyEvent::deleted) {
        car = {};
        return;
    }
    const bool service = record.event == historyEvent::service;
    if (!service && record.event != historyEvent::odometer) return;
    const std::optional<Date> recorded = recordedDay(record.recorded);
    if (services && service && recorded)
        if (const std::optional<int> item = itemNumber(record.item)) car.serviceRecorded[*item - 1] = recorded;
    std::optional<Date> day = readDate(record.date);
    if (!day) day = recorded;
    const std::optional<std::int32_t> mileage = record.mileageValue();
    if (day && mileage) car.readings.push_back({dayNumber(*day), *mileage});
}

// "2026-": how every line recorded in that year begins (and a superset of them holds).
std::string yearMark(int year) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-", year);
    return text;
}

// By day, then mileage: the file's order is not the readings' (an import
// appends old ones after newer ones), and the rate takes the latest day's
// highest as the latest reading.
void inDayOrder(std::map<std::string, CarReadings>& cars) {
    for (auto& [carFile, car] : cars)
        std::stable_sort(car.readings.begin(), car.readings.end(), [](const Reading& a, const Reading& b) {
            return a.day != b.day ? a.day < b.day : a.mileage < b.mileage;
        });
}

}  // namespace

std::map<std::string, CarReadings> readCarReadings(HostFiles& files, const std::vector<std::string>& carFiles,
                                                   ReadingsWanted wanted, const Date& today) {
    std::map<std::string, CarReadings> cars;
    for (const std::string& carFile : carFiles) cars[carFile];
    if (wanted == ReadingsWanted::all) {
        CountingRecords::ofCars(files, carFiles).visit(files, [&](const HistoryRecord& record, std::string_view) {
            const auto car = cars.find(record.carFile);
            if (car != cars.end()) take(car->second, record, true);
        });
        inDayOrder(cars);
        return cars;
    }
    // One car: only its lines are parsed (a name with a quote stands doubled in them).
    std::vector<std::string> mustHold;
    if (carFiles.size() == 1 && carFiles.front().find('"') == std::string::npos) mustHold = carFiles;
    // The years of the window, oldest first, each in a pass of its own: the
    // records stay in file order, as the history is recorded in time order. A
    // void is recorded after what it cancels, so within the window too.
    const long firstDay = dayNumber(today) - windowDays + 1;
    // Each reading with what a void names it by: its Recorded and item.
    std::map<std::string, std::vector<std::pair<std::string, CarReadings>>> taken;
    for (int year = dateOfDay(firstDay).year; year <= today.year; ++year) {
        const std::string mark = yearMark(year);
        std::vector<std::string> texts = mustHold;
        texts.push_back(mark);
        readHistory(files, [&](const HistoryRecord& record, std::string_view) {
            if (!record.recorded.starts_with(mark) || !cars.contains(record.carFile)) return;
            const std::optional<Date> recorded = recordedDay(record.recorded);
            if (!recorded || dayNumber(*recorded) < firstDay) return;
            auto& car = taken[record.carFile];
            if (record.event == historyEvent::voiding) {
                const std::string key = record.date + "," + record.item;
                std::erase_if(car, [&](const auto& reading) { return reading.first == key; });
            } else if (record.event == historyEvent::added || record.event == historyEvent::deleted) {
                car.clear();
            } else {
                CarReadings one;
                take(one, record, false);
                if (!one.readings.empty()) car.emplace_back(record.recorded + "," + record.item, one);
            }
        }, texts);
    }
    for (const auto& [carFile, readings] : taken) {
        for (const auto& reading : readings) cars[carFile].readings.push_back(reading.second.readings.front());
    }
    inDayOrder(cars);
    return cars;
}

}  // namespace kelvoran
