// The main menu loop under the status screen.
#include <string_view>

#include "console/errors.hpp"
#include "core/screens.hpp"
#include "directory/car_file.hpp"
#include "directory/directory_screen.hpp"

namespace kelvoran {

namespace {

constexpr std::string_view menuKeyLine =
    "{F1}=HELP  {F3}=CONFIGURE  {F5}=UPDATE  {F7}=DIRECTORY  {F9}=PRINT  {ESC}=QUIT ";
// From column 2 on, 79 characters end exactly at column 80.
static_assert(menuKeyLine.size() == 79);

void drawMenuKeyLine(Screen& screen) {
    screen.moveCursor(24, 1);
    // Column 1 is passed before the bar's colours are set, so the bar begins at column 2.
    screen.padToColumn(2);
    screen.setColours(15, 4);
    screen.writeText(menuKeyLine);
    screen.setColours(15, 0);
}

void dispatchExtended(Program& program, char scanCode) {
    switch (scanCode) {
    case ';':  // F1
        showHelpScreen(program);
        // The help screen cleared the window, so the status screen is drawn anew.
        showStatusScreen(program);
        break;
    case 'A':  // F7
        // Saved first, so the current car's file is written before the directory screen takes
        // over.
        saveCarFile(program);
        directoryScreen(program);
        break;
    default:  // F3, F5 and F9 come with their screens; other keys do nothing
        break;
    }
}

}  // namespace

void invalidKeyTones(Program& program) {
    for (const int hertz : {1000, 2000, 3000}) program.console.playTone(hertz, 1);
}

// Leaves only by an exception, such as the one for Escape. The key line is drawn on every pass
// because the screens shown in between may have cleared it.
void mainMenuLoop(Program& program) {
    for (;;) {
        drawMenuKeyLine(program.screen);
        const std::string key = program.console.waitKey();
        if (key == "\x1b") throw ProgramEnd{0};
        // A two-byte key carries its scan code in the second byte, as F1 does with ';'.
        if (key.size() == 2)
            dispatchExtended(program, key[1]);
        else
            invalidKeyTones(program);
    }
}

}  // namespace kelvoran
