/*
 * Escapes text for calendar values and folds finished content lines, so a value is escaped first
 * and the line built from it is folded afterwards.
 */
#include "text/icalendar_text.hpp"

#include "text/utf8.hpp"

namespace kelvoran {

namespace {

constexpr std::size_t mostOctets = 75;

bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string icalendarText(std::string_view utf8) {
    std::string out;
    while (!utf8.empty()) {
        const Utf8Step step = decodeUtf8(utf8);
        if (step.kind != Utf8Step::complete) {
            appendUtf8(out, U'\uFFFD');
            // An invalid sequence is skipped by its length; otherwise the rest of the text is
            // dropped, under a single U+FFFD.
            utf8.remove_prefix(step.kind == Utf8Step::invalid && step.length > 0 ? step.length : utf8.size());
            continue;
        }
        const char c = utf8.front();
        if (c == '\\' || c == ';' || c == ',') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            // CR is dropped below, so CR LF gives one \n.
            out += "\\n";
        } else if (c != '\r') {
            out.append(utf8.substr(0, step.length));
        }
        utf8.remove_prefix(step.length);
    }
    return out;
}

std::string icalendarLine(std::string_view line) {
    std::string out;
    // The first line holds 75 octets; each after it a space and 74.
    std::size_t room = mostOctets;
    while (line.size() > room) {
        // line[cut] would open the next line, so a continuation byte there moves the cut back to
        // its character's start.
        std::size_t cut = room;
        while (cut > 0 && continuationByte(line[cut])) --cut;
        out.append(line.substr(0, cut));
        out += "\r\n ";
        line.remove_prefix(cut);
        // The leading space takes one octet: 150 ASCII octets split into 75, 74 and 1.
        room = mostOctets - 1;
    }
    out.append(line);
    return out + "\r\n";
}

}  // namespace kelvoran
