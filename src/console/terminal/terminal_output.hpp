// The one way bytes reach the terminal: the painter's sink.
#pragma once

#include <string_view>

namespace kelvoran {

// Sends all of `bytes` after whatever stdio still holds, retrying interrupted
// and short writes; a terminal that has gone takes nothing more, quietly.
void writeToTerminal(std::string_view bytes);

}  // namespace kelvoran
