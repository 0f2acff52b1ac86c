// What the terminal is sent for each code page 437 code: its glyph (the
// control-code glyphs included), as UTF-8 or in the locale's own encoding; a
// glyph the terminal would draw wide or not at all is sent as '?', which
// would otherwise shift the row.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kelvoran {

class GlyphTable {
public:
    // For the character type of the current locale.
    GlyphTable();

    const std::string& bytes(std::uint8_t code) const { return bytes_[code]; }
    // The first code that shows the same glyph: codes that look alike are the
    // same cell to the terminal.
    std::uint8_t sameAs(std::uint8_t code) const { return sameAs_[code]; }

private:
    std::array<std::uint8_t, 256> sameAs_{};
    std::array<std::string, 256> bytes_{};
};

}  // namespace kelvoran
