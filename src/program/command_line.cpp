/*
 * Turns the program's arguments into an exit status, or into a data location with no status, on
 * which main goes on to the screens. A completion request is answered first; other arguments are
 * parsed twice, up to the command's name with the program's options and after it with the
 * command's, both passes filling one CommonChoices. Help and version are answered next, then the
 * operands are checked, the data directory is entered and the command runs. The tables of commands
 * and common options feed the help, the parser and the completion alike. Wrong arguments travel as
 * exceptions up to runCommandLine, which makes them status 2.
 */
#include "program/command_line.hpp"

#include <getopt.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "program/calendar_command.hpp"
#include "program/command.hpp"
#include "program/command_runner.hpp"
#include "program/completion.hpp"
#include "program/costs_command.hpp"
#include "program/due_command.hpp"
#include "program/export_command.hpp"
#include "program/history_command.hpp"
#include "program/interval_command.hpp"
#include "program/notify_command.hpp"
#include "program/odometer_command.hpp"
#include "program/import_command.hpp"
#include "program/report_command.hpp"
#include "program/service_command.hpp"
#include "program/unit_command.hpp"

#ifndef KELVORAN_VERSION
// Has to be a string literal, as does the address below: both are joined to neighbouring literals
// when the help and version texts are compiled.
#define KELVORAN_VERSION "unknown"
#endif
#ifndef KELVORAN_BUG_REPORTS
#define KELVORAN_BUG_REPORTS "https://kelvoran.invalid/issues"
#endif

