// The screens of the core: status, welcome and help, the centring rule, and the
// tones for a key that means nothing.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/program_context.hpp"

namespace kelvoran {

// 40 - floor(length / 2).
std::int16_t centreColumn(std::string_view text);
// The text at row and column, or centred on the row (column 1 at the least); no line end.
void writeAt(Screen& screen, int row, int column, std::string_view text);
void writeCentred(Screen& screen, int row, std::string_view text);

void showStatusScreen(Program& program);
void showWelcomeScreen(Program& program);
void showHelpScreen(Program& program);

// 1000, 2000 and 3000 Hz, one tick each.
void invalidKeyTones(Program& program);

}  // namespace kelvoran
