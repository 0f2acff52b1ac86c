// Why nothing can be added or deleted.
#pragma once

#include <string_view>

#include "core/program_context.hpp"

namespace kelvoran {

// The window cleared, the bell, the message, and a key to go on.
void showRefusal(ProgramContext& program, std::string_view message);

}  // namespace kelvoran
