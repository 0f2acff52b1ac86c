#include "core/car_intervals.hpp"

#include "core/screen_text.hpp"
#include "text/cp437.hpp"

namespace kelvoran {

void forgetCarIntervals(ProgramContext& program, const std::string& carFile) {
    try {
        removeCarIntervals(program.files, cp437ToUtf8(carFile));
    } catch (const IntervalsError& error) {
        tellIntervalsTrouble(program, error);
    }
}

void tellIntervalsTrouble(ProgramContext& program, const IntervalsError& error) {
    Screen& screen = program.screen;
    screen.clearWindow();
    program.console.beep();
    writeCentred(screen, 10, cutTo(utf8ToCp437(error.what()), Screen::columns));
    writeCentred(screen, 11, "The time intervals are left as they are.  Press a key to continue");
    program.console.waitKey();
}

}  // namespace kelvoran
