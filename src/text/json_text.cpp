/*
 * Builds a quoted JSON string one decoded character at a time, escaping what JSON requires and
 * copying the rest as it stands.
 */
#include "text/json_text.hpp"

#include <cstdio>

#include "text/utf8.hpp"

namespace kelvoran {

std::string jsonString(std::string_view utf8) {
    std::string out = "\"";
    while (!utf8.empty()) {
        const Utf8Step step = decodeUtf8(utf8);
        if (step.kind != Utf8Step::complete) {
            appendUtf8(out, U'\uFFFD');
            // Each pass must shorten the text or the loop would not end, so without a usable
            // length the whole rest goes, as one U+FFFD.
            utf8.remove_prefix(step.kind == Utf8Step::invalid && step.length > 0 ? step.length : utf8.size());
            continue;
        }
        const char32_t c = step.value;
        if (c == U'"' || c == U'\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == U'\n') {
            out += "\\n";
        } else if (c == U'\r') {
            out += "\\r";
        } else if (c == U'\t') {
            out += "\\t";
        } else if (c == U'\b') {
            out += "\\b";
        } else if (c == U'\f') {
            out += "\\f";
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
            out += escaped;
        } else {
            // The source bytes are copied, not encoded again from the value.
            out.append(utf8.substr(0, step.length));
        }
        utf8.remove_prefix(step.length);
    }
    return out + "\"";
}

}  // namespace kelvoran
