/*
 * Gives commands the interval table and the data lock, turning an IntervalsError into a
 * CommandFailure that carries the file's name as the data location spells it.
 */
#include "program/command_intervals.hpp"

#include "program/run_program.hpp"

namespace kelvoran {

namespace {

[[noreturn]] void raiseNamed(CommandData& data, const IntervalsError& error) {
    throw CommandFailure{data.location().fileName(error.file()) + ": " + error.reason()};
}

}  // namespace

std::optional<TimeIntervals> readCommandIntervals(CommandData& data) {
    try {
        return readIntervals(data.program().files);
    } catch (const IntervalsError& error) {
        // raiseNamed never returns, so the function cannot run off its end without a value.
        raiseNamed(data, error);
    }
}

void writeCommandIntervals(CommandData& data, const TimeIntervals& intervals) {
    try {
        writeIntervals(data.program().files, intervals);
    } catch (const IntervalsError& error) {
        raiseNamed(data, error);
    }
}

std::optional<DataLock> lockForWriting(CommandData& data) {
    return claimDataDirectory(data.program().files, data.location());
}

}  // namespace kelvoran
