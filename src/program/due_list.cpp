#include "program/due_list.hpp"

#include <map>

#include "core/due_dates.hpp"
#include "directory/mileage_entry.hpp"
#include "files/car_readings.hpp"
#include "program/command_intervals.hpp"
#include "program/unit_command.hpp"
#include "text/cp437.hpp"
#include "text/text_ops.hpp"

namespace kelvoran {

namespace {

// The last odometer reading of each car file, in one pass over the history.
// The last odometer reading that counts of each listed car's file.
std::map<std::string, std::int32_t> latestReadings(CommandData& data, const std::vector<int>& cars) {
    std::map<std::string, std::int32_t> latest;
    data.readCountingRecords(cars, [&](const HistoryRecord& record, std::string_view) {
        if (const std::optional<std::int32_t> mileage = record.mileageValue()) latest[record.carFile] = *mileage;
    }, historyEvent::odometer);
    return latest;
}

// A car as due sees it: its schedule at its latest known mileage.
struct LoadedCar {
    DueCar car;
    ProgramState state;
};

// Each car asked for, loaded, at its latest known mileage.
std::vector<LoadedCar> loadCars(CommandData& data, const std::vector<int>& numbers,
                                const std::map<std::string, std::int32_t>& readings) {
    const std::optional<CarUnits> units = readCommandUnits(data);
    std::vector<LoadedCar> loaded;
    for (const int number : numbers) {
        ProgramState& state = data.state();
        const std::string carFile = data.loadCar(number);
        const DirectoryEntry& entry = state.entry(number);
        const auto reading = readings.find(cp437ToUtf8(carFile));
        // Below the last known mileage a reading is stale: the schedule knows better.
        setCurrentMileage(state, reading == readings.end() ? 0 : reading->second);
        loaded.push_back({{number, cp437ToUtf8(entry.make), cp437ToUtf8(entry.model), cp437ToUtf8(entry.year),
                           cp437ToUtf8(carFile), units ? units->of(cp437ToUtf8(carFile)).unit : DistanceUnit::miles},
                          state});
    }
    return loaded;
}

// What the list knows of the dates: the time intervals, the history's
// readings, and the last day that counts as soon. Nothing of it is read
// without INTERVALS.CSV, --days and everyDate: due is then as it was before
// the time intervals.
struct DateRules {
    std::optional<TimeIntervals> intervals;
    std::map<std::string, CarReadings> readings;
    std::optional<long> lastSoonDay;  // dayNumber; with --days only
    bool apply = false;

    std::vector<IntervalRow> rowsOf(const std::string& carFile) const {
        return intervals ? intervals->rowsOf(carFile) : std::vector<IntervalRow>{};
    }
};

// INTERVALS.CSV, and the history's readings where they count: for the time
// intervals of the cars asked for, for the estimates of --days, or for every
// date. The whole history only where an item with a time interval has no date
// that reads.
DateRules dateRules(CommandData& data, const std::vector<LoadedCar>& cars, const DueOptions& options, bool everyDate,
                    const Date& today) {
    DateRules rules;
    rules.intervals = readCommandIntervals(data);
    std::vector<std::string> carFiles;
    bool anyInterval = false;
    ReadingsWanted wanted = ReadingsWanted::recent;
    for (const LoadedCar& loaded : cars) {
        carFiles.push_back(loaded.car.file);
        const std::vector<IntervalRow> rows = rules.rowsOf(loaded.car.file);
        anyInterval = anyInterval || !rows.empty();
        if (readingsWanted(loaded.state, &rows) == ReadingsWanted::all) wanted = ReadingsWanted::all;
    }
    rules.apply = anyInterval || options.days || everyDate;
    if (!rules.apply) return rules;
    if (options.days) rules.lastSoonDay = dayNumber(today) + *options.days;
    rules.readings = readCarReadings(data.program().files, carFiles, wanted, today);
    return rules;
}

// Which rules an item meets, miles first.
void fireRules(DueItem& due, const MaintenanceItem& item, const ItemDueDates* dates, const DueOptions& options,
               const DateRules& rules) {
    const bool byMiles = isOverdue(item) || (options.within && due.milesToGo <= *options.within);
    if (byMiles) due.rules.push_back(DueRule::miles);
    due.overdue = isOverdue(item);
    if (dates == nullptr) return;
    const auto soon = [&](const Date& date) { return rules.lastSoonDay && dayNumber(date) <= *rules.lastSoonDay; };
    if (dates->dueDate && (dates->overdueByDate || soon(*dates->dueDate))) {
        due.rules.push_back(DueRule::date);
        due.overdue = due.overdue || dates->overdueByDate;
    }
    if (!byMiles && dates->estimated && soon(*dates->estimated)) due.rules.push_back(DueRule::estimate);
}

void addItems(DueList& list, const DueCar& car, const ProgramState& state, const DateRules& rules) {
    std::optional<CarDueDates> dates;
    if (rules.apply) dates = carDueDates(state, rules.rowsOf(car.file), rules.readings.at(car.file), list.today);
    for (int i = 1; i <= itemCount; ++i) {
        const MaintenanceItem& item = state.item(i);
        DueItem due;
        due.car = car;
        due.number = i;
        due.part = cp437ToUtf8(trimRight(item.partName));
        due.milesToGo = milesToGo(item, state.car.currentMileage);
        due.lastMileage = item.lastMileage;
        due.lastDate = readDate(item.lastDate);
        const ItemDueDates* itemDates = dates ? &dates->item(i) : nullptr;
        if (itemDates != nullptr) {
            due.lastDate = itemDates->lastDate;
            due.dueDate = itemDates->dueDate;
            due.estimated = itemDates->estimated;
            due.basis = dates->rate.basis();
        }
        fireRules(due, item, itemDates, list.options, rules);
        list.items.push_back(std::move(due));
    }
}

}  // namespace

DueOptions dueOptions(const CommandArguments& arguments) {
    const DueOptions options{arguments.number("within"), arguments.number("days"), arguments.number("car")};
    if (options.within && *options.within < 0) throw ValueRefused{"--within takes a number of miles, 0 or more"};
    if (options.days && *options.days < 0) throw ValueRefused{"--days takes a number of days, 0 or more"};
    return options;
}

const char* dueRuleName(DueRule rule) {
    switch (rule) {
        case DueRule::miles: return "miles";
        case DueRule::date: return "date";
        case DueRule::estimate: break;
    }
    return "estimate";
}

std::string DueCar::name() const { return make + " " + model + " " + year; }

long DueList::overdueCount() const {
    long count = 0;
    for (const DueItem& item : items) count += !item.rules.empty() && item.overdue;
    return count;
}

long DueList::dueSoonCount() const {
    long count = 0;
    for (const DueItem& item : items) count += !item.rules.empty() && !item.overdue;
    return count;
}

DueList workOutDue(CommandData& data, const DueOptions& options, bool everyDate) {
    DueList list;
    list.options = options;
    list.today = data.program().console.today();
    const std::vector<int> numbers = data.cars(options.car);
    const std::vector<LoadedCar> loaded = loadCars(data, numbers, latestReadings(data, numbers));
    const DateRules rules = dateRules(data, loaded, options, everyDate, list.today);
    for (const LoadedCar& car : loaded) addItems(list, car.car, car.state, rules);
    return list;
}

}  // namespace kelvoran
