#include "program/command_line.hpp"

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <functional>

#include "console/headless_backend.hpp"
#include "directory/car_file.hpp"
#include "directory/car_history.hpp"
#include "directory/directory_file.hpp"
#include "directory/mileage_entry.hpp"
#include "errors/errors.hpp"
#include "files/host_files.hpp"
#include "files/output_stream.hpp"
#include "program/due_command.hpp"
#include "program/history_command.hpp"
#include "program/schedule_export.hpp"
#include "reports/report_destination.hpp"
#include "reports/report_frame.hpp"
#include "reports/reports.hpp"

#ifndef KELVORAN_VERSION
#define KELVORAN_VERSION "unknown"
#endif

namespace kelvoran {

namespace {

constexpr const char* usage =
    "Usage: kelvoran                 keep the maintenance schedule of up to ten cars\n"
    "       kelvoran report KIND [--car N] [--mileage M]\n"
    "                                a report as the report file holds it; KIND is\n"
    "                                extended, configuration, overdue or all\n"
    "       kelvoran export [--car N] [--history]\n"
    "                                the schedule of car N, or of every car, as CSV;\n"
    "                                with --history, the records of the history\n"
    "       kelvoran history [--car N] [--item K] [--csv]\n"
    "                                the history of car N or every car, oldest first\n"
    "       kelvoran due [--within MILES] [--car N]\n"
    "                                the items overdue (status 1) or due within MILES\n"
    "       kelvoran --help | --version\n"
    "The data files are in the current directory.\n";

struct UsageError {};

// What the command works on: the data of the current directory, without a terminal.
struct Headless {
    HeadlessBackend backend;
    Console console{backend};
    ProgramContext program{console, systemHostFiles()};
    Headless() { program.route.dialogues = false; }
};

int numberArgument(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) throw UsageError{};
    return value;
}

// The value of "--name VALUE" among the arguments after the command.
std::optional<int> option(const std::vector<std::string>& arguments, const std::string& name) {
    std::optional<int> value;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i] != name) continue;
        if (i + 1 >= arguments.size() || value) throw UsageError{};
        value = numberArgument(arguments[++i]);
    }
    return value;
}

// Every option among the arguments after the command is one of these, each with its value.
void requireOnly(const std::vector<std::string>& arguments, std::initializer_list<const char*> options) {
    for (std::size_t i = 1; i < arguments.size(); i += 2) {
        if (std::find(options.begin(), options.end(), arguments[i]) == options.end()) throw UsageError{};
    }
}

int fail(const std::string& message) {
    std::fprintf(stderr, "kelvoran: %s\n", message.c_str());
    return 1;
}

constexpr const char* standardOutput = "standard output";

// Runs work on the data; a file that is missing or damaged is named with what
// was wrong. Work that writes its output names standardOutput in `file` first.
int withData(const std::function<void(ProgramContext&, std::string& file)>& work) {
    Headless headless;
    ProgramContext& program = headless.program;
    std::string file = directoryFileName;
    try {
        loadDirectory(program);
        file.clear();
        work(program, file);
    } catch (const RunError& error) {
        // An overflow while writing is a total beyond the money range: the car file's costs.
        if (error.number() == err::overflow && file == standardOutput) file.clear();
        if (file.empty()) {
            CurrentCar car = program.state.car;
            file = carFileName(car);
        }
        if (error.number() == err::fileNotFound) return fail(file + ": not found");
        return fail(file + ": " + (error.number() == err::inputPastEnd || error.number() == err::overflow ? "damaged: " : "") +
                    errorMessage(error.number()));
    } catch (const OutputClosed&) {
        // As a program ended by the broken pipe would: quietly.
        return 128 + SIGPIPE;
    }
    return 0;
}

int chosenCar(ProgramContext& program, std::optional<int> car) {
    const int count = program.state.directory.count;
    if (car && (*car < 1 || *car > count)) {
        throw std::out_of_range("there is no car " + std::to_string(*car) + " in the directory (it lists " +
                                std::to_string(count) + ")");
    }
    return car.value_or(0);
}

