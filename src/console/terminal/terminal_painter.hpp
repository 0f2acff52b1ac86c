// Draws a screen image with ncursesw: code page 437 glyphs as Unicode, the PC
// palette as terminal colours (or, without colours, as reverse video, bold and
// underline), blink, and the cursor's place, visibility and shape. Sends only
// the cells that changed since the last picture.
#pragma once

#include <array>
#include <string>

#include "console/screen_image.hpp"

namespace kelvoran {

// How the palette reaches the terminal.
enum class ColourKind {
    sixteen,  // colours 8-15 exist: the palette as it is
    eight,    // bright foregrounds as bold
    none,     // a monochrome terminal, or colours refused by the user
};

struct PainterOptions {
    bool noColour = false;          // the user asked for none (NO_COLOR)
    bool repaintEveryShow = false;  // the whole screen at every show, to compare with
};

class TerminalPainter {
public:
    // Needs ncurses started on the terminal.
    explicit TerminalPainter(PainterOptions options = {});

    void show(const ScreenImage& image);
    // In place of the picture while the terminal is too small for it.
    void showSizeMessage(int rows, int columns);
    // After a resize: the next show() clears the terminal and draws every cell.
    void forgetDrawn();
    // Puts the terminal's own cursor shape back.
    void restoreCursorShape();

private:
    void drawCell(int row, int column, const Cell& cell);
    int pageBackground(const ScreenImage& image) const;
    void placeCursor(const ScreenImage& image);
    void setCursorShape(bool block);

    std::array<wchar_t, 256> glyphs_{};
    ColourKind colours_ = ColourKind::none;
    bool repaintEveryShow_ = false;
    int page_ = 0;  // without colours: the background drawn plain
    std::string blockShape_, underlineShape_, normalShape_;
    ScreenImage drawn_;
    bool drawnValid_ = false;
    int cursorVisible_ = -1;  // as last sent; -1 unknown
    int cursorBlock_ = -1;
};

}  // namespace kelvoran
