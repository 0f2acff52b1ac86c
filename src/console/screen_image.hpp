// What the terminal is to show: the cells and cursor of the screen model as of
// the last render point, kept so that a resize can redraw without the program.
#pragma once

#include <array>

#include "console/screen.hpp"

namespace kelvoran {

struct ScreenImage {
    std::array<Cell, Screen::rows * Screen::columns> cells{};
    int cursorRow = 1;
    int cursorColumn = 1;  // 1-80: a cursor after the last column shows on it
    bool cursorVisible = false;
    bool blockCursor = false;

    static ScreenImage of(const Screen& screen);
    const Cell& at(int row, int column) const { return cells[(row - 1) * Screen::columns + (column - 1)]; }
};

}  // namespace kelvoran
