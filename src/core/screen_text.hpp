// Writing texts into the screen's cells: centred, at a place, or as glyphs
// within the columns a cell owns, so that odd data (a long name, a control
// code read from a file, a number in its overflow form) can neither wrap nor
// spill into its neighbour.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "console/screen.hpp"

namespace kelvoran {

// 40 - floor(length / 2).
std::int16_t centreColumn(std::string_view text);
// The text at row and column, or centred on the row (column 1 at the least); no line end.
void writeAt(Screen& screen, int row, int column, std::string_view text);
void writeCentred(Screen& screen, int row, std::string_view text);

// Every byte as its glyph from the cursor on, in the current colours, cut at
// column 80; the cursor ends after the last cell written.
void writeGlyphs(Screen& screen, std::string_view text);

// The first room characters of the text, or the text padded with blanks to room.
std::string cutTo(std::string_view text, int room);
std::string fittedTo(std::string_view text, int room);

// The text cut to room at (row, column).
void writeCell(Screen& screen, int row, int column, std::string_view text, int room);

// A key line: the text's glyphs in the key-line colours from (row, column),
// cut at column 80. The cursor ends after it and the colours stay the key
// line's, as the next screen may paint in the colours it finds.
void drawKeyLine(Screen& screen, int row, int column, std::string_view text);

struct Heading {
    int column;
    const char* text;
};

// A table's column headings on rows 4 and 5: each row one band in the heading
// colours from firstColumn to lastColumn (before column 80), the gaps blank in
// the same colours, and the page colours again after each band.
void drawHeadingBands(Screen& screen, int firstColumn, int lastColumn, std::span<const Heading> upper,
                      std::span<const Heading> lower);

}  // namespace kelvoran
