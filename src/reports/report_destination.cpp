// The choice of where a report set goes, asked on row 24.
#include "reports/report_destination.hpp"

#include <algorithm>

#include "console/keys.hpp"
#include "core/colour_roles.hpp"
#include "core/screen_text.hpp"
#include "reports/report_frame.hpp"
#include "text/text_ops.hpp"

namespace kelvoran {

namespace {

constexpr std::string_view prompt = "(S)creen, (D)isk, or (P)rinter   - {ESC} to quit";

// Row 24 blanked and the text at its column, in bright white on red.
void showOnBar(Screen& screen, int column, std::string_view text) {
    useColours(screen, colours::keyLine);
    writeAt(screen, 24, 1, blanks(80));
    writeAt(screen, 24, column, text);
}

// The destination a key chooses, with its message; "" for a key that chooses none.
std::string destinationOf(ProgramContext& program, const std::string& key, std::string_view carFile) {
    Screen& screen = program.screen;
    if (key == keys::escape) {
        showOnBar(screen, 26, "Returning back to menu . . .");
        program.console.showNow();  // seen before the reports are run
        return std::string(nullDestination);
    }
    if (key == "P") {
        showOnBar(screen, 22, "Printing report to the printer . . .");
        program.console.showNow();  // seen before the reports are run
        return std::string(printerDestination);
    }
    if (key == "S") {
        showOnBar(screen, 23, "Printing report to the screen . . .");
        screen.setTextWindow(1, 23);
        useColours(screen, colours::page);
        screen.clearWindow();
        return std::string(screenDestination);
    }
    if (key == "D") {
        const std::string name = reportFileName(carFile);
        const std::string message = "Printing report to filename " + name + "    Press a key to continue . . .";
        showOnBar(screen, std::max<int>(1, centreColumn(message)), message);
        program.console.waitKey();
        return name;
    }
    return "";
}

}  // namespace

std::string reportFileName(std::string_view carFile) {
    // The first point counts: "A.B.90" gives "A.RPT", and "FORD", which has none, gives
    // "FORD.RPT".
    const std::size_t point = carFile.find('.');
    return std::string(point == std::string_view::npos ? carFile : carFile.substr(0, point)) + ".RPT";
}

std::string chooseReportDestination(ProgramContext& program, std::string_view carFile) {
    Screen& screen = program.screen;
    showOnBar(screen, centreColumn(prompt), prompt);
    std::string& destination = program.state.reportDestination;
    // An earlier choice would end the loop before a key is read. The report frame reads this same
    // field to tell the screen, the printer and a file apart.
    destination.clear();
    while (destination.empty())
        destination = destinationOf(program, upperCase(program.console.waitKey()), carFile);
    return destination;
}

}  // namespace kelvoran
