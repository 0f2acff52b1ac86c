/*
 * Decides what becomes of a RunError: a dialogue and another try, a stop that shows the error
 * number, or the default end. Retry points ask isRecoverable before they call recoverFrom, and
 * what they do not take travels up to runGuarded. The armed and handling flags steer both levels.
 * Ends are thrown as ProgramEnd, which runGuarded turns into an exit status.
 */
#include "core/error_route.hpp"

#include "core/program_end.hpp"
#include "text/numbers.hpp"

namespace kelvoran {

void armErrorRoute(ProgramContext& program) { program.route.armed = true; }

bool isRecoverable(const ProgramContext& program, const Recovery& recovery, int number) {
    const ErrorRouteState& route = program.route;
    // The handling test bars a retry point reached inside a dialogue from opening another
    // dialogue.
    return route.armed && route.dialogues && !route.handling && number == recovery.number;
}

bool recoverFrom(ProgramContext& program, const Recovery& recovery) {
    // An error that escapes the recovery finds the flag still set and takes the
    // default end.
    program.route.handling = true;
    const bool recovered = recovery.dialogue(program);
    program.route.handling = false;
    return recovered;
}

void stopOnError(ProgramContext& program, const RunError& error) {
    const int number = error.number();
    Screen& screen = program.screen;
    screen.writeText(printItem(number));
    screen.writeText("in line");
    screen.writeText(printItem(0));
    if (!error.file().empty()) screen.writeText("of " + error.file());
    screen.endLine();
    const std::string file = error.file().empty() ? "" : fileInMessage(program, error.file()) + ": ";
    program.console.backend().leaveMessage("kelvoran: " + file + "stopped by error " + std::to_string(number) + " (" +
                                           errorMessage(number) + ")");
    stopProgram(program.console);
}

namespace {

// An error that escaped every retry point: routed once armed, otherwise (or when
// it arose inside a recovery) the default end.
[[noreturn]] void handleError(ProgramContext& program, const RunError& error) {
    if (program.route.armed && !program.route.handling) {
        try {
            stopOnError(program, error);
        } catch (const RunError& again) {
            // A RunError raised while stopping is reported in place of the first one.
            endWithError(program, again);
        }
    }
    endWithError(program, error);
}

}  // namespace

int runGuarded(ProgramContext& program, const std::function<void()>& body) {
    try {
        // Two nested blocks, because a throw from a handler is not caught by the other handlers of
        // its own try: the ProgramEnd out of handleError needs the outer catch.
        try {
            body();
        } catch (const RunError& error) {
            handleError(program, error);
        }
    } catch (const ProgramEnd& end) {
        return finishRun(program, end);
    }
    return finishRun(program, ProgramEnd::quit());
}

}  // namespace kelvoran
