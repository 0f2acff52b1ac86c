// What the commands that read or write INTERVALS.CSV share: the file read and
// written with its troubles named, and the lock a writing command takes.
#pragma once

#include <optional>

#include "files/data_lock.hpp"
#include "files/intervals_file.hpp"
#include "program/command_runner.hpp"

namespace kelvoran {

// The table of INTERVALS.CSV; none without the file. A file that cannot be
// read or is damaged ends the command, named.
std::optional<TimeIntervals> readCommandIntervals(CommandData& data);

// Replaces INTERVALS.CSV with the table, or ends the command, named.
void writeCommandIntervals(CommandData& data, const TimeIntervals& intervals);

// The data directory's lock, for a command that writes: none when a screen
// program holds it, the refusal then said on standard error (the command's
// status is 1). Taken before the command reads what it changes.
std::optional<DataLock> lockForWriting(CommandData& data);

}  // namespace kelvoran
