/*
 * Appends one odometer reading to a car's history after checking it against the highest mileage
 * known so far. The arguments are read first, then the lock is taken, the car loaded and the
 * reading compared; a refusal leaves by an exception before anything is appended. The reading goes
 * to the history alone, and the car file is not written here.
 */
#include "program/odometer_command.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "core/car_identity.hpp"
#include "core/history_recording.hpp"
#include "directory/car_history.hpp"
#include "directory/mileage_entry.hpp"
#include "files/history_file.hpp"
#include "program/command_intervals.hpp"
#include "text/cp437.hpp"
#include "text/date.hpp"

namespace kelvoran {

namespace {

// Text that is no whole number and a negative number are refused alike, with the operand quoted as
// typed.
std::int32_t milesOperand(const std::string& text) {
    const std::optional<int> miles = wholeNumber(text);
    if (!miles || *miles < 0) throw UsageError{"invalid mileage '" + text + "'"};
    return *miles;
}

int runOdometer(CommandData& data, const CommandArguments& arguments) {
    const std::int32_t miles = milesOperand(arguments.operands().front());
    const std::optional<Date> date = dateArgument(arguments, "date");
    // Held until the return, so that the latest reading cannot be changed by another holder of the
    // lock between the check and the append.
    const std::optional<DataLock> lock = lockForWriting(data);
    if (!lock) return 1;
    ProgramContext& program = data.program();
    const int number = data.car(arguments.number("car").value_or(1));
    data.loadCar(number);
    const std::string carFile = historyCarFile(program.state.car);
    // The higher of two sources counts: with 50000 known from the loaded state and 50400 in the
    // history, latest is 50400, so 50399 is refused and 50400, being equal, is accepted.
    std::int32_t latest = lastKnownMileage(program.state);
    if (const std::optional<std::int32_t> reading = latestOdometer(program.files, carFile))
        latest = std::max(latest, *reading);
    if (miles < latest) {
        const DirectoryEntry& entry = program.state.entry(number);
        throw CommandFailure{std::to_string(miles) + " is below the latest known reading of " +
                             cp437ToUtf8(entry.make + " " + entry.model + " " + entry.year) + " (" +
                             std::to_string(latest) + ")"};
    }
    // The record is begun from the loaded car, so loadCar must have run; mileage and date are then
    // filled in as text.
    HistoryRecord record = carHistoryRecord(program, historyEvent::odometer);
    record.mileage = std::to_string(miles);
    record.date = dateText(date.value_or(program.console.today()));
    appendHistory(program.files, {record});
    return 0;
}

}  // namespace

const Command odometerCommand{
    "odometer", "MILES", 1,
    "puts a reading of the odometer into the history",
    {"refused below the car's latest known reading"},
    {{"car", OptionValue::number, "N", "of entry N of the directory (default 1)"},
     {"date", OptionValue::text, "DATE", "read on DATE, mm-dd-yyyy or yyyy-mm-dd (default: today)"}},
    runOdometer,
    "Exit status: 0 recorded; 1 a reading below the car's latest known one, a car\n"
    "the directory does not list, a missing, damaged or unreadable data file, a\n"
    "history that cannot be written, or the data directory in use by the screen\n"
    "program; 2 wrong arguments (a DATE that is not a date) or a data directory\n"
    "that cannot be entered.\n"};

}  // namespace kelvoran
