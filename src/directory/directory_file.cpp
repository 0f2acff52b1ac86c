#include "directory/directory_file.hpp"

#include "errors/errors.hpp"
#include "directory/add_car.hpp"
#include "directory/car_file.hpp"
#include "directory/default_schedule.hpp"
#include "files/text_items.hpp"

namespace kelvoran {

namespace {

constexpr int directoryChannel = 1;

void loadDefaultSchedule(ProgramState& state) {
    for (int i = 1; i <= itemCount; ++i) {
        state.item(i).partName = defaultSchedule[i - 1].partName;
        state.item(i).interval = defaultSchedule[i - 1].interval;
    }
}

}  // namespace

void loadDirectory(ProgramContext& program) {
    armErrorRoute(program);
    ProgramState& state = program.state;
    loadDefaultSchedule(state);
    Channels& channels = program.channels;
    // The first run has no directory file: the add-car form creates it.
    retrying(program, missingFileRecovery, [&] { channels.open(directoryFileName, directoryChannel, ChannelMode::reading); });
    OpenChannel file(channels, directoryChannel);
    // Read whole before it replaces the directory in memory: a damaged file
    // leaves the directory as it was.
    CarDirectory read = state.directory;
    const std::int16_t count = channels.readInt16(directoryChannel);
    // The directory holds at most ten cars: any other count is a damaged file.
    if (count < 0 || count > maxCars) raiseError(err::overflow, directoryFileName);
    read.count = count;
    for (int i = 0; i < count; ++i) {
        DirectoryEntry& entry = read.entries.at(i);
        entry.make = channels.readText(directoryChannel);
        entry.model = channels.readText(directoryChannel);
        entry.year = channels.readText(directoryChannel);
    }
    file.close();
    state.directory = read;
}

void writeDirectory(ProgramContext& program, int channel) {
    Channels& channels = program.channels;
    ProgramState& state = program.state;
    channels.write(channel, std::int64_t{state.directory.count}, true);
    for (int i = 1; i <= state.directory.count; ++i) {
        writeTextItem(channels, channel, state.entry(i).make, EndBlanks::kept);
        writeTextItem(channels, channel, state.entry(i).model, EndBlanks::kept);
        writeTextItem(channels, channel, state.entry(i).year, EndBlanks::kept);
    }
}

}  // namespace kelvoran