namespace kelvoran {

namespace {

// Every command, in the order of the help; a new one is a line here.
const Command* const commands[] = {&reportCommand,   &exportCommand,   &historyCommand, &dueCommand,
                                   &odometerCommand, &intervalCommand, &importCommand, &notifyCommand,
                                   &calendarCommand, &serviceCommand,  &costsCommand,  &unitCommand};

// --- Help ---------------------------------------------------------------------

// The data directory where no --data-dir is given.
constexpr const char* dataDirectoryVariable = "KELVORAN_DATA_DIR";

// The options every command takes as well as the program.
struct CommonOption {
    // Also the code getopt_long returns for the long name, so -d and --data-dir meet in one branch
    // of parseOptions. A new letter has to be added to the shortOptions strings there too.
    char shortName;
    const char* name;
    // nullptr for an option without a value; the parser and the completion tables both read that
    // from here.
    const char* valueName;
    const char* help;
    const char* commandHelp;  // in a command's help, when it differs
};
constexpr CommonOption commonOptions[] = {
    {'d', "data-dir", "DIR",
     "data files in DIR (default: the directory that\nKELVORAN_DATA_DIR names, else the current one)", nullptr},
    {'h', "help", nullptr, "show this help (after a command: its own) and exit", "show this help and exit"},
    {'V', "version", nullptr, "show the version and exit", nullptr},
};

// The name of a help line, then its help from column 25 (each of its lines).
std::string helpLine(std::string name, const char* help) {
    // At least two spaces part the name from its help. "  -d, --data-dir=DIR" has 20 characters
    // and is padded to 24; a name of 30 grows to 32, so its first help line starts further right
    // while the following ones keep to column 25.
    name.resize(std::max<std::size_t>(name.size() + 2, 24), ' ');
    for (const char* at = help; *at != '\0'; ++at) {
        if (*at == '\n')
            name += "\n" + std::string(24, ' ');
        else
            name += *at;
    }
    return name + "\n";
}

// "  -d, --data-dir=DIR" or "      --car=N", then its help.
std::string optionLine(char shortName, const char* name, const char* valueName, const char* help) {
    // Both beginnings are eight characters wide, which keeps the long names in one column with or
    // without a short letter.
    std::string line = shortName != 0 ? std::string("  -") + shortName + ", --" : std::string("      --");
    line += name;
    if (valueName != nullptr) line += std::string("=") + valueName;
    return helpLine(line, help);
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
    // toupper is undefined for a negative char other than EOF, hence the cast to unsigned char
    // first.
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text + ".\n";
}

// The end of every help.
constexpr const char* readMore =
    "Read more in the manual page (man kelvoran) and in README.md (in the sources,\n"
    "and in share/doc/kelvoran where it is installed).\n"
    "Report bugs at <" KELVORAN_BUG_REPORTS ">.\n";

constexpr const char* versionText =
    "kelvoran " KELVORAN_VERSION "\n"
    "Copyright (C) 2026 The KELVORAN authors.\n"
    "License MIT: <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// The variables the program reads, as the help lists them.
constexpr std::pair<const char*, const char*> environmentHelp[] = {
    {dataDirectoryVariable, "the data directory where no -d is given (unless empty)"},
    {"KELVORAN_PRINTER", "a file or device that printer output is appended to\n(default: the lp spooler)"},
    {"NO_COLOR", "when not empty, the screens are drawn without colour"},
    {"ESCDELAY", "milliseconds until a lone Escape counts (default 25)"},
};

std::string programHelp() {
    std::string text =
        "Usage: kelvoran [OPTION]...\n"
        "  or:  kelvoran [OPTION]... COMMAND [OPTION]... [OPERAND]\n"
        "Keeps the routine-maintenance schedule of up to ten cars, on the terminal.\n"
        "The commands read the same data without a terminal; odometer, interval,\n"
        "history --void, import --apply, service and unit write to it, notify writes\n"
        "NOTIFY.STATE alone, the others change no file.\n"
        "On every screen, and while typing, Ctrl+L draws the whole screen again.\n"
        "\n"
        "Options of the program and of every command:\n";
    text += commonOptionLines(false);
    text += "\nCommands and their options:\n";
    for (const Command* command : commands) {
        std::string line = std::string("  ") + command->name;
        // operandNames is read without a null check: a command without operands has to give "",
        // not nullptr.
        if (*command->operandNames != '\0') line += std::string(" ") + command->operandNames;
        text += helpLine(line, command->summary);
        for (const char* detail : command->details) text += std::string(24, ' ') + detail + "\n";
        text += commandOptionLines(*command);
    }
    text +=
        "\n"
        "Exit status:\n"
        "  0      done (the screen program: also a stop after a reported file error);\n"
        "         for due: no item is overdue; for notify: delivered, or nothing new\n"
        "  1      a missing, damaged or unreadable data file, a car the directory\n"
        "         does not list, standard output that cannot be written; no usable\n"
        "         terminal, the data directory in use by another kelvoran;\n"
        "         for due: an item is overdue, and nothing else;\n"
        "         for notify: its COMMAND failed, and nothing else\n"
        "  2      wrong arguments, or a data directory that cannot be entered\n"
        "         (for due and notify: also every trouble that gives 1 above)\n"
        "         (for import: also an export or a map that cannot be read)\n"
        "  255    an error ended the screen program (its message stays in the terminal)\n"
        "  128+N  ended by signal N (130 INT, 143 TERM, 129 HUP, 131 QUIT, 141 PIPE)\n"
        "\n"
        "Environment:\n";
    for (const auto& [name, help] : environmentHelp) text += helpLine(std::string("  ") + name, help);
    return text + "\n" + readMore;
}

std::string commandHelp(const Command& command) {
    std::string text = std::string("Usage: kelvoran ") + command.name + " [OPTION]...";
    if (*command.operandNames != '\0') text += std::string(" ") + command.operandNames;
    text += "\n" + sentence(command.summary);
    // A command with an exit status text of its own gets no detail lines here; they still stand in
    // the program's help. For the others each detail becomes a sentence, "an all-day event"
    // turning into "An all-day event".
    if (command.exitStatus == nullptr)
        for (const char* detail : command.details) text += sentence(detail);
    text += "\nOptions:\n" + commandOptionLines(command) + commonOptionLines(true);
    text += "\n";
    text += command.exitStatus != nullptr ? command.exitStatus
                                          : "Exit status: 0 done; 1 a missing, damaged or unreadable data file, a car the\n"
                                            "directory does not list, or standard output that cannot be written; 2 wrong\n"
                                            "arguments or a data directory that cannot be entered.\n";
    text += "All commands and options: kelvoran --help.\n";
    return text + readMore;
}

// Help and version on standard output; a write that fails is named (status 1).
int writeOut(const std::string& text) {
    // Runs as a command on a default DataLocation, because help and version are answered before a
    // data directory is looked up or entered.
    return runCommand(DataLocation(), 1, [&](CommandData& data) {
        data.writeOut(text);
        return 0;
    });
}

// --- Parsing ------------------------------------------------------------------

struct CommonChoices {
    // Filled by both parses of a command line, so an option counts on either side of the command's
    // name. For the directory the later one wins: "-d A due -d B" uses B.
    bool help = false;
    bool version = false;
    std::optional<std::string> dataDirectory;
};

// Lies above every short letter's code, so one number tells a command's option from a common one:
// the option at index 2 comes back as 258, and 258 - 256 finds it again.
constexpr int firstCommandOption = 256;

// Parses the options among words (words[0] is the name getopt_long's messages
// start with) and returns the words that are left: every operand, or with
// stopAtOperand everything from the first operand on (the program's options
// come before the command's). getopt_long names a wrong option itself.
std::vector<std::string> parseOptions(std::vector<std::string> words, const std::vector<CommandOption>& options,
                                      bool stopAtOperand, CommonChoices& common, CommandArguments& arguments) {
    // The pointers lead into the strings of words, a copy of the caller's list, which must not be
    // resized or changed while argv is in use.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    // Ends the array as a C argv ends; argc does not count it, and the return below leaves it out.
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
    // getopt_long finds the end of the table by this entry of zeros.
    longOptions.push_back({nullptr, 0, nullptr, 0});

    optind = 0;  // a fresh scan (glibc), for every parse of the process
    // Lets getopt_long print its own message, which the empty UsageError below relies on.
    opterr = 1;
    // The plus stops the scan at the first operand. Without it "kelvoran due --car=2" would have
    // --car looked up among the program's options, where it is unknown; with it, the second parse
    // meets --car with the command's table.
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
            // An option without a value has no optarg; it is stored as an empty text so that
            // flag() finds its name.
            const std::string value = optarg != nullptr ? optarg : "";
            // Checked while parsing, so that "--days=7x" is refused before anything runs and
            // CommandArguments::number gives none just for an option that was not given.
            if (chosen.value == OptionValue::number && !wholeNumber(value)) {
                throw UsageError{"invalid number '" + value + "' for '--" + chosen.name + "'"};
            }
            // Stored under the table's name, not the typed one: getopt_long takes unambiguous
            // abbreviations, and "--ca=2" still has to be found as "car".
            arguments.set(chosen.name, value);
        } else {
            throw UsageError{};  // named by getopt_long
        }
    }
    // Without the plus, glibc has moved the operands behind the options by now, so those left run
    // from optind on. The closing nullptr must stay out, as no string can be made from it.
    return {argv.begin() + optind, argv.end() - 1};
}

