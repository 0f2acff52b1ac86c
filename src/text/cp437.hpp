// Code page 437: the glyph of each character code, and typed Unicode back to codes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvoran {

// The Unicode character a code stands for; 0 maps to U+0000 and 255 to the
// no-break space, both of which are drawn as blanks.
char32_t cp437ToUnicode(std::uint8_t code);

// What to draw for a code: its character, with 0 and 255 as a plain blank.
char32_t cp437Glyph(std::uint8_t code);

// The text in UTF-8, each code as the character it stands for.
std::string cp437ToUtf8(std::string_view text);

// UTF-8 back to codes, '?' for a character code page 437 has no glyph for
// and for each byte that is not UTF-8.
std::string utf8ToCp437(std::string_view text);

// The code of a typed character, none when code page 437 has no such glyph.
// Control characters (below U+0020) are not typed glyphs and give none.
std::optional<std::uint8_t> unicodeToCp437(char32_t character);

}  // namespace kelvoran
