#include "program/due_command.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/car_identity.hpp"
#include "core/due_dates.hpp"
#include "directory/mileage_entry.hpp"
#include "files/car_readings.hpp"
#include "program/command_intervals.hpp"
#include "program/command_runner.hpp"
#include "program/unit_command.hpp"
#include "text/cp437.hpp"
#include "text/text_ops.hpp"

namespace kelvoran {

namespace {

struct DueOptions {
    std::optional<int> within;  // miles; only the overdue items when none
    std::optional<int> days;    // and the items due by a date within so many days
    std::optional<int> car;     // entry of the directory; every car when none
};

// The last odometer reading that counts of each listed car's file.
std::map<std::string, std::int32_t> latestReadings(CommandData& data, const std::vector<int>& cars) {
    std::map<std::string, std::int32_t> latest;
    data.readCountingRecords(cars, [&](const HistoryRecord& record, std::string_view) {
        if (const std::optional<std::int32_t> mileage = record.mileageValue()) latest[record.carFile] = *mileage;
    }, historyEvent::odometer);
    return latest;
}

std::string plural(long count, const char* word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

struct Tally {
    long overdue = 0;
    long dueSoon = 0;
};

// What the command knows of the dates: the time intervals, the history's
// readings, and the last day that counts as soon. Nothing of it is read
// without INTERVALS.CSV and --days: the command is then as it was before the
// time intervals.
struct DateRules {
    std::optional<TimeIntervals> intervals;
    std::map<std::string, CarReadings> readings;
    Date today;
    std::optional<long> lastSoonDay;  // dayNumber; with --days only
    bool apply = false;

    std::vector<IntervalRow> rowsOf(const std::string& carFile) const {
        return intervals ? intervals->rowsOf(carFile) : std::vector<IntervalRow>{};
    }
};

// One car as due sees it: its schedule at its latest known mileage.
struct DueCar {
    std::string name;  // make, model and year, UTF-8
    std::string carFile;  // as the history names it
    ProgramState state;
    DistanceUnit unit = DistanceUnit::miles;
};

// Which rules an item meets, one text each, miles first.
std::vector<std::string> firedRules(const MaintenanceItem& item, const CarDueDates* car, int number, std::int64_t toGo,
                                    const DueOptions& options, const DateRules& rules, DistanceUnit unit, bool& overdue) {
    std::vector<std::string> fired;
    const bool byMiles = isOverdue(item) || (options.within && toGo <= *options.within);
    if (byMiles) fired.push_back(std::to_string(toGo) + " " + std::string(distanceWord(unit)) + " to go");
    overdue = isOverdue(item);
    if (car == nullptr) return fired;
    const ItemDueDates& dates = car->item(number);
    const auto soon = [&](const Date& date) { return rules.lastSoonDay && dayNumber(date) <= *rules.lastSoonDay; };
    if (dates.dueDate && (dates.overdueByDate || soon(*dates.dueDate))) {
        fired.push_back("due by date " + dateText(*dates.dueDate));
        overdue = overdue || dates.overdueByDate;
    }
    if (!byMiles && dates.estimated && soon(*dates.estimated))
        fired.push_back("estimated " + dateText(*dates.estimated) + " (" + car->rate.basis() + ")");
    return fired;
}

// The lines of one car's items that are due, at its latest known mileage.
std::string carLines(const DueCar& due, const DueOptions& options, const DateRules& rules, Tally& tally) {
    const ProgramState& state = due.state;
    std::optional<CarDueDates> dates;
    if (rules.apply) dates = carDueDates(state, rules.rowsOf(due.carFile), rules.readings.at(due.carFile), rules.today);
    std::string lines;
    for (int i = 1; i <= itemCount; ++i) {
        const MaintenanceItem& item = state.item(i);
        const std::int64_t toGo = milesToGo(item, state.car.currentMileage);
        bool overdue = false;
        const std::vector<std::string> fired =
            firedRules(item, dates ? &*dates : nullptr, i, toGo, options, rules, due.unit, overdue);
        if (fired.empty()) continue;
        ++(overdue ? tally.overdue : tally.dueSoon);
        std::string line = due.name + ", item " + std::to_string(i) + ", " + cp437ToUtf8(trimRight(item.partName)) + ": ";
        for (std::size_t f = 0; f < fired.size(); ++f) line += (f == 0 ? "" : "; ") + fired[f];
        lines += line + "\n";
    }
    return lines;
}

// Each car asked for, loaded, at its latest known mileage.
std::vector<DueCar> dueCars(CommandData& data, const std::vector<int>& cars,
                            const std::map<std::string, std::int32_t>& readings) {
    const std::optional<CarUnits> units = readCommandUnits(data);
    std::vector<DueCar> loaded;
    for (const int number : cars) {
        ProgramState& state = data.state();
        const std::string carFile = data.loadCar(number);
        const DirectoryEntry& entry = state.entry(number);
        const auto reading = readings.find(cp437ToUtf8(carFile));
        // Below the last known mileage a reading is stale: the schedule knows better.
        setCurrentMileage(state, reading == readings.end() ? 0 : reading->second);
        loaded.push_back({cp437ToUtf8(entry.make + " " + entry.model + " " + entry.year), cp437ToUtf8(carFile), state,
                          units ? units->of(cp437ToUtf8(carFile)).unit : DistanceUnit::miles});
    }
    return loaded;
}

// The word of --within: the cars' unit, or both where they differ.
std::string withinDistance(int within, const std::vector<DueCar>& cars) {
    const bool km = std::any_of(cars.begin(), cars.end(), [](const DueCar& car) { return car.unit == DistanceUnit::kilometres; });
    const bool miles = std::any_of(cars.begin(), cars.end(), [](const DueCar& car) { return car.unit == DistanceUnit::miles; });
    if (!km) return plural(within, "mile");
    return std::to_string(within) + (miles ? (within == 1 ? " mile or km" : " miles or km") : " km");
}

std::string summary(const Tally& tally, const DueOptions& options, const std::vector<DueCar>& cars) {
    std::string within;
    if (options.within || options.days) {
        within = " due within ";
        if (options.within) within += withinDistance(*options.within, cars);
        if (options.within && options.days) within += " or ";
        if (options.days) within += plural(*options.days, "day");
    }
    const bool soon = options.within || options.days;
    if (tally.overdue == 0 && tally.dueSoon == 0)
        return soon ? "Nothing is overdue or" + within + ".\n" : "Nothing is overdue.\n";
    std::string text = plural(tally.overdue, "item") + " overdue";
    if (soon) text += ", " + std::to_string(tally.dueSoon) + within;
    return text + ".\n";
}

// INTERVALS.CSV, and the history's readings where they count: for the time
// intervals of the cars asked for, or for the estimates of --days. The whole
// history only where an item with a time interval has no date that reads.
DateRules dateRules(CommandData& data, const std::vector<DueCar>& cars, const DueOptions& options) {
    DateRules rules;
    rules.intervals = readCommandIntervals(data);
    std::vector<std::string> carFiles;
    bool anyInterval = false;
    ReadingsWanted wanted = ReadingsWanted::recent;
    for (const DueCar& car : cars) {
        carFiles.push_back(car.carFile);
        const std::vector<IntervalRow> rows = rules.rowsOf(car.carFile);
        anyInterval = anyInterval || !rows.empty();
        if (readingsWanted(car.state, &rows) == ReadingsWanted::all) wanted = ReadingsWanted::all;
    }
    rules.apply = anyInterval || options.days;
    if (!rules.apply) return rules;
    rules.today = data.program().console.today();
    if (options.days) rules.lastSoonDay = dayNumber(rules.today) + *options.days;
    rules.readings = readCarReadings(data.program().files, carFiles, wanted, rules.today);
    return rules;
}

int runDue(CommandData& data, const CommandArguments& arguments) {
    const DueOptions options{arguments.number("within"), arguments.number("days"), arguments.number("car")};
    if (options.within && *options.within < 0) throw ValueRefused{"--within takes a number of miles, 0 or more"};
    if (options.days && *options.days < 0) throw ValueRefused{"--days takes a number of days, 0 or more"};
    const std::vector<int> numbers = data.cars(options.car);
    const std::vector<DueCar> cars = dueCars(data, numbers, latestReadings(data, numbers));
    const DateRules rules = dateRules(data, cars, options);
    std::string text;
    Tally tally;
    for (const DueCar& car : cars) text += carLines(car, options, rules, tally);
    data.writeOut(text + summary(tally, options, cars));
    return tally.overdue > 0 ? 1 : 0;
}

}  // namespace

const Command dueCommand{
    "due", "", 0,
    "the items overdue at the latest known mileage, for cron",
    {"exit status 0 when no item is overdue, 1 when one is,",
     "2 for anything wrong (arguments, a file, the output)"},
    {{"within", OptionValue::number, "MILES", "and the items due within MILES"},
     {"days", OptionValue::number, "D", "and the items due by date, or estimated, within D days"},
     {"car", OptionValue::number, "N", "of entry N of the directory only (default: every car)"}},
    runDue,
    "Exit status: 0 no item overdue, 1 an item overdue, 2 anything wrong: wrong\n"
    "arguments, a missing, damaged or unreadable data file, a car the directory\n"
    "does not list, standard output that cannot be written, or a data directory\n"
    "that cannot be entered.\n",
    2};

}  // namespace kelvoran
