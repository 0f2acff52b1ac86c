// UTF-8: the one encoder, decoder and display width of the program.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvoran {

// The character's bytes appended to out (a value past U+10FFFF or a
// surrogate is not a character and appends U+FFFD).
void appendUtf8(std::string& out, char32_t character);

std::string utf8Bytes(char32_t character);

// One character decoded from the front of bytes.
struct Utf8Step {
    enum Kind { complete, incomplete, invalid } kind;
    // complete: the character's length; invalid: the bytes to pass over (the lead, or
    // the lead and the continuation bytes before the one that broke it, or an
    // overlong form or a surrogate whole); incomplete: 0.
    std::size_t length;
    char32_t value;
};

// Strict: an overlong form, a surrogate or a value past U+10FFFF is invalid,
// so that no two spellings of one character are both taken.
Utf8Step decodeUtf8(std::string_view bytes);

// Columns on a terminal, counting one per character (every character the
// program writes is one column wide: code page 437 glyphs and ASCII).
std::size_t displayWidth(std::string_view text);

}  // namespace kelvoran
