/*
 * Removes a car's time intervals and turns an IntervalsError into a message that waits for a key,
 * so the caller goes on afterwards without handling it.
 */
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
    tellTableTrouble(program, error.what(), "The time intervals are left as they are.");
}

void tellTableTrouble(ProgramContext& program, const std::string& trouble, const std::string& outcome) {
    Screen& screen = program.screen;
    screen.clearWindow();
    program.console.beep();
    // Converted before it is cut: in code page 437 a character is one byte, so the cut counts
    // columns.
    writeCentred(screen, 10, cutTo(utf8ToCp437(trouble), Screen::columns));
    writeCentred(screen, 11, outcome + "  Press a key to continue");
    program.console.waitKey();
}

}  // namespace kelvoran