// The name has to match exactly; unlike long options, commands have no abbreviations.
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
    // Indexing with operandCount names the first operand too many: for a command that takes none,
    // "x y" is refused over 'x'.
    if (operands.size() > command.operandCount && !command.moreOperands) throw UsageError{"extra operand '" + operands[command.operandCount] + "'"};
}

// The data directory as the user gave it: with --data-dir, else in the
// environment (an empty value is none); none means the current directory.
struct GivenDirectory {
    std::string path;
    // nullptr when the path came from --data-dir; otherwise the message of a failed entry names
    // the variable.
    const char* variable;  // where it came from the environment
};

std::optional<GivenDirectory> givenDataDirectory(const CommonChoices& common) {
    // The option wins over the environment even when its value is empty. An empty path then fails
    // in chdir and ends with status 2, while an empty variable counts as not set.
    if (common.dataDirectory) return GivenDirectory{*common.dataDirectory, nullptr};
    const char* value = std::getenv(dataDirectoryVariable);
    if (value != nullptr && *value != '\0') return GivenDirectory{value, dataDirectoryVariable};
    return std::nullopt;
}

// Everything said of the current directory then holds for the data directory.
bool enterDataDirectory(const GivenDirectory& directory) {
    if (::chdir(directory.path.c_str()) == 0) return true;
    // Saved at once, because the calls that build the message may change errno.
    const int error = errno;
    std::string why = "cannot be entered: " + std::string(std::strerror(error));
    if (error == ENOENT) why = "does not exist";
    if (error == ENOTDIR) why = "is not a directory";
    const std::string from = directory.variable != nullptr ? std::string(" from ") + directory.variable : "";
    std::fprintf(stderr, "kelvoran: the data directory '%s'%s %s\n", directory.path.c_str(), from.c_str(), why.c_str());
    return false;
}

