// A car's miles per day from its readings of the last 365 days, and the day an
// item's due mileage is to be reached at that rate.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/car_readings.hpp"
#include "text/date.hpp"

namespace kelvoran {

inline constexpr long rateDays = 365;        // the readings of this many days, today's included
inline constexpr long leastRateSpan = 14;    // between the first and the last of them

struct DrivingRate {
    int readings = 0;          // in the window
    long days = 0;             // from the first of them to the last
    double milesPerDay = 0;    // the line that best fits them; 0 when not known
    bool known = false;        // at least two readings leastRateSpan days or more apart
    Reading latest{0, 0};      // the latest day's highest reading, when known

    // "from 6 readings over 212 days", or "not enough readings".
    std::string basis() const;
};

DrivingRate drivingRate(const std::vector<Reading>& readings, const Date& today);

// The latest reading's day plus the miles from it to dueMileage at the rate,
// rounded up to a whole day (a mileage already passed gives a day before it).
// None when the rate is not known or not above 0, or the day is past 9999.
std::optional<Date> estimatedDate(const DrivingRate& rate, std::int64_t dueMileage);

}  // namespace kelvoran
