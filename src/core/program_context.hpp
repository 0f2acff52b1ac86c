// One running program: its state, console and channels, and the error route.
#pragma once

#include "console/console.hpp"
#include "core/program_state.hpp"
#include "files/channels.hpp"

namespace kelvoran {

struct Program;

// What the error route runs before it retries a step; installed by the program's
// top, which knows the screens. A missing one leaves its error unrecovered.
struct Recovery {
    // A file was not found: the add-car form; true when it added a car.
    bool (*fileNotFound)(Program&) = nullptr;
    // The printer faulted: the printer-not-online dialogue; false when the user
    // gave the printer up.
    bool (*printerFault)(Program&) = nullptr;
};

struct ErrorRouteState {
    bool armed = false;
    bool handling = false;  // a recovery dialogue is running
    Recovery recovery;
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

}  // namespace kelvoran
