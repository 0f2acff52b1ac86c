#include "directory/add_car.hpp"

#include <string>

#include "console/line_input.hpp"
#include "errors/errors.hpp"
#include "core/screen_text.hpp"
#include "core/colour_roles.hpp"
#include "directory/add_car_banner.hpp"
#include "directory/refusal.hpp"
#include "core/car_intervals.hpp"
#include "core/car_units.hpp"
#include "core/history_recording.hpp"
#include "directory/car_file.hpp"
#include "directory/car_history.hpp"
#include "text/date.hpp"
#include "directory/directory_file.hpp"

namespace kelvoran {

namespace {

constexpr int carChannel = 1;
constexpr int directoryChannel = 2;
constexpr int answerColumn = 30;
constexpr int refusalRow = 19;

struct FormText {
    int row, column;
    const char* text;
};

// The prompts end in column 28; the answers start in column 30.
constexpr FormText formTexts[] = {
    {9, 10, "Please enter the make, model, year, and current mileage"},
    {10, 10, "of the car you wish to add.  Press {ENTER} 4 times to quit."},
    {14, 20, "Car Make:"},
    {15, 19, "Car Model:"},
    {16, 20, "Car Year:"},
    {17, 7, "Car's Current Mileage:"},
};

void drawForm(Screen& screen) {
    useColours(screen, colours::addCarForm);
    screen.clearWindow();
    const auto& banner = addCarBanner();
    for (int line = 0; line < static_cast<int>(banner.size()); ++line) writeCentred(screen, 2 + line, banner[line]);
    for (const FormText& text : formTexts) writeAt(screen, text.row, text.column, text.text);
}

void askAnswers(ProgramContext& program) {
    CurrentCar& car = program.state.car;
    Console& console = program.console;
    Screen& screen = program.screen;
    screen.moveCursor(14, answerColumn);
    car.make = lineInputText(console, "");
    screen.moveCursor(15, answerColumn);
    car.model = lineInputText(console, "");
    screen.moveCursor(16, answerColumn);
    car.year = lineInputText(console, "");
    screen.moveCursor(17, answerColumn);
    car.currentMileage = lineInputNumber(console, "");
}

// True when a file of this name is in the directory, in any letter case.
bool carFileExists(ProgramContext& program, const std::string& name) {
    try {
        program.channels.open(name, carChannel, ChannelMode::reading);
    } catch (const RunError& error) {
        if (error.number() == err::fileNotFound) return false;
        throw;
    }
    program.channels.close(carChannel);
    return true;
}

// The car file is complete before the directory lists it. When the directory
// cannot be written, the new car file goes again: a car is added whole or not.
void writeNewCar(ProgramContext& program, const std::string& name) {
    ProgramState& state = program.state;
    Channels& channels = program.channels;
    channels.open(name, carChannel, ChannelMode::writing);
    OpenChannel carFile(channels, carChannel);
    writeSchedule(program, carChannel, &state.car.currentMileage);
    carFile.close();
    const CarDirectory before = state.directory;
    try {
        // The entry is kept in memory too, so that a directory not read again
        // since (a car added for a missing car file) lists the car as the file does.
        ++state.directory.count;
        state.entry(state.directory.count) = {state.car.make, state.car.model, state.car.year};
        channels.open(directoryFileName, directoryChannel, ChannelMode::writing);
        OpenChannel directoryFile(channels, directoryChannel);
        writeDirectory(program, directoryChannel);
        directoryFile.close();
    } catch (const RunError&) {
        state.directory = before;
        try {
            channels.deleteFile(name);
        } catch (const RunError&) {
            // The error that stopped the adding is the one to report.
        }
        throw;
    }
}

}  // namespace

bool addCar(ProgramContext& program) {
    ProgramState& state = program.state;
    if (state.directory.count >= maxCars) {
        showRefusal(program, "Can not add anymore cars (10 max.).");
        return false;
    }
    std::string refusal;  // why the last answers were refused, shown under the form
    for (;;) {
        drawForm(program.screen);
        if (!refusal.empty()) writeCentred(program.screen, refusalRow, refusal);
        refusal.clear();
        askAnswers(program);
        CurrentCar& car = state.car;
        if (car.make.empty() && car.model.empty() && state.directory.count > 0) return false;
        if (car.make.empty() || car.model.empty()) continue;
        const std::string name = carFileName(car);
        if (!isPlainFileName(name)) {
            program.console.beep();
            continue;
        }
        // Another car's schedule may live under the same name: it stays. A file
        // that no listed car owns (left by an adding that was killed) is replaced;
        // a link never is: the user made it to keep a file elsewhere.
        if (program.channels.isLink(name) ||
            (carFileExists(program, name) && isListedCarFile(state, state.directory.count, name))) {
            program.console.beep();
            refusal = "A car with the file " + name + " exists already.";
            continue;
        }
        writeNewCar(program, name);
        forgetCarIntervals(program, name);  // rows left by hand, or by a delete that could not take them out
        forgetCarUnit(program, name);
        HistoryRecord added = carHistoryRecord(program, historyEvent::added);
        added.mileage = std::to_string(car.currentMileage);
        added.date = dateText(program.console.today());
        recordInHistory(program, {added});
        return true;
    }
}

}  // namespace kelvoran
