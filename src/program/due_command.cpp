#include "program/due_command.hpp"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "directory/mileage_entry.hpp"
#include "program/command_runner.hpp"
#include "text/cp437.hpp"
#include "text/text_ops.hpp"

namespace kelvoran {

namespace {

struct DueOptions {
    std::optional<int> within;  // miles; only the overdue items when none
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

// The lines of one car's items that are due, at its latest known mileage.
std::string carLines(CommandData& data, int number, const std::map<std::string, std::int32_t>& readings,
                     const DueOptions& options, Tally& tally) {
    ProgramState& state = data.state();
    const std::string carFile = data.loadCar(number);
    const DirectoryEntry& entry = state.entry(number);
    const auto reading = readings.find(cp437ToUtf8(carFile));
    // Below the last known mileage a reading is stale: the schedule knows better.
    setCurrentMileage(state, reading == readings.end() ? 0 : reading->second);
    const std::string car = cp437ToUtf8(entry.make + " " + entry.model + " " + entry.year);
    std::string lines;
    for (int i = 1; i <= itemCount; ++i) {
        const MaintenanceItem& item = state.item(i);
        const std::int64_t toGo = milesToGo(item, state.car.currentMileage);
        const bool overdue = isOverdue(item);
        if (!overdue && !(options.within && toGo <= *options.within)) continue;
        ++(overdue ? tally.overdue : tally.dueSoon);
        lines += car + ", item " + std::to_string(i) + ", " + cp437ToUtf8(trimRight(item.partName)) + ": " +
                 std::to_string(toGo) + " miles to go\n";
    }
    return lines;
}

std::string summary(const Tally& tally, const DueOptions& options) {
    const std::string within = options.within ? " due within " + plural(*options.within, "mile") : "";
    if (tally.overdue == 0 && tally.dueSoon == 0)
        return options.within ? "Nothing is overdue or" + within + ".\n" : "Nothing is overdue.\n";
    std::string text = plural(tally.overdue, "item") + " overdue";
    if (options.within) text += ", " + std::to_string(tally.dueSoon) + within;
    return text + ".\n";
}

int runDue(CommandData& data, const CommandArguments& arguments) {
    const DueOptions options{arguments.number("within"), arguments.number("car")};
    if (options.within && *options.within < 0) throw ValueRefused{"--within takes a number of miles, 0 or more"};
    const std::vector<int> cars = data.cars(options.car);
    const std::map<std::string, std::int32_t> readings = latestReadings(data, cars);
    std::string text;
    Tally tally;
    for (const int number : cars) text += carLines(data, number, readings, options, tally);
    data.writeOut(text + summary(tally, options));
    return tally.overdue > 0 ? 1 : 0;
}

}  // namespace

const Command dueCommand{
    "due", "", 0,
    "the items overdue at the latest known mileage, for cron",
    {"exit status 0 when no item is overdue, 1 when one is,",
     "2 for anything wrong (arguments, a file, the output)"},
    {{"within", OptionValue::number, "MILES", "and the items due within MILES"},
     {"car", OptionValue::number, "N", "of entry N of the directory only (default: every car)"}},
    runDue,
    "Exit status: 0 no item overdue, 1 an item overdue, 2 anything wrong: wrong\n"
    "arguments, a missing, damaged or unreadable data file, a car the directory\n"
    "does not list, standard output that cannot be written, or a data directory\n"
    "that cannot be entered.\n",
    2};

}  // namespace kelvoran
