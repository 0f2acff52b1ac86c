// A command line run in the test process, its standard output and error caught.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "program/command_line.hpp"

namespace kelvoran::testing {

struct Outcome {
    int status;  // -1 when the arguments start the screen program
    std::string out, err;
};

inline Outcome runCommand(const std::vector<std::string>& arguments) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const std::optional<int> status = runCommandLine(arguments);
    std::fflush(stdout);
    Outcome outcome{status.value_or(-1), ::testing::internal::GetCapturedStdout(),
                    ::testing::internal::GetCapturedStderr()};
    return outcome;
}

}  // namespace kelvoran::testing
