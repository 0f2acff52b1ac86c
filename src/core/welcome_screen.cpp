// The welcome screen, shown once before anything is loaded.
#include <string>

#include "core/welcome_screen.hpp"
#include "core/colour_roles.hpp"
#include "core/screen_text.hpp"

namespace kelvoran {

namespace {

// KELVORAN in double-vertical, single-horizontal line pieces, 39 columns each,
// written in code page 437.
const std::string banner[3] = {
    "\xBA \xD6\xBD \xD6\xC4\xC4\xC4 \xD2    \xBA  \xBA \xD6\xC4\xC4\xB7 \xD6\xC4\xC4\xB7 \xD6\xC4\xC4\xB7 \xD2\xB7 \xD2",
    "\xC7\xC4\xB6  \xC7\xC4\xC4  \xBA    \xD3\xB7\xD6\xBD \xBA  \xBA \xC7\xC4\xD2\xBD \xC7\xC4\xC4\xB6 \xBA\xD3\xB7\xBA",
    "\xBA \xD3\xC4 \xD3\xC4\xC4\xC4 \xD3\xC4\xC4\xC4  \xD3\xBD  \xD3\xC4\xC4\xBD \xBA \xD3\xC4 \xBA  \xBA \xBA \xD3\xBD",
};

// Indexed together with banner, so the two must keep the same number of entries.
constexpr Colours bannerColours[3] = {
    {palette::brightWhite, palette::cyan}, {palette::brightWhite, palette::red}, {palette::white, palette::red}};

}  // namespace

// Returns only after a key press; which key it was is ignored, and the program state is left
// untouched.
void showWelcomeScreen(ProgramContext& program) {
    Screen& screen = program.screen;
    useColours(screen, colours::page);
    screen.clearWindow();
    writeCentred(screen, 9, "Welcome to");
    for (int i = 0; i < 3; ++i) {
        useColours(screen, bannerColours[i]);
        // Rows 11 to 13. Each line has 39 characters, so it starts in column 40 - 19 = 21 and the
        // three pieces line up.
        writeCentred(screen, 11 + i, banner[i]);
    }
    // Without this the lines below would be drawn in the red of the last banner line.
    useColours(screen, colours::page);
    writeCentred(screen, 14, "by");
    writeCentred(screen, 16, "The KELVORAN workshop crew");
    writeCentred(screen, 18, "<<< Press any key to continue >>>");
    program.console.waitKey();
}

}  // namespace kelvoran
