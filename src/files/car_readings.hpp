// What the history tells of a car for its time intervals and its driving
// rate: its dated readings and the day each item's newest service was
// recorded.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "text/date.hpp"

namespace kelvoran {

class HostFiles;

// A mileage the car had on a day: an odometer reading, or a service's mileage.
struct Reading {
    long day;  // dayNumber of its date
    std::int32_t mileage;
    bool operator==(const Reading&) const = default;
};

struct CarReadings {
    // By day, then mileage (those alike in the file's order). Each dated by its Date field where that reads as a date,
    // by the day it was recorded otherwise; one dated by neither is left out.
    std::vector<Reading> readings;
    // Item i's at [i - 1]: the Recorded day of its newest service record.
    std::array<std::optional<Date>, 17> serviceRecorded{};
    bool operator==(const CarReadings&) const = default;
};

// What a reader needs of the history.
enum class ReadingsWanted {
    // The readings recorded in the year before today (the driving rate's
    // window; a reading recorded earlier is not one of the last 365 days,
    // whatever date was typed for it): only the lines of those years are
    // looked at, a fraction of a long history. No service days.
    recent,
    // Every reading, and every item's newest service: the whole history.
    all,
};

// The readings of each car file asked for (UTF-8, as the history's Car file
// field holds it); a car without records, or no history, has none. The
// records that count for a car are those after its last added or deleted
// record: a car added again under the name of one deleted starts afresh.
// HistoryError when the history cannot be read.
std::map<std::string, CarReadings> readCarReadings(HostFiles& files, const std::vector<std::string>& carFiles,
                                                   ReadingsWanted wanted, const Date& today);

}  // namespace kelvoran
