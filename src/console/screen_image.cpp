#include "console/screen_image.hpp"

#include <algorithm>

namespace kelvoran {

namespace {
// Start lines above this make the PC's block cursor (insert mode uses 0 to 7).
constexpr int blockStartLine = 4;
}  // namespace

ScreenImage ScreenImage::of(const Screen& screen) {
    ScreenImage image;
    for (int row = 1; row <= Screen::rows; ++row) {
        for (int column = 1; column <= Screen::columns; ++column) {
            image.cells[(row - 1) * Screen::columns + (column - 1)] = screen.cell(row, column);
        }
    }
    image.cursorRow = screen.rawRow();
    image.cursorColumn = std::clamp(screen.rawColumn(), 1, Screen::columns);
    image.cursorVisible = screen.cursorVisible();
    image.blockCursor = screen.cursorStartLine() < blockStartLine;
    return image;
}

}  // namespace kelvoran
