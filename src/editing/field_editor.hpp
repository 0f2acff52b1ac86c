// The fixed-width field editor: one line of text changed in place on the
// screen, with overwrite and insert typing, word moves and a few control keys.
#pragma once

#include <cstdint>
#include <string>

#include "console/console.hpp"
#include "core/program_context.hpp"

namespace kelvoran {

// 999 Hz for one tick: the answer to a key or a value the editing cannot take.
void refusalTone(Console& console);

// Edits text, exactly width characters, in the current colours from the
// cursor's cell on, until Enter, Escape, Up or Down; returns the edited text,
// also left in text (the starting text after Escape). exitDirection: 1 for Up,
// -1 for Down, 0 for Enter and Escape. The field is not drawn again on return
// and the cursor is left hidden. The field and the cell after it must lie on
// the row: error 5 otherwise.
std::string editField(ProgramContext& program, std::string& text, std::int16_t width, std::int16_t& exitDirection);

}  // namespace kelvoran
