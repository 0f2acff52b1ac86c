/*
 * Reads the POSIX clocks: local time of day and date from the real-time clock, running seconds
 * from the monotonic one.
 */
#include "console/system_clock.hpp"

#include <cmath>
#include <ctime>

namespace kelvoran {

double systemTimeOfDay() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    ::localtime_r(&now.tv_sec, &local);
    const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    // The fraction is cut, not rounded: 129999999 ns gives 0.12, so it never carries into the next
    // second.
    return seconds + std::floor(static_cast<double>(now.tv_nsec) / 1e7) / 100.0;
}

double systemMonotonicSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

Date systemToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace kelvoran