// Takes the flag out of the arguments; true when it was there.
bool flag(std::vector<std::string>& arguments, const std::string& name) {
    const auto found = std::find(arguments.begin() + 1, arguments.end(), name);
    if (found == arguments.end()) return false;
    arguments.erase(found);
    return true;
}

int exportCommand(std::vector<std::string> arguments) {
    if (flag(arguments, "--history")) {
        requireOnly(arguments, {"--car"});
        return historyCommand({option(arguments, "--car"), std::nullopt, true});
    }
    requireOnly(arguments, {"--car"});
    const std::optional<int> car = option(arguments, "--car");
    try {
        return withData([&](ProgramContext& program, std::string& file) {
            const std::string csv = exportSchedules(program, chosenCar(program, car));
            file = standardOutput;
            std::fflush(stdout);
            OutputStream(systemHostFiles(), 1).write(csv, false);
        });
    } catch (const std::out_of_range& error) {
        return fail(error.what());
    }
}

// The car's latest odometer reading in the history, 0 when it has none; a
// history that cannot be read leaves the report at the last known mileage.
std::int32_t odometerReading(ProgramContext& program) {
    try {
        return latestOdometer(program.files, historyCarFile(program)).value_or(0);
    } catch (const HistoryError& error) {
        fail(std::string(error.what()) + "; the report is at the last known mileage");
        return 0;
    }
}

std::vector<Report> reportsNamed(const std::string& kind) {
    if (kind == "extended") return {extendedReport};
    if (kind == "configuration") return {configurationReport};
    if (kind == "overdue") return {overdueReport};
    if (kind == "all") return allReports;
    throw UsageError{};
}

// The bytes the Disk destination writes into the report file, on standard
// output instead, for the chosen car at the given mileage.
int reportCommand(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2) throw UsageError{};
    const std::vector<Report> reports = reportsNamed(arguments[1]);
    const std::vector<std::string> options(arguments.begin() + 1, arguments.end());
    requireOnly(options, {"--car", "--mileage"});
    const std::optional<int> car = option(options, "--car");
    const std::optional<int> mileage = option(options, "--mileage");
    try {
        return withData([&](ProgramContext& program, std::string& file) {
            ProgramState& state = program.state;
            const DirectoryEntry& entry = state.entry(chosenCar(program, car.value_or(1)));
            state.car = {entry.make, entry.model, entry.year};
            loadCarFile(program);
            setCurrentMileage(state, mileage.value_or(odometerReading(program)));
            CurrentCar named = state.car;
            state.reportDestination = reportFileName(carFileName(named));
            file = standardOutput;
            program.channels.attach(reportChannel, std::make_unique<OutputStream>(systemHostFiles(), 1));
            for (const Report report : reports) report(program);
            program.channels.close(reportChannel);
        });
    } catch (const std::out_of_range& error) {
        return fail(error.what());
    }
}

}  // namespace

std::optional<int> runCommandLine(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return std::nullopt;
    const std::string& command = arguments.front();
    try {
        if (command == "--help" || command == "-h") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (command == "--version") {
            std::printf("kelvoran %s\n", KELVORAN_VERSION);
            return 0;
        }
        if (command == "export") return exportCommand(arguments);
        if (command == "report") return reportCommand(arguments);
        if (command == "history") {
            std::vector<std::string> options = arguments;
            const bool csv = flag(options, "--csv");
            requireOnly(options, {"--car", "--item"});
            return historyCommand({option(options, "--car"), option(options, "--item"), csv});
        }
        if (command == "due") {
            requireOnly(arguments, {"--within", "--car"});
            return dueCommand({option(arguments, "--within"), option(arguments, "--car")});
        }
    } catch (const UsageError&) {
    }
    std::fputs(usage, stderr);
    return 2;
}

}  // namespace kelvoran
