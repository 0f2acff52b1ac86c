// What the program does with its arguments: the options of the program and of
// each command, their help, the data directory, and the commands that read the
// data without a terminal. Without a command the program runs on the terminal.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "program/data_location.hpp"

namespace kelvoran {

struct CommandLineOutcome {
    // The exit status when the arguments asked for something (a command, help,
    // the version, or they were wrong); none when the program is to run on the
    // terminal.
    std::optional<int> exitStatus;
    // The data directory, which the process has entered when one was given.
    DataLocation data;
};

CommandLineOutcome runCommandLine(const std::vector<std::string>& arguments);

}  // namespace kelvoran
