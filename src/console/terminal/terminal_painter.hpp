// Draws a screen image with ncursesw: code page 437 glyphs as Unicode, the PC
// palette as terminal colours, blink, and the cursor's place, visibility and
// shape. Sends only the cells that changed since the last picture.
#pragma once

#include <array>
#include <string>

#include "console/screen_image.hpp"

namespace kelvoran {

class TerminalPainter {
public:
    // Needs ncurses started on the terminal.
    TerminalPainter();

    void show(const ScreenImage& image);
    // In place of the picture while the terminal is too small for it.
    void showSizeMessage(int rows, int columns);
    // After a resize: the next show() clears the terminal and draws every cell.
    void forgetDrawn();
    // Puts the terminal's own cursor shape back.
    void restoreCursorShape();

private:
    void drawCell(int row, int column, const Cell& cell);
    void placeCursor(const ScreenImage& image);
    void setCursorShape(bool block);

    std::array<wchar_t, 256> glyphs_{};
    bool brightColours_ = false;  // colours 8-15 exist; else bright is bold
    std::string blockShape_, underlineShape_, normalShape_;
    ScreenImage drawn_;
    bool drawnValid_ = false;
    int cursorVisible_ = -1;  // as last sent; -1 unknown
    int cursorBlock_ = -1;
};

}  // namespace kelvoran
