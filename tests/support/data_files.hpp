// The bytes this program writes for a directory file and for a car file.
#pragma once

#include <string>
#include <vector>

#include "directory/car_file.hpp"
#include "directory/default_schedule.hpp"

namespace kelvoran::testing {

struct Car {
    std::string make, model, year;
};

inline std::string directoryBytes(const std::vector<Car>& cars) {
    std::string bytes = " " + std::to_string(cars.size()) + " \r\n";
    for (const Car& car : cars) bytes += car.make + "\r\n" + car.model + "\r\n" + car.year + "\r\n";
    return bytes;
}

// A never-serviced default schedule with every last mileage at mileage.
inline std::string carFileBytes(int mileage) {
    std::string bytes;
    for (const auto& item : defaultSchedule)
        bytes += std::string(item.partName) + "\r\n " + std::to_string(item.interval) + " \r\n\r\n " +
                 std::to_string(mileage) + " \r\n\r\n 0 \r\n";
    return bytes;
}

// The lines of a file's bytes, each without its CR LF.
inline std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    return lines;
}

}  // namespace kelvoran::testing
