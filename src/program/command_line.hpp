// What the program does with its arguments: the options of the program and of
// each command, their help, the data directory, and the commands that read the
// data without a terminal. Without a command the program runs on the terminal.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/program_context.hpp"

namespace kelvoran {

// The exit status when the arguments asked for something (a command, help, the
// version, or they were wrong); none when the program is to run on the
// terminal. Enters the data directory first when one was given.
std::optional<int> runCommandLine(const std::vector<std::string>& arguments);

// --- For the commands -------------------------------------------------------

// What an option takes after its name.
enum class OptionValue { none, number };

// A long option of a command: --name, --name=VALUE or --name VALUE.
struct CommandOption {
    const char* name;       // without the dashes
    OptionValue value;
    const char* valueName;  // in the help ("N"); nullptr for OptionValue::none
    const char* help;       // its one line in the help
};

// The options and operands a command was given, checked against its table.
class CommandArguments {
public:
    bool flag(std::string_view name) const { return values_.count(std::string(name)) != 0; }
    // Given more than once, the last one counts.
    std::optional<int> number(std::string_view name) const;
    const std::vector<std::string>& operands() const { return operands_; }

    void set(const std::string& name, const std::string& value) { values_[name] = value; }
    void addOperand(std::string operand) { operands_.push_back(std::move(operand)); }

private:
    std::map<std::string, std::string> values_;
    std::vector<std::string> operands_;
};

// One command: its line in the table of commands in command_line.cpp is all it
// takes to be parsed, helped and run.
struct Command {
    const char* name;
    const char* operandNames;          // after the name in the help ("KIND"), "" for none
    std::size_t operandCount;          // exactly this many operands
    const char* summary;               // its line in the program's help
    std::vector<const char*> details;  // lines under it
    std::vector<CommandOption> options;
    int (*run)(const CommandArguments&);
    // Its own exit statuses for its help, where they are not the usual ones.
    const char* exitStatus = nullptr;
};

// Wrong arguments: the message, then the hint at --help, on standard error;
// status 2. A command's run may raise it for a wrong operand.
struct UsageError {
    std::string message;
};

// A command that cannot do what it was asked with this data (status 1).
struct CommandFailure {
    std::string message;
};

// Loads the data directory's directory file without a terminal and runs work
// on it. A missing or damaged file is named with what was wrong, status 1, and
// so is a CommandFailure. Work that writes its output sets `file` to "standard
// output" first; a reader of it that has gone ends the command quietly.
int withData(const std::function<void(ProgramContext&, std::string& file)>& work);

// Entry `car` of the loaded directory when one was asked for, 0 otherwise;
// raises a CommandFailure for a car the directory does not list.
int chosenCar(ProgramContext& program, std::optional<int> car);

// The data directory for a message: as given with --data-dir, or the current
// directory's path when none was given.
std::string dataDirectoryName();

// A data file's name (code page 437) for a message, in UTF-8: in the data
// directory when one was given ("cars/FORDTAUR.90"), as it is otherwise.
std::string dataFileName(std::string_view name);

}  // namespace kelvoran
