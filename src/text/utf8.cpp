/*
 * Turns characters into UTF-8 bytes and back, and counts terminal columns. Encoding appends to the
 * caller's string, and the by-value form wraps it. Decoding takes one character from the front and
 * keeps no state: the caller moves on by the returned length, or on incomplete tries again from
 * the same lead byte with more bytes.
 */
#include "text/utf8.hpp"

namespace kelvoran {

void appendUtf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 shows the split: 0xE9 >> 6 is 3, giving C3, and the low six bits, 0x29, give A9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string utf8Bytes(char32_t character) {
    std::string out;
    appendUtf8(out, character);
    return out;
}

Utf8Step decodeUtf8(std::string_view bytes) {
    if (bytes.empty()) return {Utf8Step::incomplete, 0, 0};
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) return {Utf8Step::complete, 1, lead};
    std::size_t length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if ((lead >> 5) == 0x6) {
        length = 2, value = lead & 0x1F, least = 0x80;
    } else if ((lead >> 4) == 0xE) {
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if ((lead >> 3) == 0x1E) {
        length = 4, value = lead & 0x07, least = 0x10000;
    } else {
        return {Utf8Step::invalid, 1, 0};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i == bytes.size()) return {Utf8Step::incomplete, 0, 0};
        const auto next = static_cast<unsigned char>(bytes[i]);
        // The breaking byte is not counted, since it may start the next character: E2 41 gives
        // length 1, and 41 is decoded next.
        if ((next & 0xC0) != 0x80) return {Utf8Step::invalid, i, 0};
        value = (value << 6) | (next & 0x3F);
    }
    // E0 80 8D has the right shape but yields 0x0D, below the 0x800 that three bytes must reach,
    // so all three are passed over.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {Utf8Step::invalid, length, 0};
    return {Utf8Step::complete, length, value};
}

std::size_t displayWidth(std::string_view text) {
    std::size_t columns = 0;
    for (const char c : text) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return columns;
}

}  // namespace kelvoran
