// A command line run in the test process, its standard output and error caught.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "program/command_line.hpp"

namespace kelvoran::testing {

struct Outcome {
    int status;  // -1 when the arguments start the screen program
    std::string out, err;
    std::string dataDirectory;  // as the command line gave it to the program
};

inline Outcome runCommand(const std::vector<std::string>& arguments) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const CommandLineOutcome ran = runCommandLine(arguments);
    std::fflush(stdout);
    Outcome outcome{ran.exitStatus.value_or(-1), ::testing::internal::GetCapturedStdout(),
                    ::testing::internal::GetCapturedStderr(), ran.data.name()};
    return outcome;
}

// A command line, the status it must give and what standard error must hold:
// exactly err, or with err "Usage" a message ending in the hint at --help.
struct StatusCase {
    std::vector<std::string> arguments;
    int status;
    const char* err;
};

inline void expectStatuses(const std::vector<StatusCase>& cases) {
    for (const StatusCase& c : cases) {
        const Outcome outcome = runCommand(c.arguments);
        EXPECT_EQ(outcome.status, c.status) << c.arguments.back();
        if (std::string(c.err) == "Usage")
            EXPECT_TRUE(outcome.err.ends_with("Try 'kelvoran --help' for more information.\n")) << outcome.err;
        else
            EXPECT_EQ(outcome.err, c.err) << c.arguments.back();
    }
}

}  // namespace kelvoran::testing
