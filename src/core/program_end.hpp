// The ends of a run: STOP, an error that no route handles, and the one place
// where every end, Escape and the signals included, comes out.
#pragma once

#include <string>

#include "console/console.hpp"
#include "errors/errors.hpp"

namespace kelvoran {

struct ProgramContext;

// What follows a message or "STOP": where the program was.
std::string locationReport();

// The file an error concerns, for a message left in the user's terminal (in
// UTF-8, with the data directory where the program layer names it).
std::string fileInMessage(const ProgramContext& program, const std::string& file);

// Two line ends, "STOP" and the location; ends through the prompt with status 1.
[[noreturn]] void stopProgram(Console& console);

// A line end, the message, the location and the file the error concerns, a
// line end; ends through the prompt with status 255. The message also stays in
// the terminal after the end.
[[noreturn]] void endWithError(ProgramContext& program, const RunError& error);

// The one end of every run: the open channels are dropped, so that nothing
// half-written replaces a file, then the end-of-program prompt when the end asks
// for it. Returns the exit status.
int finishRun(ProgramContext& program, const ProgramEnd& end);

}  // namespace kelvoran
