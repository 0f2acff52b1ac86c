/*
 * Ties console, screen and channels together and runs the screens in order under runGuarded, which
 * turns every end into the exit status.
 */
#include "core/program.hpp"

#include "core/error_route.hpp"
#include "core/screens.hpp"
#include "directory/directory_file.hpp"
#include "directory/directory_screen.hpp"

namespace kelvoran {

Program::Program(Console& console, HostFiles& files, PrinterSettings printer)
    : console(console), screen(console.screen()), channels(console.screen(), files, std::move(printer)) {
    // The hook holds this object's address, so the program must outlive any call of it.
    console.setCloseAllHook([this] { channels.closeAll(); });
}

int runProgram(Program& program) {
    return runGuarded(program, [&program] {
        showWelcomeScreen(program);
        loadDirectory(program);
        directoryScreen(program);
        mainMenuLoop(program);
    });
}

}  // namespace kelvoran
