// The whole program: start-up, the directory screen and the main menu.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/program_context.hpp"
#include "files/data_lock.hpp"
#include "program/data_location.hpp"

namespace kelvoran {

class HostFiles;

// Before the terminal is taken: the lock of the data directory (the current
// one), to be held for the whole run, and under it the removal of the
// temporary files that a killed run left. Empty when another screen program
// holds the directory: the refusal is then on standard error and no file was
// changed. Where the directory cannot be locked the program runs unlocked and
// leaves temporary files alone, since another may be writing them. Empty too,
// said on standard error, on a first run (no directory file) in a directory
// where no file can be created: the first car could not be saved.
std::optional<DataLock> claimDataDirectory(HostFiles& files, const DataLocation& data);

// What a busy lock says: "the data in DIR is in use by another kelvoran (process N)".
std::string dataInUse(const DataLocation& data, const DataLock& lock);

// Runs the whole program: welcome, directory, main menu; returns the exit status.
int runProgram(ProgramContext& program, const DataLocation& data = DataLocation());

// The body run as the program runs it: every error handled, every end taken
// through finishRun, and a printer given up outside the print menu ending as
// the fault it was.
int runWithLastGuard(ProgramContext& program, const std::function<void()>& body);

}  // namespace kelvoran
