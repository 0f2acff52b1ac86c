// Starting a program on the real terminal, shared by the program and the
// console driver.
#pragma once

#include <functional>

#include "console/console.hpp"

namespace kelvoran {

// Sets the character type from the user's locale (the only category used),
// takes the terminal, runs `body` on it and gives the terminal back before
// returning body's status (or a ProgramEnd's). Without a usable terminal it
// says why on standard error and returns 1.
int runOnTerminal(const std::function<int(Console&)>& body);

}  // namespace kelvoran
