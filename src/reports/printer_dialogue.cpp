/*
 * Tells the user why a printing step failed and turns the next key into an answer for the retry:
 * Escape gives up, another key tries again. printerNotOnline writes the reason on row 23 first,
 * because the message sliding on row 24 then holds control until a key comes, and blanks row 23
 * afterwards. The reason is worded from the fault and the printer settings, either for a device
 * path or for a spooler command. A fault without a wording leaves row 23 untouched.
 */
#include "reports/printer_dialogue.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/keys.hpp"
#include "core/colour_roles.hpp"
#include "core/screen_text.hpp"
#include "text/cp437.hpp"
#include "text/text_ops.hpp"

namespace kelvoran {

namespace {

const std::string notOnline =
    "The Printer is NOT ONLINE..Please correct and press a key to continue." + std::string(9, ' ');

// The row above the dialogue's: empty on the status screen, which is what the
// print menu shows while a report set goes to the printer.
constexpr int reasonRow = 23;

std::string secondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g second%s", seconds, seconds == 1 ? "" : "s");
    return text;
}

std::string spoolerReason(const PrinterFault& fault, const std::string& command, double stall) {
    using Cause = PrinterFault::Cause;
    // Tested before the spooler's own words, so a command that did not start is explained by its
    // errno value.
    if (fault.cause == Cause::notStarted) {
        if (fault.errnoValue == ENOENT)
            return command + " is not installed; set KELVORAN_PRINTER to a printer device or file";
        return command + " cannot be started: " + std::strerror(fault.errnoValue);
    }
    // Its own words say best what is wrong.
    if (!fault.said.empty()) return fault.said;
    switch (fault.cause) {
    case Cause::notWritten: return command + " stopped taking the report: " + std::strerror(fault.errnoValue);
    case Cause::stalled: return command + " took nothing for " + secondsText(stall);
    case Cause::notEnded: return command + " did not finish the job within " + secondsText(stall);
    case Cause::refused: return command + " refused the job";
    default: return "";
    }
}

std::string deviceReason(const PrinterFault& fault, const std::string& path, double stall) {
    if (fault.cause == PrinterFault::Cause::stalled) return path + " took nothing for " + secondsText(stall);
    return path + ": " + std::strerror(fault.errnoValue);
}

// Fit for the screen: one row of code page 437 glyphs, no control character.
std::string shownOnARow(std::string text) {
    // Blanked before the conversion, while bytes below 32 are still control characters; afterwards
    // such codes could be glyphs. The cast keeps UTF-8 bytes above 127 from counting as negative
    // and being blanked too. Converting before the cut makes one byte one column, so 80 bytes fill
    // the row.
    std::replace_if(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; }, ' ');
    return cutTo(utf8ToCp437(text), 80);
}

// The reason on its row, in the page's colours; false when none is known.
bool showReason(ProgramContext& program) {
    const std::string reason = printerFaultReason(program.channels.printerFault(), program.channels.printerSettings());
    if (reason.empty()) return false;
    Screen& screen = program.screen;
    useColours(screen, colours::page);
    const std::string shown = shownOnARow(reason);
    screen.moveCursor(reasonRow, std::max<int>(1, centreColumn(shown)));
    writeGlyphs(screen, shown);
    return true;
}

void clearReason(Screen& screen) {
    useColours(screen, colours::page);
    screen.moveCursor(reasonRow, 1);
    writeGlyphs(screen, blanks(80));
}

bool slideUntilAKey(ProgramContext& program) {
    Screen& screen = program.screen;
    const int length = static_cast<int>(notOnline.size());
    for (;;) {
        useColours(screen, colours::keyLine);
        screen.moveCursor(24, 1);
        screen.writeText(blanks(80));
        int start = 1, column = 80, count = 1;
        // The message has 79 characters with its trailing blanks. Step 1 shows one at column 80,
        // step 2 two from column 79, and step 79 the whole text from column 2.
        for (int step = 1; step <= length; ++step) {
            // Polled before each draw, so a key ends the slide within about a tenth of a second.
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
    }
}

}  // namespace

std::string printerFaultReason(const PrinterFault& fault, const PrinterSettings& printer) {
    if (fault.cause == PrinterFault::Cause::none) return "";
    if (printer.path) return deviceReason(fault, *printer.path, printer.stallSeconds);
    return spoolerReason(fault, printer.spoolerCommand, printer.stallSeconds);
}

void waitHundredths(ProgramContext& program, int n) { program.console.sleep(n / 100.0); }

bool printerNotOnline(ProgramContext& program) {
    const bool reasonShown = showReason(program);
    const bool again = slideUntilAKey(program);
    if (reasonShown) clearReason(program.screen);
    return again;
}

}  // namespace kelvoran
