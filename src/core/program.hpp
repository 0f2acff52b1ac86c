// One running program: its state, console and channels, and the error route.
#pragma once

#include "console/channels.hpp"
#include "console/console.hpp"
#include "core/program_state.hpp"

namespace kelvoran {

struct ErrorRouteState {
    bool armed = false;
    bool handling = false;  // a recovery dialogue is running
};

struct Program {
    Program(Console& console, HostFiles& files, PrinterSettings printer = {});
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Console& console;
    Screen& screen;
    Channels channels;
    ProgramState state;
    ErrorRouteState route;
};

// Runs the whole program: welcome, directory, main menu; returns the exit status.
int runProgram(Program& program);

}  // namespace kelvoran
