/*
 * Writes the schedules as CSV: runExport loads each chosen car into the program state, and carRows
 * turns that state into one row per item. loadCar has to run before carRows for the same number,
 * because the rows come from whichever car the state holds. The text is collected whole and
 * written once at the end.
 */
#include "program/export_command.hpp"

#include "directory/car_file.hpp"
#include "program/command_runner.hpp"
#include "program/history_command.hpp"
#include "text/cp437.hpp"
#include "text/csv.hpp"

namespace kelvoran {

namespace {

constexpr const char* header =
    "Make,Model,Year,Item,Part name,Interval,Last mileage,Next service mileage,Last date,Place,Cost\r\n";

// The rows of entry `number` of the directory, its car file loaded.
std::string carRows(const ProgramState& state, int number) {
    // Entry numbers start at 1 and the container's index at 0: entry 3 is at index 2.
    const DirectoryEntry& entry = state.directory.entries.at(number - 1);
    std::string rows;
    for (int i = 1; i <= itemCount; ++i) {
        const MaintenanceItem& item = state.item(i);
        std::string partName = item.partName;
        // In a name of blanks only the search gives npos, and npos + 1 wraps to 0, so the whole
        // name is erased.
        partName.erase(partName.find_last_not_of(' ') + 1);
        for (const std::string& field :
             {csvField(cp437ToUtf8(entry.make)), csvField(cp437ToUtf8(entry.model)), csvField(cp437ToUtf8(entry.year)), std::to_string(i),
              csvField(cp437ToUtf8(partName)), std::to_string(item.interval), std::to_string(item.lastMileage),
              std::to_string(nextServiceMileage(item)), csvField(cp437ToUtf8(item.lastDate)), csvField(cp437ToUtf8(item.place)),
              csvCost(item.cost)})
            rows += field + ",";
        // The loop puts a comma after the last field too; it becomes the CR of the line end, so a
        // row keeps the header's 11 fields without an empty twelfth.
        rows.back() = '\r';
        rows += '\n';
    }
    return rows;
}

int runExport(CommandData& data, const CommandArguments& arguments) {
    const std::optional<int> car = arguments.number("car");
    if (arguments.flag("history")) return writeHistory(data, {car, std::nullopt, true});
    std::string csv = header;
    for (const int number : data.cars(car)) {
        data.loadCar(number);
        csv += carRows(data.state(), number);
    }
    data.writeOut(csv);
    return 0;
}

}  // namespace

const Command exportCommand{
    "export", "", 0,
    "the schedules as CSV (UTF-8, CR LF) on standard output",
    {},
    {{"car", OptionValue::number, "N", "of entry N of the directory only (default: every car)"},
     {"history", OptionValue::none, nullptr, "the records of the history instead (HISTORY.CSV)"}},
    runExport};

}  // namespace kelvoran
