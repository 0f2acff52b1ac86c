// What the shell's completion offers for a word of a command line, worked out
// from the program's own tables of commands and options, so that a new command
// or option completes as soon as it is in them. completion/kelvoran.bash asks
//
//     kelvoran __complete INDEX WORD...
//
// with the words after the program's name (an option and its value after "="
// as one word) and the index of the one being completed, from 0. The answer on
// standard output is "words" and then each candidate on a line of its own, or
// "directories", then the text of the word before the path (such as
// "--data-dir="), then the path begun, for the shell to complete as a
// directory. The cars of the data directory (the one the words give, or
// KELVORAN_DATA_DIR's, or the current one) are read as the commands read them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "program/command.hpp"

namespace kelvoran {

inline constexpr const char* completionRequest = "__complete";

// An option of the program and of every command.
struct CompletedOption {
    char shortName;  // 0 for none
    std::string name;
    bool takesValue;
};

struct CompletionTables {
    std::vector<const Command*> commands;
    std::vector<CompletedOption> commonOptions;
};

// The answer to a request: its arguments after "__complete"; empty for a
// request that is not one.
std::string completionAnswer(const CompletionTables& tables, const std::vector<std::string>& request);

}  // namespace kelvoran
