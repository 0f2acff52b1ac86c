/*
 * Sets whether a car counts in miles or kilometres and, on request, turns its intervals into
 * kilometres once. The unit and the mark of that conversion live in UNITS.CSV, keyed by the car
 * file's name in UTF-8; the intervals live in the car file. A conversion loads and checks the car
 * first, writes the table next and saves the car file last. The two reading functions near the end
 * give other commands the same table, with its errors worded alike.
 */
#include "program/unit_command.hpp"

#include <cstdint>
#include <limits>
#include <string>

#include "core/car_identity.hpp"
#include "directory/car_file.hpp"
#include "program/command_intervals.hpp"
#include "text/cp437.hpp"

namespace kelvoran {

namespace {

// Being noreturn, it lets readCommandUnits end in its catch block without a value to return.
[[noreturn]] void raiseNamed(CommandData& data, const UnitsError& error) {
    throw CommandFailure{data.location().fileName(error.file()) + ": " + error.reason()};
}

// Miles times 1.609344 to the nearest 100 km, halves away from zero; none
// beyond what a car file holds.
std::optional<std::int32_t> kilometresOf(std::int32_t miles) {
    constexpr std::int64_t perMile = 1609344, scale = 1000000, step = 100;
    const std::int64_t exact = std::int64_t{miles} * perMile;  // in millionths of a km
    // 5000 miles are 8046720000 millionths; adding half a step, 50000000, and dividing by
    // 100000000 gives 80 steps, so 8000 km. The division cuts toward zero, which is why a negative
    // value has the half subtracted instead.
    const std::int64_t half = step * scale / 2;
    const std::int64_t steps = (exact < 0 ? exact - half : exact + half) / (step * scale);
    const std::int64_t km = steps * step;
    if (km > std::numeric_limits<std::int32_t>::max() || km < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return static_cast<std::int32_t>(km);
}

// The car's 17 intervals in kilometres, or a refusal before anything changes.
void convertIntervals(ProgramState& state) {
    std::array<std::int32_t, itemCount> converted{};
    for (int i = 1; i <= itemCount; ++i) {
        const std::optional<std::int32_t> km = kilometresOf(state.item(i).interval);
        if (!km)
            throw CommandFailure{"the interval of item " + std::to_string(i) + " (" +
                                 std::to_string(state.item(i).interval) + ") is beyond a car file in kilometres"};
        converted[static_cast<std::size_t>(i - 1)] = *km;
    }
    // Reached only when all 17 values fit, so a refusal at item 17 leaves items 1 to 16 in miles.
    for (int i = 1; i <= itemCount; ++i) state.item(i).interval = converted[static_cast<std::size_t>(i - 1)];
    state.scheduleUnsaved = true;
}

int runUnit(CommandData& data, const CommandArguments& arguments) {
    const std::string& name = arguments.operands().front();
    const std::optional<DistanceUnit> unit = unitNamed(name);
    if (!unit) throw UsageError{"invalid unit '" + name + "' (mi or km)"};
    const bool convert = arguments.flag("convert-intervals");
    if (convert && *unit != DistanceUnit::kilometres) throw ValueRefused{"--convert-intervals goes with km"};
    const std::optional<DataLock> lock = lockForWriting(data);
    if (!lock) return 1;
    const int number = data.car(arguments.number("car").value_or(1));
    const std::string carFile = cp437ToUtf8(data.carFile(number));
    CarUnits units = readCommandUnits(data).value_or(CarUnits{});
    // A copy of the car's row: changes to it reach the table only through units.set below.
    UnitRow row = units.of(carFile);
    if (convert && row.intervalsConverted)
        throw CommandFailure{"the intervals of car " + std::to_string(number) + " (" + carFile +
                             ") were converted to kilometres already; UNITS.CSV says so"};
    // Nothing to write when the unit is already the one asked. A conversion goes on even then, for
    // a car set to km earlier with its intervals still in miles.
    if (!convert && row.unit == *unit) return 0;
    if (convert) {
        data.loadCar(number);
        convertIntervals(data.state());
    }
    row.unit = *unit;
    // Once true it stays true, even through a change back to mi: a later 'km --convert-intervals'
    // is then refused above.
    row.intervalsConverted = row.intervalsConverted || convert;
    units.set(row);
    // The conversion is marked done before the car file is saved: a run cut
    // between the two can leave miles' numbers to correct on F3, never
    // intervals multiplied twice.
    try {
        writeUnits(data.program().files, units);
    } catch (const UnitsError& error) {
        raiseNamed(data, error);
    }
    if (convert) saveCarFile(data.program());
    return 0;
}

}  // namespace

std::optional<CarUnits> readCommandUnits(CommandData& data) {
    try {
        return readUnits(data.program().files);
    } catch (const UnitsError& error) {
        raiseNamed(data, error);
    }
}

DistanceUnit commandUnit(CommandData& data, std::string_view carFile) {
    const std::optional<CarUnits> units = readCommandUnits(data);
    // The file is read again on each call; with no table the answer is miles.
    return units ? units->of(carFile).unit : DistanceUnit::miles;
}

const Command unitCommand{
    "unit", "mi|km", 1,
    "the distance unit a car's odometer counts",
    {"F2, F4, F6, due, notify, calendar, history and costs", "then say km for it"},
    {{"car", OptionValue::number, "N", "of entry N of the directory (default 1)"},
     {"convert-intervals", OptionValue::none, nullptr,
      "with km: the 17 intervals times 1.609344, to\nthe nearest 100 km (once per car)"}},
    runUnit,
    "Exit status: 0 done; 1 the intervals converted already, a car the directory\n"
    "does not list, a missing, damaged or unreadable data file, UNITS.CSV or a car\n"
    "file that cannot be written, or the data directory in use by the screen\n"
    "program; 2 wrong arguments or a data directory that cannot be entered.\n"};

}  // namespace kelvoran
