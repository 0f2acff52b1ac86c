// The status screen: the current car and its 17 items with last, next and
// miles-to-go figures.
#include <string>

#include "text/cp437.hpp"
#include "text/numbers.hpp"
#include "core/status_screen.hpp"
#include "core/colour_roles.hpp"
#include "core/schedule_table.hpp"
#include "core/screen_text.hpp"

namespace kelvoran {

namespace {

// Centred on the row; a text wider than the screen is cut so that it cannot
// push the rows below out of place.
void writeCentredLine(Screen& screen, int row, const std::string& text) {
    writeCentred(screen, row, text.substr(0, Screen::columns));
    screen.endLine();
}

// Two bands from column 12 to 72, gaps included.
void writeHeadings(Screen& screen) {
    static constexpr Heading upper[] = {{12, "Maintenance"}, {36, "Last"}, {45, "Next"}, {55, "Miles"}, {64, "Last Date"}};
    static constexpr Heading lower[] = {{12, "Item/Parts"}, {36, "Update"}, {45, "Update"}, {55, "to go"}, {65, "Updated "}};
    drawHeadingBands(screen, 12, 72, upper, lower);
}

constexpr int troubleRow = 23;

}  // namespace

void showStatusScreen(ProgramContext& program) { showStatusScreen(program, loadScheduleDates(program)); }

void showStatusScreen(ProgramContext& program, const ScheduleDates& dates) {
    Screen& screen = program.screen;
    const CurrentCar& car = program.state.car;
    useColours(screen, colours::page);
    screen.clearWindow();
    writeCentredLine(screen, 1, "Car: " + car.make + ", " + car.model + ", " + car.year);
    writeCentredLine(screen, 2,
                 "Current Mileage:" + numberText(std::int64_t{car.currentMileage}) +
                     "  Last Mileage:" + numberText(std::int64_t{car.lastKnownMileage}) +
                     "  Miles Traveled:" + numberText(milesSince(car.currentMileage, car.lastKnownMileage)));
    writeHeadings(screen);
    for (int number = 1; number <= itemCount; ++number)
        drawScheduleRow(screen, program.state, number, tableBackground, dates.item(number));
    // Below the table, blank otherwise: why no due date by months is shown.
    if (dates.trouble) {
        useColours(screen, colours::page);
        writeCentred(screen, troubleRow, cutTo(utf8ToCp437(*dates.trouble), Screen::columns));
    }
}

}  // namespace kelvoran
