#include "directory/delete_car.hpp"

#include <string>

#include "console/keys.hpp"
#include "errors/errors.hpp"
#include "files/channels.hpp"
#include "text/text_ops.hpp"
#include "core/screen_text.hpp"
#include "core/colour_roles.hpp"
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

constexpr int directoryChannel = 1;
constexpr int promptColumn = 6;

bool confirmed(ProgramContext& program, int number) {
    Screen& screen = program.screen;
    useColours(screen, colours::directoryPage);
    screen.moveCursor(number + 6, promptColumn);
    screen.writeText("Delete (Y/N)? =>");
    // Escape backs out here as on every other screen. A cursor or function key,
    // or Tab, is pressed on the way somewhere else, never as an answer: the
    // prompt waits on. Any other key confirms.
    std::string key;
    do key = program.console.waitKey();
    while (keys::isExtended(key) || key == keys::tab);
    if (key != "N" && key != "n" && key != keys::escape) return true;
    screen.moveCursor(number + 6, promptColumn);
    screen.writeText(blanks(17));
    return false;
}

// A file that is already gone (removed by hand, or shared with a car deleted
// before) counts as removed. A file that a car still listed shares (their texts
// reduce to one name, as in a car added again for its missing file) holds that
// car's schedule and stays.
void removeCarFile(ProgramContext& program, const std::string& name) {
    if (isListedCarFile(program.state, program.state.directory.count, name)) return;
    try {
        program.channels.deleteFile(name);
    } catch (const RunError& error) {
        if (error.number() != err::fileNotFound) throw;
    }
    forgetCarIntervals(program, name);
    forgetCarUnit(program, name);
}

}  // namespace

void deleteCar(ProgramContext& program, int number) {
    ProgramState& state = program.state;
    CarDirectory& directory = state.directory;
    if (directory.count <= 0) {
        showRefusal(program, "No cars are currently in the directory.");
        return;
    }
    if (!confirmed(program, number)) return;
    // The only car is never deleted.
    if (directory.count == 1) return;
    const DirectoryEntry& deleted = state.entry(number);
    state.car.make = deleted.make;
    state.car.model = deleted.model;
    state.car.year = deleted.year;
    // As the directory lists it, before it goes; its earlier records stay.
    HistoryRecord deletedCar = carHistoryRecord(program, historyEvent::deleted);
    deletedCar.date = dateText(program.console.today());
    // A name that would reach outside the directory is refused before anything changes.
    const std::string name = carFileName(state.car);
    if (!isPlainFileName(name)) raiseError(err::badFileName);
    for (int j = number; j < directory.count; ++j) state.entry(j) = state.entry(j + 1);
    --directory.count;
    // The directory first: a stop between the two leaves an unlisted car file,
    // which adding that car again replaces, never a listed car without its file.
    program.channels.open(directoryFileName, directoryChannel, ChannelMode::writing);
    OpenChannel file(program.channels, directoryChannel);
    writeDirectory(program, directoryChannel);
    file.close();
    removeCarFile(program, name);
    recordInHistory(program, {deletedCar});
}

}  // namespace kelvoran
