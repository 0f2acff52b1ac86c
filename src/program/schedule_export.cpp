/*
 * Builds the CSV text in memory, one row for each maintenance item of each chosen car. Every car
 * is loaded into the shared program state in turn, so the last one exported stays the current car.
 * The directory has to be loaded beforehand.
 */
#include "program/schedule_export.hpp"

#include "text/cp437.hpp"
#include "directory/car_file.hpp"
#include "text/csv.hpp"

namespace kelvoran {

namespace {

constexpr const char* header =
    "Make,Model,Year,Item,Part name,Interval,Last mileage,Next service mileage,Last date,Place,Cost\r\n";

std::string carRows(ProgramContext& program, int number) {
    const DirectoryEntry& entry = program.state.entry(number);
    // Set before loadCarFile, which is given only the program and so finds the car there.
    program.state.car = {entry.make, entry.model, entry.year};
    loadCarFile(program);
    std::string rows;
    for (int i = 1; i <= itemCount; ++i) {
        const MaintenanceItem& item = program.state.item(i);
        std::string partName = item.partName;
        partName.erase(partName.find_last_not_of(' ') + 1);
        // The order of the fields has to match the header.
        for (const std::string& field :
             {csvField(cp437ToUtf8(entry.make)), csvField(cp437ToUtf8(entry.model)), csvField(cp437ToUtf8(entry.year)), std::to_string(i),
              csvField(cp437ToUtf8(partName)), std::to_string(item.interval), std::to_string(item.lastMileage),
              std::to_string(nextServiceMileage(item)), csvField(cp437ToUtf8(item.lastDate)), csvField(cp437ToUtf8(item.place)),
              csvCost(item.cost)})
            rows += field + ",";
        // Every field was followed by a comma; the last comma becomes the CR of the line end.
        rows.back() = '\r';
        rows += '\n';
    }
    return rows;
}

}  // namespace

std::string exportSchedules(ProgramContext& program, int number) {
    std::string csv = header;
    if (number != 0) return csv + carRows(program, number);
    for (int i = 1; i <= program.state.directory.count; ++i) csv += carRows(program, i);
    return csv;
}

}  // namespace kelvoran
