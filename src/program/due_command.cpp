#include "program/due_command.hpp"

#include <csignal>
#include <map>
#include <string>

#include "directory/car_file.hpp"
#include "directory/directory_file.hpp"
#include "directory/mileage_entry.hpp"
#include "errors/errors.hpp"
#include "files/history_file.hpp"
#include "files/output_stream.hpp"
#include "program/command_line.hpp"
#include "program/headless_program.hpp"
#include "text/cp437.hpp"
#include "text/text_ops.hpp"

namespace kelvoran {

namespace {

// The last odometer reading of each car file, in one pass over the history.
std::map<std::string, std::int32_t> latestReadings(HostFiles& files) {
    std::map<std::string, std::int32_t> latest;
    readHistory(files, [&](const HistoryRecord& record, std::string_view) {
        if (record.event != historyEvent::odometer) return;
        if (const std::optional<std::int32_t> mileage = record.mileageValue()) latest[record.carFile] = *mileage;
    }, recordTexts(historyEvent::odometer));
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
std::string carLines(ProgramContext& program, int number, const std::map<std::string, std::int32_t>& readings,
                     const DueOptions& options, Tally& tally) {
    ProgramState& state = program.state;
    const DirectoryEntry entry = state.entry(number);
    state.car = {entry.make, entry.model, entry.year};
    loadCarFile(program);
    const auto reading = readings.find(historyCarFile(state.car));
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

}  // namespace

int dueCommand(const DueOptions& options) {
    if (options.within && *options.within < 0) return commandFailure("--within takes a number of miles, 0 or more", 2);
    HeadlessProgram headless;
    ProgramContext& program = headless.program;
    ProgramState& state = program.state;
    std::string file = directoryFileName;
    std::string text;
    Tally tally;
    try {
        loadDirectory(program);
        const int count = state.directory.count;
        if (options.car && (*options.car < 1 || *options.car > count))
            return commandFailure("there is no car " + std::to_string(*options.car) + " in the directory (it lists " +
                                      std::to_string(count) + ")",
                                  2);
        const std::map<std::string, std::int32_t> readings = latestReadings(program.files);
        for (int number = options.car.value_or(1); number <= options.car.value_or(count); ++number) {
            file = carFileNameOf(state.entry(number));
            text += carLines(program, number, readings, options, tally);
        }
    } catch (const RunError& error) {
        return commandFailure(dataFileName(file) + ": " + (error.number() == err::fileNotFound ? "not found" : "damaged: " + errorMessage(error.number())), 2);
    } catch (const HistoryError& error) {
        return commandFailure(dataFileName(error.file()) + ": " + error.reason(), 2);
    }
    try {
        std::fflush(stdout);
        OutputStream(program.files, 1).write(text + summary(tally, options), false);
    } catch (const OutputClosed&) {
        return 128 + SIGPIPE;
    } catch (const RunError& error) {
        return commandFailure("standard output: " + errorMessage(error.number()), 2);
    }
    return tally.overdue > 0 ? 1 : 0;
}

}  // namespace kelvoran
