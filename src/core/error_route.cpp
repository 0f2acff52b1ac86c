#include "core/error_route.hpp"

#include "core/program_end.hpp"
#include "text/numbers.hpp"

namespace kelvoran {

void armErrorRoute(Program& program) { program.route.armed = true; }

bool isRecoverable(const Program& program, int number) {
    const ErrorRouteState& route = program.route;
    if (!route.armed || route.handling) return false;
    if (number == err::fileNotFound) return route.recovery.fileNotFound != nullptr;
    if (number == err::deviceFault) return route.recovery.printerFault != nullptr;
    return false;
}

bool recoverFrom(Program& program, int number) {
    // An error that escapes the recovery finds the flag still set and takes the
    // default end.
    program.route.handling = true;
    const bool recovered = number == err::fileNotFound ? program.route.recovery.fileNotFound(program)
                                                       : program.route.recovery.printerFault(program);
    program.route.handling = false;
    return recovered;
}

void routeError(Program& program, int number) {
    Screen& screen = program.screen;
    screen.writeText(printItem(number));
    screen.writeText("in line");
    screen.writeText(printItem(0));
    screen.endLine();
    program.console.backend().leaveMessage("kelvoran: stopped by error " + std::to_string(number) + " (" +
                                           errorMessage(number) + ")");
    stopProgram(program.console);
}

void endWithError(Program& program, int number) { endWithErrorMessage(program.console, number); }

namespace {

// An error that escaped every retry point: routed once armed, otherwise (or when
// it arose inside a recovery) the default end.
[[noreturn]] void handleError(Program& program, int number) {
    if (program.route.armed && !program.route.handling) {
        try {
            routeError(program, number);
        } catch (const RunError& again) {
            endWithError(program, again.number());
        }
    }
    endWithError(program, number);
}

}  // namespace

int runGuarded(Program& program, const std::function<void()>& body) {
    try {
        try {
            body();
        } catch (const RunError& error) {
            handleError(program, error.number());
        } catch (const PrinterGivenUp&) {
            // Only the print menu gives the printer up; anywhere else the fault stays unrecovered.
            handleError(program, err::deviceFault);
        }
    } catch (const ProgramEnd& end) {
        return finishRun(program, end);
    }
    return finishRun(program, ProgramEnd{0});
}

}  // namespace kelvoran
