/*
 * Keeps a grid of character cells and a cursor, and turns written bytes into cells, cursor moves
 * and scrolling. writeText hands each byte to control or to putGlyph, and both rely on endLine,
 * which scrolls the text window at its bottom row. The column may stand at 81: the row is full,
 * but the wrap waits for the next glyph. Range errors are raised before any state changes. The
 * console functions take the same path with the window widened for the moment to the whole screen.
 */
#include "console/screen.hpp"

#include <algorithm>

#include "errors/errors.hpp"
#include "text/columns.hpp"

namespace kelvoran {

namespace {
void require(bool condition) {
    if (!condition) raiseError(err::illegalFunctionCall);
}
}  // namespace

std::uint8_t makeAttribute(int foreground, int background) {
    // Foreground 20 on background 9 gives 4 + 16 + 128 = 148: bit 7 is the blink, and background 9
    // shows as 1.
    const int blink = foreground >= 16 ? 0x80 : 0;
    return static_cast<std::uint8_t>((foreground % 16) + 16 * (background % 8) + blink);
}

Screen::Screen() { cells_.fill(Cell{' ', makeAttribute(7, 0)}); }

const Cell& Screen::cell(int row, int column) const {
    require(row >= 1 && row <= rows && column >= 1 && column <= columns);
    return cells_[(row - 1) * columns + (column - 1)];
}

void Screen::setColours(std::optional<int> foreground, std::optional<int> background) {
    require(!foreground || (*foreground >= 0 && *foreground <= 31));
    require(!background || (*background >= 0 && *background <= 15));
    if (foreground) foreground_ = *foreground;
    if (background) background_ = *background;
}

void Screen::moveCursor(std::optional<int> row, std::optional<int> column, std::optional<int> visible,
                        std::optional<int> startLine, std::optional<int> stopLine) {
    if (startLine && !stopLine) stopLine = startLine;
    // Row 25 stays reachable even when it lies below the text window.
    require(!row || (*row >= top_ && *row <= bottom_) || *row == rows);
    require(!column || (*column >= 1 && *column <= columns));
    require(!visible || *visible == 0 || *visible == 1);
    require(!startLine || (*startLine >= 0 && *startLine <= 31));
    require(!stopLine || (*stopLine >= 0 && *stopLine <= 31));
    if (row) row_ = *row;
    if (column) column_ = *column;
    if (visible) cursorVisible_ = *visible == 1;
    if (startLine) startLine_ = *startLine;
    if (stopLine) stopLine_ = *stopLine;
}

int Screen::cursorRow() const {
    if (column_ <= columns) return row_;
    // These cases mirror endLine, without its scrolling, and must change together with it.
    if (row_ == rows && bottom_ < rows) return bottom_;
    if (row_ == bottom_) return bottom_;
    return row_ + 1;
}

int Screen::cursorColumn() const { return column_ <= columns ? column_ : 1; }

void Screen::setTextWindow(int top, int bottom) {
    require(1 <= top && top <= bottom && bottom <= rows);
    top_ = top;
    bottom_ = bottom;
    row_ = top;
    column_ = 1;
}

void Screen::fillRow(int row) {
    const Cell blank{' ', attribute()};
    std::fill_n(&at(row, 1), columns, blank);
}

void Screen::clearWindow() {
    for (int row = top_; row <= bottom_; ++row) fillRow(row);
    row_ = top_;
    column_ = 1;
}

void Screen::scrollWindow() {
    // By offsets: a one-row window on row 25 has no row below it to name.
    Cell* const top = cells_.data() + (top_ - 1) * columns;
    Cell* const end = cells_.data() + bottom_ * columns;
    // The ranges overlap, which a forward copy allows because the target starts first; a one-row
    // window copies nothing and is only blanked.
    std::copy(top + columns, end, top);
    fillRow(bottom_);
}

void Screen::endLine() {
    column_ = 1;
    // From row 25 below the window the cursor goes back up to the window's last row, which scrolls
    // to make room.
    if (row_ == rows && bottom_ < rows) {
        row_ = bottom_;
        scrollWindow();
    } else if (row_ == bottom_) {
        scrollWindow();
    } else {
        ++row_;
    }
}

void Screen::putGlyph(std::uint8_t code) {
    // The wrap happens here and not after the glyph, so filling column 80 of the last row does not
    // itself scroll.
    if (column_ > columns) endLine();
    at(row_, column_) = Cell{code, attribute()};
    ++column_;
}

void Screen::control(std::uint8_t code) {
    switch (code) {
    case 7:
        if (bell_) bell_();
        break;
    case 9:
        // Writes at least one space: column 1 or 8 goes to 9, column 9 to 17.
        do putGlyph(' ');
        while ((column_ - 1) % 8 != 0);
        break;
    case 10:
    case 13: endLine(); break;
    case 11:
        row_ = top_;
        column_ = 1;
        break;
    case 12: clearWindow(); break;
    case 28:  // right, on to the next row of the window
        if (column_ < columns) {
            ++column_;
        } else if (row_ < bottom_) {
            ++row_;
            column_ = 1;
        }
        break;
    case 29:  // left, back to the previous row of the window
        if (column_ > columns) {
            column_ = columns;
        } else if (column_ > 1) {
            --column_;
        } else if (row_ > top_) {
            --row_;
            column_ = columns;
        }
        break;
    case 30:
        if (row_ > top_) --row_;
        break;
    case 31:
        if (row_ < bottom_) ++row_;
        break;
    }
}

static bool isControl(std::uint8_t code) {
    return code == 7 || (code >= 9 && code <= 13) || (code >= 28 && code <= 31);
}

void Screen::writeText(std::string_view text, bool lineEnd) {
    // At column 71 ten bytes fit and eleven start a new row. At column 1 a longer text stays and
    // wraps glyph by glyph. Control codes count as bytes too.
    if (column_ > 1 && static_cast<int>(text.size()) > columns + 1 - column_) endLine();
    for (const char c : text) {
        const auto code = static_cast<std::uint8_t>(c);
        if (isControl(code))
            control(code);
        else
            putGlyph(code);
    }
    if (lineEnd) endLine();
}

void Screen::padToColumn(int column) {
    const int target = padTarget(column, columns);
    // A cursor past the target reaches it on the next row.
    if (column_ > target) endLine();
    while (column_ < target) putGlyph(' ');
}

void Screen::putCell(int row, int column, std::uint8_t code) {
    require(row >= 1 && row <= rows && column >= 1 && column <= columns);
    at(row, column) = Cell{code, attribute()};
}

void Screen::placeCursor(int row, int column) {
    require(row >= 1 && row <= rows && column >= 1 && column <= columns + 1);
    row_ = row;
    column_ = column;
}

void Screen::consoleWrite(std::string_view text) {
    // With the window widened, endLine scrolls all 25 rows. The saved bounds come back afterwards,
    // but the cursor may stay outside them.
    const int top = top_, bottom = bottom_;
    top_ = 1;
    bottom_ = rows;
    for (const char c : text) putGlyph(static_cast<std::uint8_t>(c));
    top_ = top;
    bottom_ = bottom;
}

void Screen::consoleLineEnd() {
    const int top = top_, bottom = bottom_;
    top_ = 1;
    bottom_ = rows;
    endLine();
    top_ = top;
    bottom_ = bottom;
}

}  // namespace kelvoran
