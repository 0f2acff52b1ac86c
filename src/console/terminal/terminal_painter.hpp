// Draws a screen image on the terminal: code page 437 glyphs as Unicode, the
// PC palette as terminal colours (or, without colours, as reverse video, bold
// and underline), blink, and the cursor's place, visibility and shape.
//
// ncurses draws every picture after a resize and the size message. The first
// picture and every update between those the painter sends itself, built from
// the terminal's own control strings (the first after a clear, the others only
// the cells that changed), carrying the cursor's place and the look from one
// update to the next, each update in one write.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/screen_image.hpp"
#include "console/terminal/terminal_codes.hpp"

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
    bool cursesUpdates = false;     // ncurses sends every update, as a reference to compare with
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
    // Bytes for the terminal sent at the head of the next picture (in its one
    // write), or before ncurses writes, whichever comes first; dropped when
    // the terminal is handed back before either.
    void sendBefore(std::string_view bytes) { before_ += bytes; }
    // Before ncurses gives the terminal back: the normal look, the cursor where
    // ncurses believes it is, and the terminal's own cursor shape.
    void handBack();

private:
    // A cell as the terminal shows it.
    struct Shown {
        std::uint8_t code = ' ';  // the first code of its glyph
        Look look;
        bool operator==(const Shown&) const = default;
    };

    Look lookOf(std::uint8_t attribute) const;
    void makeLooks();
    Shown shownOf(const Cell& cell) const { return {sameGlyph_[cell.code], looks_[cell.attribute]}; }
    void clearForFirstPicture(std::string& out, const ScreenImage& image);
    void drawWithCurses(const ScreenImage& image);
    void drawCell(int row, int column, const Cell& cell);
    void sendUpdate(const ScreenImage& image, std::string out = {});
    void sendRow(std::string& out, const ScreenImage& image, int row);
    void reachCell(std::string& out, int row, int column, const Look& look);
    int putCells(std::string& out, const ScreenImage& image, int row, int column, const Shown& wanted);
    void putCursor(std::string& out, const ScreenImage& image);
    void giveAttributesBack();
    int pageBackground(const ScreenImage& image) const;
    void placeCursor(const ScreenImage& image);
    void setCursorShape(bool block);
    std::string cursorShape(bool block);

    TerminalCodes codes_;
    std::array<wchar_t, 256> glyphs_{};
    std::array<std::uint8_t, 256> sameGlyph_{};
    std::array<std::string, 256> glyphBytes_{};  // in the locale's encoding, as ncurses sends them
    std::array<Look, 256> looks_{};  // of each attribute, as far as the terminal shows it
    ColourKind colours_ = ColourKind::none;
    bool repaintEveryShow_ = false;
    bool incremental_ = false;
    int page_ = 0;  // without colours: the background drawn plain
    void sendBeforeNow();

    std::string blockShape_, underlineShape_, normalShape_;
    std::string before_;
    ScreenImage drawn_;
    bool drawnValid_ = false;
    bool firstPicture_ = true;
    // What the terminal shows, as the painter's own updates left it.
    std::array<Shown, Screen::rows * Screen::columns> shown_{};
    CursorPlace cursor_;
    Look look_;
    bool lookKnown_ = false;
    bool sentOwn_ = false;  // bytes sent past ncurses since it last drew
    int cursorVisible_ = -1;  // as last sent; -1 unknown
    int cursesCursor_ = -1;   // as ncurses believes it
    int cursorBlock_ = -1;
};

}  // namespace kelvoran
