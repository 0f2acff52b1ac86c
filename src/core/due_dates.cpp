/*
 * Works out when each schedule item falls due by months and when the driving rate should bring its
 * miles. loadCarDueDates gathers interval rows, history readings and today's date; carDueDates
 * turns them into one entry per item. How much history is read is settled beforehand, since the
 * history supplies a last service date wherever the schedule's own does not read as one.
 */
#include "core/due_dates.hpp"

#include "core/car_identity.hpp"
#include "text/cp437.hpp"
#include "text/text_ops.hpp"

namespace kelvoran {

FirstDue ItemDueDates::first() const {
    // The earlier date wins and a tie goes to the date rule: due 10 May with an estimate of 10 May
    // gives byDate, with an estimate of 9 May byMiles.
    if (dueDate && (!estimated || *dueDate <= *estimated)) return FirstDue::byDate;
    return estimated ? FirstDue::byMiles : FirstDue::none;
}

std::optional<Date> ItemDueDates::firstDate() const {
    switch (first()) {
        case FirstDue::byDate: return dueDate;
        case FirstDue::byMiles: return estimated;
        case FirstDue::none: break;
    }
    return std::nullopt;
}

CarDueDates carDueDates(const ProgramState& state, const std::vector<IntervalRow>& rows, const CarReadings& readings,
                        const Date& today) {
    CarDueDates car;
    car.today = today;
    car.rate = drivingRate(readings.readings, today);
    // The rows go in before the item loop, which needs months to decide on renamed and dueDate. A
    // later row for the same item replaces an earlier one.
    for (const IntervalRow& row : rows) {
        if (row.item < 1 || row.item > itemCount) continue;
        ItemDueDates& dates = car.items.at(row.item - 1);
        dates.months = row.months;
        dates.intervalPartName = row.partName;
        car.hasTimeInterval = true;
    }
    for (int number = 1; number <= itemCount; ++number) {
        const MaintenanceItem& item = state.item(number);
        ItemDueDates& dates = car.items.at(number - 1);
        if (dates.months > 0) dates.renamed = dates.intervalPartName != cp437ToUtf8(trimRight(item.partName));
        // The assignment is the test: text that does not read as a date leaves lastDate empty, and
        // only then is the history's day tried.
        if ((dates.lastDate = readDate(item.lastDate))) {
            dates.source = DateSource::carFile;
        } else if ((dates.lastDate = readings.serviceRecorded.at(number - 1))) {
            dates.source = DateSource::history;
        }
        if (dates.months > 0 && dates.lastDate) {
            dates.dueDate = addMonths(*dates.lastDate, dates.months);
            dates.overdueByDate = today > *dates.dueDate;
        }
        // Does not look at months, so items without a time interval go through it too.
        dates.estimated = estimatedDate(car.rate, nextServiceMileage(item));
    }
    return car;
}

ReadingsWanted readingsWanted(const ProgramState& state, const std::vector<IntervalRow>* rows) {
    const auto unread = [&](int number) { return !readDate(state.item(number).lastDate); };
    // A null pointer makes every item count; an empty list makes none count and gives recent.
    if (rows == nullptr) {
        for (int number = 1; number <= itemCount; ++number)
            if (unread(number)) return ReadingsWanted::all;
    } else {
        for (const IntervalRow& row : *rows)
            if (row.item >= 1 && row.item <= itemCount && unread(row.item)) return ReadingsWanted::all;
    }
    return ReadingsWanted::recent;
}

CarDueDates loadCarDueDates(ProgramContext& program) {
    const ProgramState& state = program.state;
    const std::string carFile = historyCarFile(state.car);
    const std::optional<TimeIntervals> intervals = readIntervals(program.files);
    const std::vector<IntervalRow> rows = intervals ? intervals->rowsOf(carFile) : std::vector<IntervalRow>{};
    const Date today = program.console.today();
    // Every item's source is shown, so every item's date counts here.
    const std::map<std::string, CarReadings> readings =
        readCarReadings(program.files, {carFile}, readingsWanted(state, nullptr), today);
    return carDueDates(state, rows, readings.at(carFile), today);
}

}  // namespace kelvoran
