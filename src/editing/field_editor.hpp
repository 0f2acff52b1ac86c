// The fixed-width field editor: one line of text changed in place on the
// screen, with overwrite and insert typing, word moves and a few control keys.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/keys.hpp"
#include "core/program_context.hpp"

namespace kelvoran {

// One key as a number: a plain key's character code, an extended key's scan
// code times 256.
namespace keyCode {
inline constexpr std::uint16_t backspace = 0x08, enter = 0x0D, ctrlQ = 0x11, ctrlY = 0x19, escape = 0x1B;
inline constexpr std::uint16_t ofScan(int scanCode) { return static_cast<std::uint16_t>(scanCode << 8); }
inline constexpr std::uint16_t up = ofScan(scan::up), down = ofScan(scan::down), left = ofScan(scan::left),
                               right = ofScan(scan::right), home = ofScan(scan::home), end = ofScan(scan::end),
                               insert = ofScan(scan::insert), del = ofScan(scan::del),
                               ctrlLeft = ofScan(scan::ctrlLeft), ctrlRight = ofScan(scan::ctrlRight);
}  // namespace keyCode

std::uint16_t keyCodeOf(std::string_view keyText);
// Renders, waits for a key and returns its code.
std::uint16_t waitKeyCode(Console& console);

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
