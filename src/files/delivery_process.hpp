// A command that a reminder is handed to (a mailer, an HTTP client): started
// without a shell, the text on its standard input, waited for within a time
// limit and ended when it does not finish.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvoran {

struct DeliveryLimits {
    double seconds = 60;  // for the command to end, from its start
    double grace = 5;     // after SIGTERM, before SIGKILL
};

// Runs argv (argv[0] looked up in PATH as given, no shell) in a process group
// of its own, with text on its standard input and the program's own standard
// output and error; a command that stops reading early only ends the input.
// Past limits.seconds its group is sent SIGTERM, then SIGKILL after the grace.
// Returns "" when it exited with status 0, else why it failed, to follow its
// name: "exited with status 3", "was ended by signal 9", "did not end within
// 60 seconds and was stopped", "cannot be started: No such file or directory".
std::string deliverTo(const std::vector<std::string>& argv, std::string_view text, const DeliveryLimits& limits);

}  // namespace kelvoran
