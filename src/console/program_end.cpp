/*
 * Writes the program's last lines through the console's screen and then ends it, with status 0 for
 * a stop or 255 for an error.
 */
#include "console/program_end.hpp"

#include "console/errors.hpp"

namespace kelvoran {

std::string locationReport() { return " in module KELVORAN"; }

void stopProgram(Console& console) {
    Screen& screen = console.screen();
    screen.consoleLineEnd();
    screen.consoleLineEnd();
    screen.consoleWrite("STOP" + locationReport());
    screen.consoleLineEnd();
    console.endProgram(0);
}

void endWithErrorMessage(Console& console, int number) {
    const std::string message = errorMessage(number) + locationReport();
    Screen& screen = console.screen();
    screen.consoleLineEnd();
    screen.consoleWrite(message);
    screen.consoleLineEnd();
    // Left before endProgram, because that call does not come back.
    console.backend().leaveMessage("kelvoran: " + message);
    console.endProgram(255);
}

}  // namespace kelvoran
