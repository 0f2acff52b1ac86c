/*
 * Writes the last lines of a run and turns its end into an exit status. stopProgram and
 * endWithError do not return: they throw a ProgramEnd, which has to be caught further up and
 * passed to finishRun.
 */
#include "core/program_end.hpp"

#include "core/program_context.hpp"
#include "text/cp437.hpp"

namespace kelvoran {

std::string locationReport() { return " in module KELVORAN"; }

std::string fileInMessage(const ProgramContext& program, const std::string& file) {
    return program.route.fileInMessage ? program.route.fileInMessage(file) : cp437ToUtf8(file);
}

void stopProgram(Console& console) {
    Screen& screen = console.screen();
    screen.consoleLineEnd();
    screen.consoleLineEnd();
    screen.consoleWrite("STOP" + locationReport());
    screen.consoleLineEnd();
    throw ProgramEnd::stopped();
}

void endWithError(ProgramContext& program, const RunError& error) {
    const std::string message = errorMessage(error.number()) + locationReport();
    Screen& screen = program.screen;
    screen.consoleLineEnd();
    screen.consoleWrite(message + (error.file().empty() ? "" : " of " + error.file()));
    screen.consoleLineEnd();
    // The screen shows the file name as the error carries it, after the message; the terminal gets
    // it in front, as fileInMessage gives it.
    const std::string file = error.file().empty() ? "" : fileInMessage(program, error.file()) + ": ";
    program.console.backend().leaveMessage("kelvoran: " + file + message);
    throw ProgramEnd::failed();
}

int finishRun(ProgramContext& program, const ProgramEnd& end) {
    // Comes before any return or wait, so that a signal during the prompt also finds the channels
    // dropped.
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
