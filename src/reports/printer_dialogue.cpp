#include "reports/printer_dialogue.hpp"

#include <string>

#include "console/keys.hpp"
#include "core/colour_roles.hpp"
#include "text/text_ops.hpp"

namespace kelvoran {

namespace {
const std::string notOnline =
    "The Printer is NOT ONLINE..Please correct and press a key to continue." + std::string(9, ' ');
}  // namespace

void waitHundredths(ProgramContext& program, int n) { program.console.sleep(n / 100.0); }

bool printerNotOnline(ProgramContext& program) {
    Screen& screen = program.screen;
    const int length = static_cast<int>(notOnline.size());
    useColours(screen, colours::keyLine);
    screen.moveCursor(24, 1);
    screen.writeText(blanks(80));
    for (;;) {
        int start = 1, column = 80, count = 1;
        for (int step = 1; step <= length; ++step) {
            if (const std::string key = program.console.readKey(); !key.empty()) return key != keys::escape;
            screen.moveCursor(24, column);
            screen.writeText(middlePart(notOnline, start, count));
            ++count;
            if (column != 1 && --column == 1) {
                ++start;
                count = 80;
            }
            waitHundredths(program, 10);
        }
        program.console.waitForKey(1.0);  // the key stays for the next slide's first step
        screen.moveCursor(24, 1);
        screen.writeText(blanks(80));
    }
}

}  // namespace kelvoran
