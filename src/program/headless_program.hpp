// What a command works on: the data of the current directory, without a
// terminal, and the one way its messages reach the user.
#pragma once

#include <cstdio>
#include <string>

#include "console/headless_backend.hpp"
#include "core/program_context.hpp"
#include "files/host_files.hpp"

namespace kelvoran {

struct HeadlessProgram {
    HeadlessBackend backend;
    Console console{backend};
    ProgramContext program{console, systemHostFiles()};
    HeadlessProgram() { program.route.dialogues = false; }
};

// "kelvoran: message" on standard error; the status given.
inline int commandFailure(const std::string& message, int status) {
    std::fprintf(stderr, "kelvoran: %s\n", message.c_str());
    return status;
}

}  // namespace kelvoran
