#include "program/command_line.hpp"

#include <getopt.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "console/headless_backend.hpp"
#include "directory/car_file.hpp"
#include "directory/car_history.hpp"
#include "directory/directory_file.hpp"
#include "directory/mileage_entry.hpp"
#include "errors/errors.hpp"
#include "files/host_files.hpp"
#include "files/output_stream.hpp"
#include "program/headless_program.hpp"
#include "program/due_command.hpp"
#include "program/history_command.hpp"
#include "program/schedule_export.hpp"
#include "text/cp437.hpp"
#include "reports/report_destination.hpp"
#include "reports/report_frame.hpp"
#include "reports/reports.hpp"

#ifndef KELVORAN_VERSION
#define KELVORAN_VERSION "unknown"
#endif

namespace kelvoran {

namespace {

constexpr const char* standardOutput = "standard output";

int fail(const std::string& message) { return commandFailure(message, 1); }

// The directory given with --data-dir, as given; none without one. Entering it
// changes the whole process's current directory, so this is process-wide too.
std::optional<std::string>& givenDataDirectory() {
    static std::optional<std::string> directory;
    return directory;
}

std::optional<int> wholeNumber(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// --- The commands -------------------------------------------------------------

std::vector<Report> reportsNamed(const std::string& kind) {
    if (kind == "extended") return {extendedReport};
    if (kind == "configuration") return {configurationReport};
    if (kind == "overdue") return {overdueReport};
    if (kind == "all") return allReports;
    throw UsageError{"unknown report kind '" + kind + "' (extended, configuration, overdue or all)"};
}

// The car's latest odometer reading in the history, 0 when it has none; a
// history that cannot be read leaves the report at the last known mileage.
std::int32_t odometerReading(ProgramContext& program) {
    try {
        return latestOdometer(program.files, historyCarFile(program)).value_or(0);
    } catch (const HistoryError& error) {
        fail(dataFileName(error.file()) + ": " + error.reason() + "; the report is at the last known mileage");
        return 0;
    }
}

// The bytes the Disk destination writes into the report file, on standard
// output instead, for the chosen car at the given mileage.
int runReport(const CommandArguments& arguments) {
    const std::vector<Report> reports = reportsNamed(arguments.operands().front());
    const std::optional<int> car = arguments.number("car");
    const std::optional<int> mileage = arguments.number("mileage");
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
}

int runExport(const CommandArguments& arguments) {
    const std::optional<int> car = arguments.number("car");
    if (arguments.flag("history")) return historyCommand({car, std::nullopt, true});
    return withData([&](ProgramContext& program, std::string& file) {
        const std::string csv = exportSchedules(program, chosenCar(program, car));
        file = standardOutput;
        std::fflush(stdout);
        OutputStream(systemHostFiles(), 1).write(csv, false);
    });
}

const Command reportCommand{
    "report", "KIND", 1,
    "a report on standard output, as in the report file",
    {"KIND is extended, configuration, overdue or all"},
    {{"car", OptionValue::number, "N", "for entry N of the directory (default 1)"},
     {"mileage", OptionValue::number, "M", "at mileage M (default: the latest odometer reading)"}},
    runReport};

const Command exportCommand{
    "export", "", 0,
    "the schedules as CSV (UTF-8, CR LF) on standard output",
    {},
    {{"car", OptionValue::number, "N", "of entry N of the directory only (default: every car)"},
     {"history", OptionValue::none, nullptr, "the records of the history instead (HISTORY.CSV)"}},
    runExport};

const Command historyCommandLine{
    "history", "", 0,
    "the history, oldest first, as a table (UTF-8, LF)",
    {},
    {{"car", OptionValue::number, "N", "of entry N of the directory only (default: every car)"},
     {"item", OptionValue::number, "K", "of item K (1 to 17) only"},
     {"csv", OptionValue::none, nullptr, "as the lines of HISTORY.CSV, with its header"}},
    [](const CommandArguments& arguments) {
        return historyCommand({arguments.number("car"), arguments.number("item"), arguments.flag("csv")});
    }};

const Command dueCommandLine{
    "due", "", 0,
    "the items overdue at the latest known mileage, for cron",
    {"exit status 0 when no item is overdue, 1 when one is,",
     "2 for wrong arguments or a missing or damaged file"},
    {{"within", OptionValue::number, "MILES", "and the items due within MILES"},
     {"car", OptionValue::number, "N", "of entry N of the directory only (default: every car)"}},
    [](const CommandArguments& arguments) { return dueCommand({arguments.number("within"), arguments.number("car")}); },
    "Exit status: 0 no item overdue, 1 an item overdue, 2 wrong arguments, a missing\n"
    "or damaged data file, or a data directory that cannot be entered.\n"};

// Every command, in the order of the help; a new one is a line here.
const Command* const commands[] = {&reportCommand, &exportCommand, &historyCommandLine, &dueCommandLine};

// --- Help ---------------------------------------------------------------------

// The options every command takes as well as the program.
struct CommonOption {
    char shortName;
    const char* name;
    const char* valueName;
    const char* help;
    const char* commandHelp;  // in a command's help, when it differs
};
constexpr CommonOption commonOptions[] = {
    {'d', "data-dir", "DIR", "data files in DIR (default: the current directory)", nullptr},
    {'h', "help", nullptr, "show this help (after a command: its own) and exit", "show this help and exit"},
    {'V', "version", nullptr, "show the version and exit", nullptr},
};

// "  -d, --data-dir=DIR" or "      --car=N", then its help from column 25.
std::string optionLine(char shortName, const char* name, const char* valueName, const char* help) {
    std::string line = shortName != 0 ? std::string("  -") + shortName + ", --" : std::string("      --");
    line += name;
    if (valueName != nullptr) line += std::string("=") + valueName;
    line.resize(std::max<std::size_t>(line.size() + 2, 24), ' ');
    return line + help + "\n";
}

std::string commonOptionLines(bool forCommand) {
    std::string lines;
    for (const CommonOption& option : commonOptions) {
        const char* help = forCommand && option.commandHelp != nullptr ? option.commandHelp : option.help;
        lines += optionLine(option.shortName, option.name, option.valueName, help);
    }
    return lines;
}

std::string commandOptionLines(const Command& command) {
    std::string lines;
    for (const CommandOption& option : command.options) lines += optionLine(0, option.name, option.valueName, option.help);
    return lines;
}

std::string sentence(std::string text) {
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text + ".\n";
}

constexpr const char* readMore =
    "Read more in the manual page (man kelvoran) and in README.md (in the sources,\n"
    "and in share/doc/kelvoran where it is installed).\n";

std::string programHelp() {
    std::string text =
        "Usage: kelvoran [OPTION]...\n"
        "  or:  kelvoran [OPTION]... COMMAND [OPTION]... [OPERAND]\n"
        "Keeps the routine-maintenance schedule of up to ten cars, on the terminal.\n"
        "The commands read the same data without a terminal and change no file.\n"
        "On every screen, and while typing, Ctrl+L draws the whole screen again.\n"
        "\n"
        "Options of the program and of every command:\n";
    text += commonOptionLines(false);
    text += "\nCommands and their options:\n";
    for (const Command* command : commands) {
        std::string line = std::string("  ") + command->name;
        if (*command->operandNames != '\0') line += std::string(" ") + command->operandNames;
        line.resize(std::max<std::size_t>(line.size() + 2, 24), ' ');
        text += line + command->summary + "\n";
        for (const char* detail : command->details) text += std::string(24, ' ') + detail + "\n";
        text += commandOptionLines(*command);
    }
    text +=
        "\n"
        "Exit status:\n"
        "  0      done (the screen program: also a stop after a reported file error)\n"
        "  1      a missing or damaged data file, an output that cannot be written,\n"
        "         no usable terminal, the data directory in use by another kelvoran;\n"
        "         for due: an item overdue\n"
        "  2      wrong arguments, or a data directory that cannot be entered\n"
        "  255    an error ended the screen program (its message stays in the terminal)\n"
        "  128+N  ended by signal N (130 INT, 143 TERM, 129 HUP, 131 QUIT, 141 PIPE)\n"
        "\n";
    return text + readMore;
}

std::string commandHelp(const Command& command) {
    std::string text = std::string("Usage: kelvoran ") + command.name + " [OPTION]...";
    if (*command.operandNames != '\0') text += std::string(" ") + command.operandNames;
    text += "\n" + sentence(command.summary);
    if (command.exitStatus == nullptr)
        for (const char* detail : command.details) text += sentence(detail);
    text += "\nOptions:\n" + commandOptionLines(command) + commonOptionLines(true);
    text += "\n";
    text += command.exitStatus != nullptr ? command.exitStatus
                                          : "Exit status: 0 done, 1 a missing or damaged data file or an output that cannot\n"
                                            "be written, 2 wrong arguments or a data directory that cannot be entered.\n";
    text += "All commands and options: kelvoran --help.\n";
    return text + readMore;
}

// Help and version on standard output; a write that fails is named (status 1).
int writeOut(const std::string& text) {
    std::fflush(stdout);
    try {
        OutputStream(systemHostFiles(), 1).write(text, false);
    } catch (const RunError& error) {
        return fail(std::string(standardOutput) + ": " + errorMessage(error.number()));
    } catch (const OutputClosed&) {
        return 128 + SIGPIPE;
    }
    return 0;
}

// --- Parsing ------------------------------------------------------------------

struct CommonChoices {
    bool help = false;
    bool version = false;
    std::optional<std::string> dataDirectory;
};

constexpr int firstCommandOption = 256;

// Parses the options among words (words[0] is the name getopt_long's messages
// start with) and returns the words that are left: every operand, or with
// stopAtOperand everything from the first operand on (the program's options
// come before the command's). getopt_long names a wrong option itself.
std::vector<std::string> parseOptions(std::vector<std::string> words, const std::vector<CommandOption>& options,
                                      bool stopAtOperand, CommonChoices& common, CommandArguments& arguments) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<option> longOptions;
    for (const CommonOption& each : commonOptions) {
        longOptions.push_back({each.name, each.valueName != nullptr ? required_argument : no_argument,
                               nullptr, each.shortName});
    }
    for (std::size_t i = 0; i < options.size(); ++i) {
        longOptions.push_back({options[i].name, options[i].value == OptionValue::none ? no_argument : required_argument,
                               nullptr, firstCommandOption + static_cast<int>(i)});
    }
    longOptions.push_back({nullptr, 0, nullptr, 0});

    optind = 0;  // a fresh scan (glibc), for every parse of the process
    opterr = 1;
    const char* shortOptions = stopAtOperand ? "+d:hV" : "d:hV";
    const int argc = static_cast<int>(words.size());
    for (int c; (c = getopt_long(argc, argv.data(), shortOptions, longOptions.data(), nullptr)) != -1;) {
        if (c == 'd') {
            common.dataDirectory = optarg;
        } else if (c == 'h') {
            common.help = true;
        } else if (c == 'V') {
            common.version = true;
        } else if (c >= firstCommandOption) {
            const CommandOption& chosen = options[static_cast<std::size_t>(c - firstCommandOption)];
            const std::string value = optarg != nullptr ? optarg : "";
            if (chosen.value == OptionValue::number && !wholeNumber(value)) {
                throw UsageError{"invalid number '" + value + "' for '--" + chosen.name + "'"};
            }
            arguments.set(chosen.name, value);
        } else {
            throw UsageError{};  // named by getopt_long
        }
    }
    return {argv.begin() + optind, argv.end() - 1};
}

const Command& commandNamed(const std::string& name) {
    for (const Command* command : commands) {
        if (name == command->name) return *command;
    }
    throw UsageError{"unknown command '" + name + "'"};
}

void checkOperands(const Command& command, const CommandArguments& arguments) {
    const std::vector<std::string>& operands = arguments.operands();
    if (operands.size() < command.operandCount) {
        throw UsageError{std::string("missing ") + command.operandNames + " after '" + command.name + "'"};
    }
    if (operands.size() > command.operandCount) throw UsageError{"extra operand '" + operands[command.operandCount] + "'"};
}

// Everything said of the current directory then holds for the data directory.
std::optional<int> enterDataDirectory(const std::string& directory) {
    if (::chdir(directory.c_str()) != 0) {
        const int error = errno;
        std::string why = "cannot be entered: " + std::string(std::strerror(error));
        if (error == ENOENT) why = "does not exist";
        if (error == ENOTDIR) why = "is not a directory";
        std::fprintf(stderr, "kelvoran: the data directory '%s' %s\n", directory.c_str(), why.c_str());
        return 2;
    }
    givenDataDirectory() = directory;
    return std::nullopt;
}

std::optional<int> runArguments(const std::vector<std::string>& arguments) {
    CommonChoices common;
    CommandArguments none;
    std::vector<std::string> words = {"kelvoran"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const std::vector<std::string> rest = parseOptions(words, {}, true, common, none);

    const Command* command = nullptr;
    CommandArguments commandArguments;
    if (!rest.empty()) {
        command = &commandNamed(rest.front());
        std::vector<std::string> commandWords = {"kelvoran"};
        commandWords.insert(commandWords.end(), rest.begin() + 1, rest.end());
        for (std::string& operand : parseOptions(commandWords, command->options, false, common, commandArguments)) {
            commandArguments.addOperand(std::move(operand));
        }
    }
    if (common.help) return writeOut(command != nullptr ? commandHelp(*command) : programHelp());
    if (common.version) return writeOut("kelvoran " KELVORAN_VERSION "\n");
    if (command != nullptr) checkOperands(*command, commandArguments);
    if (common.dataDirectory) {
        if (const std::optional<int> status = enterDataDirectory(*common.dataDirectory)) return status;
    }
    if (command == nullptr) return std::nullopt;
    return command->run(commandArguments);
}

}  // namespace

std::optional<int> CommandArguments::number(std::string_view name) const {
    const auto value = values_.find(std::string(name));
    if (value == values_.end()) return std::nullopt;
    return wholeNumber(value->second);
}

std::optional<int> runCommandLine(const std::vector<std::string>& arguments) {
    givenDataDirectory().reset();
    try {
        return runArguments(arguments);
    } catch (const UsageError& error) {
        if (!error.message.empty()) std::fprintf(stderr, "kelvoran: %s\n", error.message.c_str());
        std::fputs("Try 'kelvoran --help' for more information.\n", stderr);
        return 2;
    } catch (const CommandFailure& failure) {
        return fail(failure.message);
    }
}

int withData(const std::function<void(ProgramContext&, std::string& file)>& work) {
    HeadlessProgram headless;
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
        if (file != standardOutput) file = dataFileName(file);
        if (error.number() == err::fileNotFound) return fail(file + ": not found");
        return fail(file + ": " + (error.number() == err::inputPastEnd || error.number() == err::overflow ? "damaged: " : "") +
                    errorMessage(error.number()));
    } catch (const CommandFailure& failure) {
        return fail(failure.message);
    } catch (const OutputClosed&) {
        // As a program ended by the broken pipe would: quietly.
        return 128 + SIGPIPE;
    }
    return 0;
}

int chosenCar(ProgramContext& program, std::optional<int> car) {
    const int count = program.state.directory.count;
    if (car && (*car < 1 || *car > count)) {
        throw CommandFailure{"there is no car " + std::to_string(*car) + " in the directory (it lists " +
                             std::to_string(count) + ")"};
    }
    return car.value_or(0);
}

std::string dataDirectoryName() {
    if (givenDataDirectory()) return *givenDataDirectory();
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::string(".") : current.string();
}

std::string dataFileName(std::string_view name) {
    std::string shown = cp437ToUtf8(name);
    if (!givenDataDirectory()) return shown;
    const std::string& directory = *givenDataDirectory();
    return directory + (directory.empty() || directory.back() == '/' ? "" : "/") + shown;
}

}  // namespace kelvoran
