/*
 * Brackets a program's run between taking the terminal and giving it back, turning a failed start
 * or a ProgramEnd into an exit status.
 */
#include "console/terminal/terminal_start.hpp"

#include <clocale>
#include <cstdio>
#include <exception>
#include <memory>

#include "console/terminal/terminal_backend.hpp"
#include "errors/errors.hpp"

namespace kelvoran {

int runOnTerminal(const std::function<int(Console&)>& body) {
    std::setlocale(LC_CTYPE, "");
    std::unique_ptr<TerminalBackend> terminal;
    try {
        terminal = std::make_unique<TerminalBackend>();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    // The inner block ends the console's life before the reset below destroys the backend it was
    // built on.
    int status = 0;
    {
        Console console(*terminal);
        try {
            status = body(console);
        } catch (const ProgramEnd& end) {
            status = end.status;
        }
    }
    terminal.reset();  // gives the terminal back and leaves the messages in it
    return status;
}

}  // namespace kelvoran
