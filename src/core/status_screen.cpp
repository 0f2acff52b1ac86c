// The status screen: the current car and its 17 items with last, next and
// miles-to-go figures.
#include <string>

#include "text/numbers.hpp"
#include "core/status_screen.hpp"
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

struct Heading {
    int column;
    const char* text;
};

// Two bands in black on white from column 12 to 72, gaps included.
void writeHeadings(Screen& screen) {
    static constexpr Heading rows[2][5] = {
        {{12, "Maintenance"}, {36, "Last"}, {45, "Next"}, {55, "Miles"}, {64, "Last Date"}},
        {{12, "Item/Parts"}, {36, "Update"}, {45, "Update"}, {55, "to go"}, {65, "Updated "}},
    };
    for (int r = 0; r < 2; ++r) {
        screen.setColours(0, 7);
        screen.moveCursor(4 + r, 12);
        for (const Heading& heading : rows[r]) {
            screen.padToColumn(heading.column);
            screen.writeText(heading.text);
        }
        screen.setColours(15, 0);
    }
}

}  // namespace

void showStatusScreen(ProgramContext& program) {
    Screen& screen = program.screen;
    const CurrentCar& car = program.state.car;
    screen.setColours(15, 0);
    screen.clearWindow();
    writeCentredLine(screen, 1, "Car: " + car.make + ", " + car.model + ", " + car.year);
    writeCentredLine(screen, 2,
                 "Current Mileage:" + numberText(std::int64_t{car.currentMileage}) +
                     "  Last Mileage:" + numberText(std::int64_t{car.lastKnownMileage}) +
                     "  Miles Traveled:" + numberText(milesSince(car.currentMileage, car.lastKnownMileage)));
    writeHeadings(screen);
    for (int number = 1; number <= itemCount; ++number) drawScheduleRow(screen, program.state, number, tableBackground);
}

}  // namespace kelvoran
