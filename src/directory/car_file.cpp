/*
 * Moves the current car's schedule between memory and its car file. Each item is six values in a
 * fixed order, which loadCarFile and writeSchedule must keep in step. The file name is derived
 * afresh from the car's make and model at each load and save, and both use channel 1.
 */
#include "directory/car_file.hpp"

#include "files/text_items.hpp"
#include "directory/add_car.hpp"

namespace kelvoran {

namespace {

constexpr int carChannel = 1;

}  // namespace

std::string carFileName(CurrentCar& car) {
    // Stored back first, so that the name is built from the normalised texts and the car in memory
    // agrees with it.
    car.make = normalisedCarText(car.make);
    car.model = normalisedCarText(car.model);
    return carFileNameOf(car);
}

bool isListedCarFile(const ProgramState& state, int entries, std::string_view name) {
    return entryHolding(state.directory, entries, name, NameMatch::anyCase).has_value();
}

void loadCarFile(ProgramContext& program) {
    Channels& channels = program.channels;
    // After the add-car form the name is derived again: loading goes on with the added car.
    retrying(program, missingFileRecovery, [&] { channels.open(carFileName(program.state.car), carChannel, ChannelMode::reading); });
    OpenChannel file(channels, carChannel);
    // Read whole before it replaces the schedule in memory.
    auto schedule = program.state.schedule;
    // Filled in the copy; a read that throws partway never reaches the assignment below.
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
    // Reached only once writing and closing have succeeded; an error before leaves the flag as it
    // was.
    program.state.scheduleUnsaved = false;
}

void writeSchedule(ProgramContext& program, int channel, const std::int32_t* startingMileage) {
    Channels& channels = program.channels;
    // Given a starting mileage of 52000, every item gets last mileage 52000 and an empty date and
    // place, while part name, interval and cost still come from memory.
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
