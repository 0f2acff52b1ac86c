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

}  // namespace kelvoran::testing
