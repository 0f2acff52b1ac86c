// The program-wide error route: once armed, a retry point answers the one error
// its recovery names and runs the step again; anything else stops the program.
// The recoveries live with the screens of their retry points.
#pragma once

#include <functional>
#include <utility>

#include "core/program_context.hpp"
#include "errors/errors.hpp"

namespace kelvoran {

// What a retry point does about its error: the error number it answers, the
// dialogue that answers it (false when nothing was recovered), and what is
// thrown then, so that the screen that owns the retry point can go back.
struct Recovery {
    int number;
    bool (*dialogue)(ProgramContext&);
    void (*giveUp)();
};

void armErrorRoute(ProgramContext& program);

// True when the route takes this error to the recovery and a retry.
bool isRecoverable(const ProgramContext& program, const Recovery& recovery, int number);

// Runs the recovery's dialogue once, marked as handling an error; false when
// there was nothing to recover.
bool recoverFrom(ProgramContext& program, const Recovery& recovery);

// An error that no retry point took, once the route is armed: shows
// "<n> in line 0", then "of <file>" where the error concerns a file, and
// stops the program.
[[noreturn]] void stopOnError(ProgramContext& program, const RunError& error);

// Runs body with every error handled and every end taken through finishRun;
// returns the exit status.
int runGuarded(ProgramContext& program, const std::function<void()>& body);

// A retry point: the step runs again from its beginning after each recovery.
template <class Step>
decltype(auto) retrying(ProgramContext& program, const Recovery& recovery, Step&& step) {
    for (;;) {
        try {
            return step();
        } catch (const RunError& error) {
            if (!isRecoverable(program, recovery, error.number())) throw;
            if (recoverFrom(program, recovery)) continue;
            recovery.giveUp();
            throw;
        }
    }
}

}  // namespace kelvoran
