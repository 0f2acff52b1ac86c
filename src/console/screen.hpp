// The 80x25 text screen: cells, colours, cursor, text window and the rules by
// which written text moves the cursor, wraps and scrolls. Knows no terminal.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "files/screen_device.hpp"

namespace kelvoran {

struct Cell {
    std::uint8_t code = ' ';
    std::uint8_t attribute = 0x07;
    bool operator==(const Cell&) const = default;
};

// Attribute byte of foreground 0-31 (16-31 blink) and background 0-15 (shown mod 8).
std::uint8_t makeAttribute(int foreground, int background);

class Screen : public ScreenDevice {
public:
    static constexpr int rows = 25;
    static constexpr int columns = 80;

    Screen();

    // 1-based; raises error 5 outside the screen.
    const Cell& cell(int row, int column) const;

    void setColours(std::optional<int> foreground, std::optional<int> background = std::nullopt);
    int foreground() const { return foreground_; }
    int background() const { return background_; }
    std::uint8_t attribute() const { return makeAttribute(foreground_, background_); }

    void moveCursor(std::optional<int> row, std::optional<int> column = std::nullopt,
                    std::optional<int> visible = std::nullopt, std::optional<int> startLine = std::nullopt,
                    std::optional<int> stopLine = std::nullopt);
    // As reported to the program: a cursor after column 80 reports column 1 of the
    // row a line end would move it to.
    int cursorRow() const;
    int cursorColumn() const;
    // Where the cursor really stands (column 81 after the last column).
    int rawRow() const { return row_; }
    int rawColumn() const { return column_; }
    bool cursorVisible() const { return cursorVisible_; }
    int cursorStartLine() const { return startLine_; }
    int cursorStopLine() const { return stopLine_; }
    // Shows or hides the cursor without the range checks of moveCursor.
    void showCursor(bool visible) { cursorVisible_ = visible; }

    void setTextWindow(int top, int bottom);
    int windowTop() const { return top_; }
    int windowBottom() const { return bottom_; }

    void clearWindow();
    // One item: starts a new row first when it does not fit the rest of this one.
    void writeText(std::string_view text, bool lineEnd = false) override;
    void padToColumn(int column) override;
    void endLine() override;

    // Console messages outside the text window: plain glyphs at the cursor, the
    // whole screen scrolling at row 25.
    void consoleWrite(std::string_view text);
    void consoleLineEnd();

    // For editors that draw their own text: a cell in the current colours, and the
    // cursor anywhere (column 81 included), without the writing rules.
    void putCell(int row, int column, std::uint8_t code);
    void placeCursor(int row, int column);

    // Called for code 7.
    void setBellHandler(std::function<void()> handler) { bell_ = std::move(handler); }

private:
    void putGlyph(std::uint8_t code);
    void control(std::uint8_t code);
    void scrollWindow();
    void fillRow(int row);
    Cell& at(int row, int column) { return cells_[(row - 1) * columns + (column - 1)]; }

    std::array<Cell, rows * columns> cells_{};
    int foreground_ = 7;
    int background_ = 0;
    int row_ = 1;
    int column_ = 1;
    bool cursorVisible_ = false;
    int startLine_ = 7;
    int stopLine_ = 7;
    int top_ = 1;
    int bottom_ = 24;
    std::function<void()> bell_;
};

}  // namespace kelvoran
