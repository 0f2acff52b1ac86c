// A command of the command line: its options, its help and what runs it. A
// command's line in the table of commands in command_line.cpp is all it takes
// to be parsed, helped and run.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/date.hpp"

namespace kelvoran {

class CommandData;

// What an option takes after its name.
enum class OptionValue { none, number, text };

// A long option of a command: --name, --name=VALUE or --name VALUE.
struct CommandOption {
    const char* name;       // without the dashes
    OptionValue value;
    const char* valueName;  // in the help ("N"); nullptr for OptionValue::none
    const char* help;       // its one line in the help
};

// A whole number as an option's value: digits after an optional minus, and
// nothing else; none for anything else or a number out of range.
std::optional<int> wholeNumber(const std::string& text);

class CommandArguments;

// The date given with --NAME: the program's own mm-dd-yyyy (and the variants
// F5 takes) or yyyy-mm-dd; none without the option. UsageError for a text
// that is not a date.
std::optional<Date> dateArgument(const CommandArguments& arguments, const char* name);

// The options and operands a command was given, checked against its table.
class CommandArguments {
public:
    bool flag(std::string_view name) const { return values_.count(std::string(name)) != 0; }
    // Given more than once, the last one counts.
    std::optional<int> number(std::string_view name) const;
    std::optional<std::string> text(std::string_view name) const;
    const std::vector<std::string>& operands() const { return operands_; }

    void set(const std::string& name, const std::string& value) { values_[name] = value; }
    void addOperand(std::string operand) { operands_.push_back(std::move(operand)); }

private:
    std::map<std::string, std::string> values_;
    std::vector<std::string> operands_;
};

struct Command {
    const char* name;
    const char* operandNames;          // after the name in the help ("KIND"), "" for none
    std::size_t operandCount;          // exactly this many operands
    const char* summary;               // its line in the program's help
    std::vector<const char*> details;  // lines under it
    std::vector<CommandOption> options;
    // Runs it on the data (see runCommand); its exit status.
    int (*run)(CommandData&, const CommandArguments&);
    // Its own exit statuses for its help, where they are not the usual ones.
    const char* exitStatus = nullptr;
    // The status of a trouble with the data or the output: 1, unless the
    // command's 1 says something else.
    int troubleStatus = 1;
    // The words its operand may be, for the shell's completion; none for any.
    std::vector<const char*> operandWords = {};
    // Takes any number of operands after operandCount (a command to run).
    bool moreOperands = false;
};

// Wrong arguments: the message, then the hint at --help, on standard error;
// status 2. A command's run may raise it for a wrong operand.
struct UsageError {
    std::string message;
};

// An option's value of the right form that the command does not take (an
// item 18): the message alone on standard error, status 2.
struct ValueRefused {
    std::string message;
};

}  // namespace kelvoran
