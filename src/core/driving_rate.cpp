/*
 * Fits a straight line through a car's recent readings to get its miles per day, then goes on at
 * that rate from the latest reading to the day a mileage is reached. The rate counts as known only
 * once the readings pass the checks on number and span, and the estimate tests that first.
 */
#include "core/driving_rate.hpp"

#include <cmath>

namespace kelvoran {

std::string DrivingRate::basis() const {
    if (!known) return "not enough readings";
    return "from " + std::to_string(readings) + " readings over " + std::to_string(days) + " days";
}

DrivingRate drivingRate(const std::vector<Reading>& readings, const Date& today) {
    // With today as day 1000, days 636 to 1000 count, 365 in all; a reading dated after today is
    // passed over.
    const long last = dayNumber(today);
    std::vector<Reading> window;
    for (const Reading& reading : readings)
        if (reading.day <= last && reading.day > last - rateDays) window.push_back(reading);
    DrivingRate rate;
    rate.readings = static_cast<int>(window.size());
    if (window.empty()) return rate;
    long first = window.front().day;
    rate.latest = window.front();
    double meanDay = 0;
    double meanMileage = 0;
    for (const Reading& reading : window) {
        first = std::min(first, reading.day);
        if (reading.day > rate.latest.day || (reading.day == rate.latest.day && reading.mileage > rate.latest.mileage))
            rate.latest = reading;
        meanDay += static_cast<double>(reading.day);
        meanMileage += reading.mileage;
    }
    rate.days = rate.latest.day - first;
    // This also keeps the spread above 0 for the division below, since the readings left lie on at
    // least two different days.
    if (window.size() < 2 || rate.days < leastRateSpan) return rate;
    meanDay /= static_cast<double>(window.size());
    meanMileage /= static_cast<double>(window.size());
    // Least squares: one reading typed wrongly moves the rate less than it
    // would move the slope between the first and the last.
    double across = 0;
    double spread = 0;
    for (const Reading& reading : window) {
        const double day = static_cast<double>(reading.day) - meanDay;
        across += day * (reading.mileage - meanMileage);
        spread += day * day;
    }
    rate.known = true;
    // Readings of 1,000, 1,300 and 1,600 on days 0, 10 and 20 give 6,000 / 200, or 30 a day.
    rate.milesPerDay = across / spread;
    return rate;
}

std::optional<Date> estimatedDate(const DrivingRate& rate, std::int64_t dueMileage) {
    if (!rate.known || !(rate.milesPerDay > 0)) return std::nullopt;
    const double miles = static_cast<double>(dueMileage - rate.latest.mileage);
    // A hair below a whole number of days is that day: the fit's rounding
    // must not add one.
    const double days = std::ceil(miles / rate.milesPerDay - 1e-9);
    const double day = static_cast<double>(rate.latest.day) + days;
    // Tested while still a double: a tiny rate can give a day too large to convert to a long.
    if (day > static_cast<double>(dayNumber({9999, 12, 31})) || day < static_cast<double>(dayNumber({1, 1, 1})))
        return std::nullopt;
    return dateOfDay(static_cast<long>(day));
}

}  // namespace kelvoran
