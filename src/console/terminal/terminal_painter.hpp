// The one writer of the terminal: takes it over, draws every picture, the size
// message and the tones, and gives it back. A picture goes out as an update
// from what the terminal shows (only the cells that changed, in one write);
// after a resize, a resume or a redraw asked for, what it shows is not known,
// and the update starts from nothing: the modes made sure of, the screen
// cleared, every cell drawn.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen_image.hpp"
#include "console/terminal/glyph_table.hpp"
#include "console/terminal/looks.hpp"
#include "console/terminal/row_encoder.hpp"
#include "console/terminal/terminal_codes.hpp"

namespace kelvoran {

struct PainterOptions {
    bool noColour = false;          // the user asked for none (NO_COLOR)
    bool repaintEveryShow = false;  // every picture drawn whole (a terminal that loses cells)
    bool lineFeedReturns = false;   // the line discipline turns a line feed into CR LF
};

class TerminalPainter {
public:
    // Where the bytes go: all of them, in one call per update.
    using Sink = std::function<void(std::string_view)>;

    TerminalPainter(const TerminalCodes& codes, PainterOptions options, Sink sink);

    // The terminal is the program's: its next write starts with the set-up
    // (the program's own screen, the keys' application forms, pastes marked),
    // and the picture in it is drawn whole.
    void takeOver();
    // The terminal's size; the next picture is drawn whole.
    void setSize(int rows, int columns);
    void show(const ScreenImage& image);
    // In place of the picture while the terminal is too small for it.
    void showSizeMessage();
    // The next picture is drawn whole: the terminal may show anything.
    void repaintAll() { nothingKnown_ = true; }
    // Bytes that go out at once (a tone).
    void sendNow(std::string_view bytes) { sink_(bytes); }
    // The terminal as it was: the normal look and cursor, the keys' normal
    // forms, the user's screen. Nothing where nothing was sent.
    void handBack();
    // What handBack would send now, also before the first picture (the
    // terminal may show anything): the bytes kept ready for a crash.
    std::string handBackBytes() const;

private:
    void paint(std::string& out, const std::vector<Shown>& wanted, int width, int height, const Look& clearLook);
    void startFromNothing(std::string& out, int width, int height, const Look& clearLook);
    void putCursor(std::string& out, const ScreenImage& image);
    void hideCursor(std::string& out);
    Look mostBlanks(const ScreenImage& image) const;
    std::string takeSetUp();

    const TerminalCodes& codes_;
    GlyphTable glyphs_;
    Looks looks_;
    RowEncoder encoder_;
    Sink sink_;
    bool repaintEveryShow_;
    int rows_ = Screen::rows;
    int columns_ = Screen::columns;

    bool taken_ = false;
    bool setUpPending_ = false;
    bool nothingKnown_ = true;
    // What the terminal shows, row by row, as the updates left it.
    std::vector<Shown> shown_;
    std::vector<Shown> wanted_;
    int cursorVisible_ = -1;  // as last sent; -1 unknown
    int cursorBlock_ = -1;    // as last sent; -1 unknown
    bool shapeSent_ = false;  // since the take-over: the terminal's own shape to give back
};

}  // namespace kelvoran
