/*
 * Turns a car into a file name and moves its schedule between that file and memory. Loading reads
 * six values per item into a copy and then replaces the schedule; saving and adding a car both
 * write through writeSchedule, so its order and the reading order must stay the same. Deriving a
 * name also rewrites the make and model of the car passed in.
 */
#include "directory/car_file.hpp"

#include "files/text_items.hpp"
#include "text/text_ops.hpp"
#include "directory/add_car.hpp"

namespace kelvoran {

namespace {

constexpr int carChannel = 1;

// Upper case, no blanks, padded with "_" to at least four characters.
void normalise(std::string& text) {
    std::string blank = " ";
    text = removeAllOf(upperCase(text), blank);
    // The name rule then has four characters to take: "AB" becomes "AB__" and an empty text
    // "____".
    if (text.size() < 4) text.append(4 - text.size(), '_');
}

}  // namespace

std::string removeAllOf(std::string_view text, std::string& what) {
    if (what.empty()) what = " ";
    std::string result(text);
    std::erase(result, what.front());
    return result;
}

// Make "Ab c", model "Roadster" and year "1994" give "ABC_ROAD.94", while the car keeps the whole
// "ROADSTER". Cars whose models differ only after the fourth character therefore share a file
// name. The year is not normalised.
std::string carFileName(CurrentCar& car) {
    normalise(car.make);
    normalise(car.model);
    return leftPart(car.make, 4) + leftPart(car.model, 4) + "." + rightPart(car.year, 2);
}

bool isListedCarFile(const ProgramState& state, int entries, std::string_view name) {
    for (int i = 0; i < entries; ++i) {
        const DirectoryEntry& entry = state.directory.entries.at(i);
        // A copy, because carFileName would otherwise rewrite the directory's own texts.
        CurrentCar other{entry.make, entry.model, entry.year};
        if (upperCase(carFileName(other)) == upperCase(name)) return true;
    }
    return false;
}

void loadCarFile(ProgramContext& program) {
    Channels& channels = program.channels;
    // After the add-car form the name is derived again: loading goes on with the added car.
    retrying(program, missingFileRecovery, [&] { channels.open(carFileName(program.state.car), carChannel, ChannelMode::reading); });
    OpenChannel file(channels, carChannel);
    // Read whole before it replaces the schedule in memory.
    auto schedule = program.state.schedule;
    for (MaintenanceItem& item : schedule) {
        item.partName = channels.readText(carChannel);
        item.interval = channels.readInt32(carChannel);
        item.lastDate = channels.readText(carChannel);
        item.lastMileage = channels.readInt32(carChannel);
        item.place = channels.readText(carChannel);
        item.cost = channels.readMoney(carChannel);
    }
    file.close();
    program.state.schedule = schedule;
}

void saveCarFile(ProgramContext& program) {
    program.channels.open(carFileName(program.state.car), carChannel, ChannelMode::writing);
    OpenChannel file(program.channels, carChannel);
    writeSchedule(program, carChannel);
    file.close();
    // Reached only when opening, writing and closing raised nothing, so a failed save leaves the
    // flag as it was.
    program.state.scheduleUnsaved = false;
}

void writeSchedule(ProgramContext& program, int channel, const std::int32_t* startingMileage) {
    Channels& channels = program.channels;
    const bool newCar = startingMileage != nullptr;
    for (const MaintenanceItem& item : program.state.schedule) {
        writeTextItem(channels, channel, item.partName);
        channels.write(channel, std::int64_t{item.interval}, true);
        writeTextItem(channels, channel, newCar ? "" : item.lastDate);
        channels.write(channel, std::int64_t{newCar ? *startingMileage : item.lastMileage}, true);
        writeTextItem(channels, channel, newCar ? "" : item.place);
        channels.write(channel, item.cost, true);
    }
}

}  // namespace kelvoran
