/*
 * Draws text by two routes: writeAt and writeCentred pass it to the screen's writeText, while
 * writeCell and drawKeyLine go through writeGlyphs, which stores bytes cell by cell and stops at
 * the right edge. Only drawKeyLine and drawHeadingBands choose colours; the others draw in
 * whatever is current.
 */
#include "core/screen_text.hpp"

#include <algorithm>

#include "core/colour_roles.hpp"

namespace kelvoran {

std::int16_t centreColumn(std::string_view text) {
    // A 10-character text starts in column 40 - 5 = 35; 80 characters give column 0, which
    // writeCentred raises to 1.
    return static_cast<std::int16_t>(40 - static_cast<long>(text.size() / 2));
}

void writeAt(Screen& screen, int row, int column, std::string_view text) {
    screen.moveCursor(row, column);
    screen.writeText(text);
}

void writeCentred(Screen& screen, int row, std::string_view text) {
    writeAt(screen, row, std::max<int>(1, centreColumn(text)), text);
}

void writeGlyphs(Screen& screen, std::string_view text) {
    const int row = screen.rawRow();
    int column = screen.rawColumn();
    for (const char c : text) {
        // After a glyph in column 80 the column is 81, so the rest is dropped instead of wrapping.
        if (column > Screen::columns) break;
        screen.putCell(row, column++, static_cast<std::uint8_t>(c));
    }
    screen.placeCursor(row, column);
}

std::string cutTo(std::string_view text, int room) {
    // A shorter text comes back whole. room must not be negative, as the cast would make it huge.
    return std::string(text.substr(0, static_cast<std::size_t>(room)));
}

std::string fittedTo(std::string_view text, int room) {
    std::string fitted = cutTo(text, room);
    fitted.resize(static_cast<std::size_t>(room), ' ');
    return fitted;
}

void writeCell(Screen& screen, int row, int column, std::string_view text, int room) {
    screen.moveCursor(row, column);
    writeGlyphs(screen, cutTo(text, room));
}

void drawKeyLine(Screen& screen, int row, int column, std::string_view text) {
    useColours(screen, colours::keyLine);
    screen.moveCursor(row, column);
    writeGlyphs(screen, text);
}

void drawHeadingBands(Screen& screen, int firstColumn, int lastColumn, std::span<const Heading> upper,
                      std::span<const Heading> lower) {
    const std::span<const Heading> bands[] = {upper, lower};
    for (int r = 0; r < 2; ++r) {
        useColours(screen, colours::headingBand);
        screen.moveCursor(4 + r, firstColumn);
        for (const Heading& heading : bands[r]) {
            screen.padToColumn(heading.column);
            screen.writeText(heading.text);
        }
        // One past lastColumn, so that the band fills that column too: 72 pads up to 73.
        screen.padToColumn(lastColumn + 1);
        useColours(screen, colours::page);
    }
}

}  // namespace kelvoran
