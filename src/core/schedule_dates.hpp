// What the status screen, the update selection and the overdue report show of
// the time intervals: each item's due date by months, read when the screen is
// drawn or the report written. Only a car with a time interval has any, so
// that every other car's screens and reports stay as they always were.
#pragma once

#include <optional>
#include <string>

#include "core/due_dates.hpp"
#include "core/program_context.hpp"

namespace kelvoran {

struct ScheduleDates {
    // None when the current car has no time interval (or INTERVALS.CSV could
    // not be read). The estimates by miles are left out, as these screens do
    // not show them: the history is read only for a last service date that
    // the car file does not give.
    std::optional<CarDueDates> dates;
    // INTERVALS.CSV could not be read or is damaged: the file and why.
    std::optional<std::string> trouble;

    // Item number's dates; nullptr without a time interval for the car.
    const ItemDueDates* item(int number) const { return dates ? &dates->item(number) : nullptr; }
    bool overdueByDate(int number) const { return dates && dates->item(number).overdueByDate; }
};

// A history that cannot be read leaves those dates unknown.
ScheduleDates loadScheduleDates(ProgramContext& program);

}  // namespace kelvoran
