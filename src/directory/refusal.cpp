/*
 * Shows a message alone in a cleared window and blocks until a key arrives, which is then
 * discarded.
 */
#include "directory/refusal.hpp"

#include "core/screen_text.hpp"

namespace kelvoran {

void showRefusal(ProgramContext& program, std::string_view message) {
    Screen& screen = program.screen;
    screen.clearWindow();
    program.console.beep();
    writeCentred(screen, 10, message);
    writeCentred(screen, 11, "Press a key to continue");
    program.console.waitKey();
}

}  // namespace kelvoran
