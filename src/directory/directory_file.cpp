#include "directory/directory_file.hpp"

#include "errors/errors.hpp"
#include "core/error_route.hpp"
#include "directory/car_file.hpp"
#include "directory/safe_text.hpp"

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

void loadDirectory(Program& program) {
    armErrorRoute(program);
    ProgramState& state = program.state;
    loadDefaultSchedule(state);
    Channels& channels = program.channels;
    // The first run has no directory file: the add-car form creates it.
    retrying(program, [&] { channels.open("kelvoran.cfg", directoryChannel, ChannelMode::reading); });
    const std::int16_t count = channels.readInt16(directoryChannel);
    // The directory holds at most ten cars: any other count is a damaged file,
    // and the directory in memory stays as it was.
    if (count < 0 || count > maxCars) {
        channels.close(directoryChannel);
        raiseError(err::overflow);
    }
    state.directory.count = count;
    for (int i = 1; i <= count; ++i) {
        DirectoryEntry& entry = state.entry(i);
        entry.make = channels.readText(directoryChannel);
        entry.model = channels.readText(directoryChannel);
        entry.year = channels.readText(directoryChannel);
    }
    channels.close(directoryChannel);
}

void writeDirectory(Program& program, int channel) {
    Channels& channels = program.channels;
    ProgramState& state = program.state;
    channels.write(channel, std::int64_t{state.directory.count}, true);
    for (int i = 1; i <= state.directory.count; ++i) {
        writeSafeText(channels, channel, state.entry(i).make);
        writeSafeText(channels, channel, state.entry(i).model);
        writeSafeText(channels, channel, state.entry(i).year);
    }
}

}  // namespace kelvoran
