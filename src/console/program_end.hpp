// The two ends the program reports on the console: STOP, and an error that no
// route handles.
#pragma once

#include <string>

#include "console/console.hpp"

namespace kelvoran {

// What follows a message or "STOP": where the program was.
std::string locationReport();

// Two line ends, "STOP" and the location, the channels closed, the prompt, status 0.
[[noreturn]] void stopProgram(Console& console);

// A line end, the message and the location, a line end, the channels closed, the
// prompt, status 255. The message also stays in the terminal after the end.
[[noreturn]] void endWithErrorMessage(Console& console, int number);

}  // namespace kelvoran
