// One running program: its state, console and channels, and the error route.
#pragma once

#include "console/console.hpp"
#include "core/program_state.hpp"
#include "files/channels.hpp"

namespace kelvoran {

struct ErrorRouteState {
    bool armed = false;
    bool handling = false;  // a recovery dialogue is running
    // A command without a screen recovers nothing: its errors name the file.
    bool dialogues = true;
};

struct ProgramContext {
    ProgramContext(Console& console, HostFiles& files, PrinterSettings printer = {});
    ProgramContext(const ProgramContext&) = delete;
    ProgramContext& operator=(const ProgramContext&) = delete;

    Console& console;
    Screen& screen;
    // The host under the channels; the history, which is no channel's, is appended through it.
    HostFiles& files;
    Channels channels;
    ProgramState state;
    ErrorRouteState route;
};

}  // namespace kelvoran
