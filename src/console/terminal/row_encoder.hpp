// Turns the changed cells of a row into the fewest bytes of the terminal's own
// control strings: the cheapest way to each cell (a move, or the unchanged
// cells on the way written again), one change of look that sends only what
// differs, and blanks erased (to the end of the row, or a run of them) where
// that is shorter. Keeps what it has made of the terminal's cursor and look.
#pragma once

#include <optional>
#include <string>

#include "console/terminal/glyph_table.hpp"
#include "console/terminal/looks.hpp"
#include "console/terminal/terminal_codes.hpp"

namespace kelvoran {

// A cell as the terminal shows it.
struct Shown {
    std::uint8_t code = ' ';  // the first code of its glyph (GlyphTable::sameAs)
    Look look;
    bool operator==(const Shown&) const = default;
};

// Where the terminal's cursor is, 0-based; -1 where it is not known (a column
// after the last one has been written is not: terminals differ in where it is).
struct CursorPlace {
    int row = -1;
    int column = -1;
};

class RowEncoder {
public:
    // `lineFeedReturns`: the terminal's line discipline turns a line feed into CR LF.
    RowEncoder(const TerminalCodes& codes, const GlyphTable& glyphs, bool lineFeedReturns);

    // The terminal's size: its last column and last row are written with care.
    void setSize(int rows, int columns);
    // Nothing known of the cursor's place and the look.
    void forget();

    // Appends what makes the row's cells `wanted` out of `shown` (the cells
    // the terminal shows), and makes `shown` so.
    void encodeRow(std::string& out, Shown* shown, const Shown* wanted, int row, int width);
    // Brings the cursor to the cell.
    void move(std::string& out, int row, int column);
    // Turns the look in force into `look`.
    void setLook(std::string& out, const Look& look);
    // Clears the screen in the look (as an erase would leave it, else in the
    // normal look) and homes the cursor; the look it cleared in, or none where
    // the terminal cannot clear.
    std::optional<Look> clearScreen(std::string& out, const Look& look);
    // Whether an erase in the look leaves blanks of that look.
    bool erasesIn(const Look& look) const;

private:
    void appendMove(std::string& out, CursorPlace from, int row, int column) const;
    int columnMove(std::string* out, int fromColumn, int toColumn) const;
    void reachCell(std::string& out, const Shown* shown, int row, int column, const Look& look);
    int putCells(std::string& out, Shown* shown, const Shown* wanted, int row, int column, int width);
    bool eraseToEnd(std::string& out, Shown* shown, const Shown* wanted, int column, int width);

    const TerminalCodes& codes_;
    const GlyphTable& glyphs_;
    bool lineFeedReturns_;
    int rows_ = 25;
    int columns_ = 80;
    CursorPlace cursor_;
    Look look_;
    bool lookKnown_ = false;
};

}  // namespace kelvoran
