/*
 * Ends a run in two stages: stopProgram and endWithError write their closing lines and throw a
 * ProgramEnd, and finishRun turns the caught end into the exit status. The throw comes last, since
 * nothing after it would run.
 */
#include "core/program_end.hpp"

#include "core/program_context.hpp"

namespace kelvoran {

std::string locationReport() { return " in module KELVORAN"; }

void stopProgram(Console& console) {
    Screen& screen = console.screen();
    screen.consoleLineEnd();
    screen.consoleLineEnd();
    screen.consoleWrite("STOP" + locationReport());
    screen.consoleLineEnd();
    throw ProgramEnd::stopped();
}

void endWithError(Console& console, int number) {
    const std::string message = errorMessage(number) + locationReport();
    Screen& screen = console.screen();
    screen.consoleLineEnd();
    screen.consoleWrite(message);
    screen.consoleLineEnd();
    console.backend().leaveMessage("kelvoran: " + message);
    throw ProgramEnd::failed();
}

int finishRun(ProgramContext& program, const ProgramEnd& end) {
    // Done before the prompt, so the channels are already dropped if a signal cuts the wait short.
    program.channels.discardAll();
    if (!end.prompt) return end.status;
    try {
        program.console.endOfProgramPrompt();
    } catch (const ProgramEnd& signalled) {
        // A signal while the prompt waits ends at once with its own status.
        return signalled.status;
    }
    return end.status;
}

}  // namespace kelvoran
