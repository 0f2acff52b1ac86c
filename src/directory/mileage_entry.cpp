#include "directory/mileage_entry.hpp"

#include <algorithm>

#include "console/line_input.hpp"
#include "text/numbers.hpp"

namespace kelvoran {

void enterCurrentMileage(ProgramContext& program) {
    Screen& screen = program.screen;
    ProgramState& state = program.state;
    CurrentCar& car = state.car;
    // Blue on white. The directory screen leaves the foreground blue already; set
    // it too, since the add-car form run for a missing car file leaves it white.
    screen.setColours(1, 15);
    screen.clearWindow();
    screen.moveCursor(3, 20);
    screen.writeText("Current Car: ");
    screen.writeText(car.make);
    screen.writeText(" ");
    screen.writeText(car.model);
    screen.writeText(",");
    screen.writeText(car.year, true);

    car.lastKnownMileage = lastKnownMileage(state);
    screen.moveCursor(5, 25);
    screen.writeText("Last known Mileage: ");
    screen.writeText(printItem(car.lastKnownMileage), true);

    screen.moveCursor(6, 25);
    setCurrentMileage(state, lineInputNumber(program.console, "Current Mileage is:  "));
}

std::int32_t lastKnownMileage(const ProgramState& state) {
    return std::max_element(state.schedule.begin(), state.schedule.end(),
                            [](const MaintenanceItem& a, const MaintenanceItem& b) {
                                return a.lastMileage < b.lastMileage;
                            })->lastMileage;
}

void setCurrentMileage(ProgramState& state, std::int32_t reading) {
    CurrentCar& car = state.car;
    car.lastKnownMileage = lastKnownMileage(state);
    // A reading below what the schedule already knows cannot be right.
    car.currentMileage = reading == 0 || reading < car.lastKnownMileage ? car.lastKnownMileage : reading;
    for (MaintenanceItem& item : state.schedule)
        item.milesSinceService = milesSince(car.currentMileage, item.lastMileage);
}

}  // namespace kelvoran
