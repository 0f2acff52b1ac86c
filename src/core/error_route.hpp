// The program-wide error route: once armed, file-not-found and a printer fault
// run their recovery and retry the step; anything else stops the program.
#pragma once

#include <functional>
#include <utility>

#include "core/program_context.hpp"
#include "errors/errors.hpp"

namespace kelvoran {

// Thrown when a missing car file's add-car form was left without a car: the
// directory screen is shown again instead of retrying for ever.
struct BackToDirectory {};

// Thrown when the printer dialogue was left with Escape: the report set that is
// printing is given up, since the printer may never come online from here.
struct PrinterGivenUp {};

void armErrorRoute(Program& program);

// True when the route takes this error to a recovery and a retry.
bool isRecoverable(const Program& program, int number);

// Runs the recovery of a routed error number (53 or 25) once; false when there
// was nothing to recover (the add-car form added no car, the printer was given up).
bool recoverFrom(Program& program, int number);

// Shows "<n> in line 0" and stops the program.
[[noreturn]] void routeError(Program& program, int number);

// Ends through the default behaviour: the message, the prompt, status 255.
[[noreturn]] void endWithError(Program& program, int number);

// Runs body with every error handled and every end taken through finishRun;
// returns the exit status.
int runGuarded(Program& program, const std::function<void()>& body);

// A retry point: the step runs again from its beginning after each recovery.
template <class Step>
decltype(auto) retrying(Program& program, Step&& step) {
    for (;;) {
        try {
            return step();
        } catch (const RunError& error) {
            if (!isRecoverable(program, error.number())) throw;
            if (recoverFrom(program, error.number())) continue;
            if (error.number() == err::deviceFault) throw PrinterGivenUp{};
            throw BackToDirectory{};
        }
    }
}

}  // namespace kelvoran
