// The program-wide maintenance data: the car directory, the current car, its
// 17-item schedule and the records on their way to the history.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/pending_history.hpp"
#include "text/numbers.hpp"

namespace kelvoran {

inline constexpr int maxCars = 10;
inline constexpr int itemCount = 17;

struct DirectoryEntry {
    std::string make;
    std::string model;
    std::string year;
};

struct CarDirectory {
    std::int16_t count = 0;
    std::array<DirectoryEntry, maxCars> entries{};  // entries[0] is entry 1
    std::array<std::string, maxCars> listLine{};
};

struct CurrentCar {
    std::string make;
    std::string model;
    std::string year;
    std::int32_t currentMileage = 0;
    std::int32_t lastKnownMileage = 0;
};

struct MaintenanceItem {
    std::string partName;
    std::int32_t interval = 0;
    std::string lastDate;
    std::int32_t lastMileage = 0;
    std::string place;
    Money cost;
    // currentMileage - lastMileage; wider than a mileage so that no difference overflows.
    std::int64_t milesSinceService = 0;
};

// Derived on demand, never stored. Wide so that sums of typed values near the
// 32-bit limit cannot overflow; the pictures show them in their overflow form.
std::int64_t nextServiceMileage(const MaintenanceItem& item);
std::int64_t milesToGo(const MaintenanceItem& item, std::int32_t currentMileage);
bool isOverdue(const MaintenanceItem& item);
std::int64_t milesSince(std::int32_t currentMileage, std::int32_t lastMileage);

struct ProgramState {
    CarDirectory directory;
    CurrentCar car;
    std::array<MaintenanceItem, itemCount> schedule{};  // schedule[0] is item 1
    std::int32_t updateMileage = 0;
    std::string reportDestination;
    // The field editor's one lasting flag.
    bool deletePrefixArmed = false;
    // A stored F5 form or an edited F3 cell that the car file does not hold yet:
    // what a signal or Break saves before the program ends.
    bool scheduleUnsaved = false;
    // Services stored on F5 whose car file is not saved yet, and records the
    // history could not take yet.
    PendingHistory history;

    MaintenanceItem& item(int number) { return schedule.at(number - 1); }
    const MaintenanceItem& item(int number) const { return schedule.at(number - 1); }
    DirectoryEntry& entry(int number) { return directory.entries.at(number - 1); }
};

}  // namespace kelvoran
