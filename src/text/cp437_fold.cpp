#include "text/cp437_fold.hpp"

#include <optional>

#include "text/cp437.hpp"
#include "text/utf8.hpp"

namespace kelvoran {

namespace {

// The nearest plain letter of each character from U+00C0 to U+017F ("?" for
// none); the ones code page 437 has are taken as they are before this.
constexpr std::string_view latinLetters =
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUY?s"    // U+00C0
    "aaaaaaaceeeeiiiidnooooo/ouuuuy?y"    // U+00E0
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGg"    // U+0100
    "GgGgHhHhIiIiIiIiIi??JjKkkLlLlLlL"    // U+0120
    "lLlNnNnNnnNnOoOoOo??RrRrRrSsSsSs"    // U+0140
    "SsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";   // U+0160

// Characters whose nearest form is more than one letter or a plain sign.
std::optional<std::string_view> nearestForm(char32_t c) {
    switch (c) {
        case 0x00DE: return "Th";
        case 0x00FE: return "th";
        case 0x0132: return "IJ";
        case 0x0133: return "ij";
        case 0x0152: return "OE";
        case 0x0153: return "oe";
        case 0x2018: case 0x2019: case 0x201A: case 0x201B: case 0x2032: case 0x00B4: case 0x02BC: return "'";
        case 0x201C: case 0x201D: case 0x201E: case 0x201F: case 0x2033: return "\"";
        case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015: case 0x2212: return "-";
        case 0x2026: return "...";
        case 0x2039: return "<";
        case 0x203A: return ">";
        case 0x2022: return "*";
        case 0x202F: case 0x2009: case 0x2007: return " ";
        default: break;
    }
    if (c >= 0x00C0 && c <= 0x017F) {
        const std::string_view letter = latinLetters.substr(c - 0x00C0, 1);
        if (letter != "?") return letter;
    }
    return std::nullopt;
}

}  // namespace

FoldedText foldToCp437(std::string_view utf8) {
    FoldedText folded;
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Step step = decodeUtf8(utf8.substr(i));
        if (step.kind != Utf8Step::complete) {
            folded.cp437 += '?';
            ++folded.replaced;
            i += step.kind == Utf8Step::invalid ? step.length : utf8.size() - i;
            continue;
        }
        i += step.length;
        const char32_t c = step.value;
        if (c < 0x20 || c == 0x7F) {
            folded.cp437 += ' ';
            ++folded.replaced;
            continue;
        }
        // Codes below 32 are glyphs on the screen but line ends and the like in a file.
        const std::optional<std::uint8_t> code = unicodeToCp437(c);
        if (code && *code >= 0x20 && *code != 0x7F) {
            folded.cp437 += static_cast<char>(*code);
            continue;
        }
        ++folded.replaced;
        folded.cp437 += nearestForm(c).value_or("?");
    }
    return folded;
}

}  // namespace kelvoran
