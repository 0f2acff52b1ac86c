// Shows what the terminal backend does, for the real-terminal tests and for a
// look by eye: all 256 glyphs in the colour pairs the program uses, the key
// text of every key pressed, a band that 'c' recolours, and 'q' to end.
#include <cstdio>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/terminal/terminal_start.hpp"

namespace {

using kelvoran::Screen;

struct ColourPair {
    int foreground;
    int background;
    const char* description;
};

// The glyph rows take these pairs by index modulo 4, and drawSamples shows each with its
// description.
constexpr ColourPair samplePairs[] = {
    {15, 4, "bright white on red"},
    {12, 0, "light red on black"},
    {1, 15, "blue on white"},
    {30, 1, "blinking yellow on blue"},
};

constexpr int glyphTop = 3;       // rows 3-10: codes 32*r .. 32*r+31
constexpr int glyphLeft = 6;      // code c at column glyphLeft + 2*(c % 32)
constexpr int sampleTop = 12;     // rows 12-15: one labelled sample per pair
constexpr int keyRow = 17;
constexpr int bandTop = 21;       // rows 21-22, columns 11-70
constexpr int bandLeft = 11;
constexpr int bandWidth = 60;

// The column is not checked against the row's end, so callers must pass text that fits.
void putText(Screen& screen, int row, int column, std::string_view text) {
    for (char c : text) screen.putCell(row, column++, static_cast<std::uint8_t>(c));
}

// Each of the eight rows shows 32 codes at every second column. Code 65, for example, is in band 2
// at index 1, so it stands in row 5, column 8.
void drawGlyphs(Screen& screen) {
    for (int band = 0; band < 8; ++band) {
        const int row = glyphTop + band;
        screen.setColours(7, 0);
        char label[8];
        std::snprintf(label, sizeof label, "%3d", band * 32);
        putText(screen, row, 1, label);
        const ColourPair& pair = samplePairs[band % 4];
        screen.setColours(pair.foreground, pair.background);
        // Blanks in the pair's colours fill columns 5 to 69 before the glyphs go in, so the gaps
        // between glyphs show the background too. Done afterwards, this would wipe the glyphs out.
        for (int column = glyphLeft - 1; column < glyphLeft + 64; ++column) screen.putCell(row, column, ' ');
        for (int i = 0; i < 32; ++i) screen.putCell(row, glyphLeft + 2 * i, static_cast<std::uint8_t>(band * 32 + i));
    }
}

void drawSamples(Screen& screen) {
    for (int i = 0; i < 4; ++i) {
        const ColourPair& pair = samplePairs[i];
        screen.setColours(pair.foreground, pair.background);
        putText(screen, sampleTop + i, 6,
                " colours " + std::to_string(pair.foreground) + " on " + std::to_string(pair.background) + ": " +
                    pair.description + " ");
    }
}

// The characters are the same in both states and only the colours differ, so a change here tests
// recolouring alone.
void drawBand(Screen& screen, bool recoloured) {
    screen.setColours(recoloured ? 14 : 7, recoloured ? 2 : 0);
    for (int row = bandTop; row < bandTop + 2; ++row) {
        for (int i = 0; i < bandWidth; ++i) screen.putCell(row, bandLeft + i, static_cast<std::uint8_t>('A' + i % 26));
    }
}

// Shows the key's bytes as decimal numbers. The cast keeps bytes above 127 from appearing
// negative.
void showKey(Screen& screen, int count, const std::string& key) {
    std::string text = "key " + std::to_string(count) + ":";
    for (char c : key) text += " " + std::to_string(static_cast<unsigned char>(c));
    // The fixed length of 40 lets a short key text cover the remains of a longer one, and cuts off
    // anything beyond it.
    text.resize(40, ' ');
    screen.setColours(15, 0);
    putText(screen, keyRow, 6, text);
}

// The colours set on the screen hold for the cells put after that, so each part sets its own
// before drawing.
void drawFrame(Screen& screen) {
    screen.setColours(15, 1);
    std::string title = " KELVORAN console driver: glyphs 0-255, colour pairs, key texts";
    // Padding to 80 carries the title's background across the whole row.
    title.resize(80, ' ');
    putText(screen, 1, 1, title);
    drawGlyphs(screen);
    drawSamples(screen);
    showKey(screen, 0, "");
    drawBand(screen, false);
    screen.setColours(15, 4);
    std::string help = " q ends   c recolours rows 21-22   v cycles the cursor: hidden, underline, block";
    help.resize(80, ' ');
    putText(screen, 25, 1, help);
}

// Cursor states that 'v' steps through: hidden, underline (7-7), block (0-7).
void cycleCursor(Screen& screen, int& state) {
    // The state runs 0, 1, 2 and back to 0. As it starts at 0, the first 'v' shows the underline.
    state = (state + 1) % 3;
    screen.placeCursor(keyRow, 6);
    screen.moveCursor(std::nullopt, std::nullopt, state == 0 ? 0 : 1, state == 2 ? 0 : 7, 7);
}

int runDriver(kelvoran::Console& console) {
    Screen& screen = console.screen();
    drawFrame(screen);
    int count = 0;
    bool recoloured = false;
    int cursorState = 0;
    for (;;) {
        const std::string key = console.waitKey();
        // The key is shown and counted before it is examined, so the closing 'q' is part of the
        // total in the final message.
        showKey(screen, ++count, key);
        if (key == "q") break;
        // The assignment inside the call flips the flag and passes its new value on, so each 'c'
        // switches between the two colourings.
        if (key == "c") drawBand(screen, recoloured = !recoloured);
        if (key == "v") cycleCursor(screen, cursorState);
    }
    console.backend().leaveMessage("console driver: ended after " + std::to_string(count) + " keys");
    return 0;
}

}  // namespace

int main() { return kelvoran::runOnTerminal(runDriver); }
