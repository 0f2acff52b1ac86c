// The program-wide error route: file-not-found runs the add-car form, a printer
// fault the printer dialogue, and both retry the step; anything else stops.
#pragma once

#include <functional>
#include <utility>

#include "console/errors.hpp"
#include "core/program.hpp"

namespace kelvoran {

// Thrown when a missing car file's add-car form was left without a car: the
// directory screen is shown again instead of retrying for ever.
struct BackToDirectory {};

void armErrorRoute(Program& program);

// Runs the recovery dialogue of a routed error number (53 or 25) once; false when
// there was nothing to recover (the add-car form added no car).
bool recoverFrom(Program& program, int number);

// Shows "<n> in line 0" and stops the program.
[[noreturn]] void routeError(Program& program, int number);

// Ends through the default behaviour: the message, closed channels, the prompt, status 255.
[[noreturn]] void endWithError(Program& program, int number);

// Runs body with every error handled; returns the exit status of the program's end.
int runGuarded(Program& program, const std::function<void()>& body);

// A retry point: the step runs again from its beginning after each recovery.
template <class Step>
decltype(auto) retrying(Program& program, Step&& step) {
    for (;;) {
        try {
            return step();
        } catch (const RunError& error) {
            const int n = error.number();
            if (!program.route.armed || program.route.handling ||
                (n != err::fileNotFound && n != err::deviceFault))
                throw;
            if (!recoverFrom(program, n)) throw BackToDirectory{};
        }
    }
}

}  // namespace kelvoran
