// Typed-line entry: the prompt, one edited line of at most 255 characters, the
// "Redo from start" retry. Ctrl+C writes "*Break*" and ends the program through
// the end-of-program prompt.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.hpp"

namespace kelvoran {

std::string lineInputText(Console& console, std::string_view prompt);
std::int32_t lineInputNumber(Console& console, std::string_view prompt);
// With the empty prompt, typed over the shownCells cells from the cursor that
// show the value an empty line stands for (the caller's, in the colours in
// force): they stay while the line is empty and are blanked past what is typed.
std::int32_t lineInputNumberOver(Console& console, int shownCells);

}  // namespace kelvoran
