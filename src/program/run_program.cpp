#include "program/run_program.hpp"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/host_files.hpp"
#include "text/text_ops.hpp"

#include "core/error_route.hpp"
#include "core/welcome_screen.hpp"
#include "directory/add_car.hpp"
#include "directory/directory_file.hpp"
#include "directory/directory_screen.hpp"
#include "program/main_menu.hpp"
#include "reports/printer_dialogue.hpp"

namespace kelvoran {

namespace {

// A signal or Break ends the program wherever the user is: what F3 or F5 has
// recorded, and leaving them would have saved, is saved first. A save that
// fails has left the old file whole, and the end goes on as it was.
void keepRecordedWork(ProgramContext& program) {
    if (!program.state.scheduleUnsaved) return;
    try {
        saveRecordedWork(program, HistoryNotice::never);
    } catch (const RunError&) {
    }
}

// Without a directory file the program starts with the form of the first car,
// which is saved only once the user has typed it all: a directory that takes
// no new file is said at once instead.
bool refusesTheFirstCar(HostFiles& files, const DataLocation& data) {
    std::vector<std::string> names;
    if (files.listDirectory(names) != 0) return false;
    for (const std::string& name : names) {
        if (upperCase(name) == directoryFileName) return false;
    }
    const int error = files.tryCreating();
    if (error == 0) return false;
    std::fprintf(stderr, "kelvoran: cannot create files in %s (%s): the first car could not be saved there\n",
                 data.name().c_str(), std::strerror(error));
    return true;
}

}  // namespace

int runWithLastGuard(ProgramContext& program, const std::function<void()>& body) {
    return runGuarded(program, [&] {
        try {
            body();
        } catch (const PrinterGivenUp&) {
            // Only the print menu takes the printer being given up.
            raiseError(err::deviceFault);
        } catch (const ProgramEnd& end) {
            // STOP and the error end save nothing: they are the route's, outside this body.
            if (end.fromOutside()) keepRecordedWork(program);
            throw;
        }
    });
}

std::string dataInUse(const DataLocation& data, const DataLock& lock) {
    std::string holder;
    if (lock.holder() > 0) holder = " (process " + std::to_string(lock.holder()) + ")";
    return "the data in " + data.name() + " is in use by another kelvoran" + holder;
}

std::optional<DataLock> claimDataDirectory(HostFiles& files, const DataLocation& data) {
    DataLock lock;
    if (lock.outcome() == DataLock::Outcome::busy) {
        std::fprintf(stderr, "kelvoran: %s\n", dataInUse(data, lock).c_str());
        return std::nullopt;
    }
    if (lock.outcome() == DataLock::Outcome::held) files.removeLeftTemporaries();
    if (refusesTheFirstCar(files, data)) return std::nullopt;
    return lock;
}

int runProgram(ProgramContext& program, const DataLocation& data) {
    // A stop's message names its file as the commands do.
    program.route.fileInMessage = [data](std::string_view file) { return data.fileName(file); };
    return runWithLastGuard(program, [&program] {
        showWelcomeScreen(program);
        // The list is empty when the first car is asked for, so the form
        // cannot be left without one here.
        loadDirectory(program);
        for (;;) {
            try {
                directoryScreen(program);
                mainMenuLoop(program);
            } catch (const BackToDirectory&) {
                // A missing car file's form was left without a car.
            }
        }
    });
}

}  // namespace kelvoran
