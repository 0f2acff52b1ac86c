/*
 * Loads one car's due dates by months and answers unreadable files by giving less: trouble with
 * the interval file yields its message, trouble with the history only missing dates.
 */
#include "core/schedule_dates.hpp"

#include "core/car_identity.hpp"
#include "files/history_file.hpp"

namespace kelvoran {

ScheduleDates loadScheduleDates(ProgramContext& program) {
    ScheduleDates schedule;
    const std::string carFile = historyCarFile(program.state.car);
    std::vector<IntervalRow> rows;
    try {
        if (const std::optional<TimeIntervals> intervals = readIntervals(program.files)) rows = intervals->rowsOf(carFile);
    } catch (const IntervalsError& error) {
        schedule.trouble = error.what();
    }
    // Reached without rows both when the car has no time interval and after trouble; dates stays
    // empty either way.
    if (rows.empty()) return schedule;
    const Date today = program.console.today();
    CarReadings readings;
    if (readingsWanted(program.state, &rows) == ReadingsWanted::all) {
        try {
            readings = readCarReadings(program.files, {carFile}, ReadingsWanted::all, today).at(carFile);
        } catch (const HistoryError&) {
            // The days the history would give stay unknown: never due by date.
        }
    }
    schedule.dates = carDueDates(program.state, rows, readings, today);
    // The rate and estimates go whether or not the history was read, so the result does not vary
    // with that.
    schedule.dates->rate = {};
    for (ItemDueDates& item : schedule.dates->items) item.estimated.reset();
    return schedule;
}

}  // namespace kelvoran
