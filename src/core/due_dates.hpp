// Months beside miles: for each item of the current car, its due date by its
// time interval and its estimated date by miles, worked out once when a screen
// is entered (INTERVALS.CSV and the history read then, never per key).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/driving_rate.hpp"
#include "core/program_context.hpp"
#include "files/car_readings.hpp"
#include "files/intervals_file.hpp"
#include "text/date.hpp"

namespace kelvoran {

// Where an item's last service date came from.
enum class DateSource {
    carFile,  // its date in the car file reads as a date
    history,  // the day its newest service record was recorded
    unknown,  // neither: never due by date
};

// Which rule an item meets first.
enum class FirstDue { none, byDate, byMiles };

struct ItemDueDates {
    int months = 0;  // its time interval; 0 for none
    // The item's part name when the interval was set (UTF-8); renamed when the
    // schedule's part name is no longer that one.
    std::string intervalPartName;
    bool renamed = false;
    std::optional<Date> lastDate;
    DateSource source = DateSource::unknown;
    std::optional<Date> dueDate;     // lastDate plus the months, the day kept within the month
    bool overdueByDate = false;      // from the day after dueDate
    std::optional<Date> estimated;   // its next service mileage at the driving rate

    // The earlier of dueDate and estimated, and which that is (by date on a tie).
    FirstDue first() const;
    std::optional<Date> firstDate() const;
};

struct CarDueDates {
    Date today;
    DrivingRate rate;            // basis() says what the estimates stand on
    bool hasTimeInterval = false; // some item has months: only then does the date rule show
    std::array<ItemDueDates, itemCount> items{};

    const ItemDueDates& item(int number) const { return items.at(number - 1); }
};

// The due dates of the current car's schedule (state.schedule), from the
// rows of its car file in INTERVALS.CSV and what the history tells of it.
CarDueDates carDueDates(const ProgramState& state, const std::vector<IntervalRow>& rows, const CarReadings& readings,
                        const Date& today);

// What carDueDates needs of the history for this schedule: the days of the
// services too where an item's date does not read as one (of the items with
// a time interval, or of every item).
ReadingsWanted readingsWanted(const ProgramState& state, const std::vector<IntervalRow>* rows);

// The same for the current car, INTERVALS.CSV and HISTORY.CSV read now: once
// per screen entry. No INTERVALS.CSV is no time interval. IntervalsError or
// HistoryError for a file that cannot be read or is damaged.
CarDueDates loadCarDueDates(ProgramContext& program);

}  // namespace kelvoran
