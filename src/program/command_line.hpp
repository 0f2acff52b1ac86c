// What the program does when it is given arguments: help, version, the
// schedule as CSV, the reports on standard output. Without arguments it runs
// on the terminal.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kelvoran {

// The exit status when the arguments asked for something; none when there were
// no arguments and the program is to run on the terminal.
std::optional<int> runCommandLine(const std::vector<std::string>& arguments);

}  // namespace kelvoran