CommandLineOutcome runArguments(const std::vector<std::string>& arguments) {
    CommonChoices common;
    // Stays empty: the first parse is given no command options, so it has nothing to store here.
    CommandArguments none;
    std::vector<std::string> words = {"kelvoran"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const std::vector<std::string> rest = parseOptions(words, {}, true, common, none);

    const Command* command = nullptr;
    CommandArguments commandArguments;
    if (!rest.empty()) {
        // Looked up before help is considered, so "--help" with an unknown command is a usage
        // error and not the program's help.
        command = &commandNamed(rest.front());
        // The program's name takes the place of the command's: getopt_long skips the first word
        // and begins its messages with it.
        std::vector<std::string> commandWords = {"kelvoran"};
        commandWords.insert(commandWords.end(), rest.begin() + 1, rest.end());
        for (std::string& operand : parseOptions(commandWords, command->options, false, common, commandArguments)) {
            commandArguments.addOperand(std::move(operand));
        }
    }
    // Answered before the operands are checked and the directory is entered, so help can be had
    // without a required operand or with a data directory that does not exist. Help goes before
    // version when both are given.
    if (common.help) return {writeOut(command != nullptr ? commandHelp(*command) : programHelp()), {}};
    if (common.version) return {writeOut(versionText), {}};
    if (command != nullptr) checkOperands(*command, commandArguments);
    DataLocation data;
    if (const std::optional<GivenDirectory> given = givenDataDirectory(common)) {
        std::error_code unknown;
        // Has to be read before chdir, after which it would be the data directory itself. With the
        // error_code a failure gives an empty path instead of an exception.
        const std::string start = std::filesystem::current_path(unknown).string();
        if (!enterDataDirectory(*given)) return {2, {}};
        data = DataLocation(given->path, start);
    }
    // No exit status tells main to claim the data directory and start the screens.
    if (command == nullptr) return {std::nullopt, data};
    return {runCommand(data, command->troubleStatus,
                       [&](CommandData& commandData) { return command->run(commandData, commandArguments); }),
            data};
}

// The shell's completion works from the same tables as the parser.
CompletionTables completionTables() {
    CompletionTables tables{{std::begin(commands), std::end(commands)}, {}};
    for (const CommonOption& option : commonOptions)
        tables.commonOptions.push_back({option.shortName, option.name, option.valueName != nullptr});
    return tables;
}

}  // namespace

CommandLineOutcome runCommandLine(const std::vector<std::string>& arguments) {
    // What the shell's completion asks (completion/kelvoran.bash): no command of the help.
    if (!arguments.empty() && arguments.front() == completionRequest) {
        // Answered ahead of the parser, so words still being typed raise no usage error.
        return {writeOut(completionAnswer(completionTables(), {arguments.begin() + 1, arguments.end()})), {}};
    }
    try {
        return runArguments(arguments);
    } catch (const UsageError& error) {
        // An empty message means getopt_long has already named the wrong option; just the hint is
        // added.
        if (!error.message.empty()) tellUser(error.message);
        std::fputs("Try 'kelvoran --help' for more information.\n", stderr);
        return {2, {}};
    } catch (const ValueRefused& refused) {
        tellUser(refused.message);
        return {2, {}};
    }
}

}  // namespace kelvoran
