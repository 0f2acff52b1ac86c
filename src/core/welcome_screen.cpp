// The welcome screen, shown once before anything is loaded.
#include <string>

#include "core/welcome_screen.hpp"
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

struct BannerRow {
    int foreground, background;
};
// Indexed together with the banner, so both need the same three rows; each pair goes to setColours
// as foreground, then background.
constexpr BannerRow bannerColours[3] = {{15, 3}, {15, 4}, {7, 4}};

}  // namespace

void showWelcomeScreen(ProgramContext& program) {
    Screen& screen = program.screen;
    screen.setColours(15, 0);
    screen.clearWindow();
    writeCentred(screen, 9, "Welcome to");
    for (int i = 0; i < 3; ++i) {
        screen.setColours(bannerColours[i].foreground, bannerColours[i].background);
        // The banner fills rows 11 to 13, directly above "by" on row 14. Its lines are 39
        // characters long, so centring gives column 40 - 19 = 21 for all three and the pieces of a
        // letter line up.
        writeCentred(screen, 11 + i, banner[i]);
    }
    // Without this the lines below would take the last banner row's colours, 7 on 4.
    screen.setColours(15, 0);
    writeCentred(screen, 14, "by");
    writeCentred(screen, 16, "The KELVORAN workshop crew");
    writeCentred(screen, 18, "<<< Press any key to continue >>>");
    program.console.waitKey();
}

}  // namespace kelvoran
