// The key sequences that the terminal's terminfo entry names.
#pragma once

#include "console/terminal/key_decoder.hpp"

namespace kelvoran {

// Needs ncurses started on the terminal (setupterm or newterm).
void addTerminfoKeys(KeyDecoder& decoder);

}  // namespace kelvoran
