#include "program/schedule_export.hpp"

#include <cstdlib>

#include "console/cp437.hpp"
#include "directory/car_file.hpp"

namespace kelvoran {

namespace {

// Four decimals, as stored: 12.5000.
std::string costText(Money cost) {
    const std::int64_t units = cost.units();
    const std::uint64_t magnitude = units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    std::string decimals = std::to_string(magnitude % Money::unitsPerWhole);
    decimals.insert(0, 4 - decimals.size(), '0');
    return (units < 0 ? "-" : "") + std::to_string(magnitude / Money::unitsPerWhole) + "." + decimals;
}

constexpr const char* header =
    "Make,Model,Year,Item,Part name,Interval,Last mileage,Next service mileage,Last date,Place,Cost\r\n";

std::string carRows(ProgramContext& program, int number) {
    const DirectoryEntry& entry = program.state.entry(number);
    program.state.car = {entry.make, entry.model, entry.year};
    loadCarFile(program);
    std::string rows;
    for (int i = 1; i <= itemCount; ++i) {
        const MaintenanceItem& item = program.state.item(i);
        std::string partName = item.partName;
        partName.erase(partName.find_last_not_of(' ') + 1);
        for (const std::string& field :
             {csvField(cp437ToUtf8(entry.make)), csvField(cp437ToUtf8(entry.model)), csvField(cp437ToUtf8(entry.year)), std::to_string(i),
              csvField(cp437ToUtf8(partName)), std::to_string(item.interval), std::to_string(item.lastMileage),
              std::to_string(nextServiceMileage(item)), csvField(cp437ToUtf8(item.lastDate)), csvField(cp437ToUtf8(item.place)),
              costText(item.cost)})
            rows += field + ",";
        rows.back() = '\r';
        rows += '\n';
    }
    return rows;
}

}  // namespace

std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string exportSchedules(ProgramContext& program, int number) {
    std::string csv = header;
    if (number != 0) return csv + carRows(program, number);
    for (int i = 1; i <= program.state.directory.count; ++i) csv += carRows(program, i);
    return csv;
}

}  // namespace kelvoran
