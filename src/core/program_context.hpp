// One running program: its state, console and channels, and the error route.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "core/program_state.hpp"
#include "files/channels.hpp"

namespace kelvoran {

struct ErrorRouteState {
    bool armed = false;
    bool handling = false;  // a recovery dialogue is running
    // A command without a screen recovers nothing: its errors name the file.
    bool dialogues = true;
    // How the message left after a stop names the file it concerns (code page
    // 437, as the directory spells it); none: the name in UTF-8.
    std::function<std::string(std::string_view file)> fileInMessage;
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
