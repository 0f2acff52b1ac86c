// Texts put into the cells of a row as glyphs, each within the columns it owns,
// so that odd data (a long name, a control code read from a file, a number in
// its overflow form) can neither wrap nor spill into its neighbour.
#pragma once

#include <string>
#include <string_view>

#include "console/screen.hpp"

namespace kelvoran {

// Every byte as its glyph from the cursor on, in the current colours, cut at
// column 80; the cursor ends after the last cell written.
void writeGlyphs(Screen& screen, std::string_view text);

// The first room characters of the text, or the text padded with blanks to room.
std::string cutTo(std::string_view text, int room);
std::string fittedTo(std::string_view text, int room);

// The text cut to room at (row, column).
void writeCell(Screen& screen, int row, int column, std::string_view text, int room);

}  // namespace kelvoran
