#include "directory/mileage_entry.hpp"

#include <algorithm>

#include "console/line_input.hpp"
#include "core/colour_roles.hpp"
#include "core/history_recording.hpp"
#include "directory/car_history.hpp"
#include "text/date.hpp"
#include "text/numbers.hpp"

namespace kelvoran {

namespace {

// A reading that the history's last one for the car does not already hold.
void recordOdometer(ProgramContext& program) {
    const std::int32_t mileage = program.state.car.currentMileage;
    try {
        if (latestOdometer(program.files, historyCarFile(program.state.car)) == mileage) return;
    } catch (const HistoryError& error) {
        tellHistoryTrouble(program, error);
        return;
    }
    HistoryRecord record = carHistoryRecord(program, historyEvent::odometer);
    record.mileage = std::to_string(mileage);
    record.date = dateText(program.console.today());
    recordInHistory(program, {record});
}

}  // namespace

void enterCurrentMileage(ProgramContext& program) {
    Screen& screen = program.screen;
    ProgramState& state = program.state;
    CurrentCar& car = state.car;
    // Blue on white. The directory screen leaves the foreground blue already; set
    // it too, since the add-car form run for a missing car file leaves it white.
    useColours(screen, colours::mileageForm);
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
    const std::int32_t reading = lineInputNumber(program.console, "Current Mileage is:  ");
    setCurrentMileage(state, reading);
    // Enter alone takes the last known mileage: no reading to record.
    if (reading != 0) recordOdometer(program);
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
