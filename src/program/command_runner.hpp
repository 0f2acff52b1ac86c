// The one way a command runs: it asks for what it needs (the directory, a car,
// the history, standard output) and gets it, or the command ends with one line
// on standard error naming what was wrong, and the command's trouble status.
// The export, for one:
//
//     std::string csv = header;
//     for (const int number : data.cars(arguments.number("car"))) {
//         data.loadCar(number);
//         csv += carRows(data.state(), number);
//     }
//     data.writeOut(csv);
//     return 0;
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/headless_backend.hpp"
#include "core/program_context.hpp"
#include "files/data_lock.hpp"
#include "files/history_file.hpp"
#include "program/data_location.hpp"

namespace kelvoran {

// A trouble the command names itself ("there is no car 3 ..."): the message on
// standard error, and the command's trouble status.
struct CommandFailure {
    std::string message;
};

// "kelvoran: message" on standard error: a warning, or the line of a trouble.
void tellUser(const std::string& message);

// The data of the data directory, without a terminal; each file is read when
// the command first asks for what it holds.
class CommandData {
public:
    explicit CommandData(DataLocation location);
    CommandData(const CommandData&) = delete;
    CommandData& operator=(const CommandData&) = delete;

    ProgramContext& program() { return program_; }
    ProgramState& state() { return program_.state; }
    const DataLocation& location() const { return location_; }

    // Entry `number` of the directory; a CommandFailure for one it does not list.
    int car(int number);
    // The cars asked for: entry `number`, or every entry when none.
    std::vector<int> cars(std::optional<int> number);
    // The car file name of entry `number` (code page 437).
    std::string carFile(int number);
    // Loads entry `number`'s car file as the current car; returns its name.
    std::string loadCar(int number);

    // The records of the history that count now for these entries' cars (see
    // CountingRecords), in one pair of passes; with an event, only its
    // records. No history is an empty one, and one that cannot be read ends
    // the command, named.
    void readCountingRecords(const std::vector<int>& cars, const HistoryVisit& visit, std::string_view event = {});

    // For a command that writes: the data directory's lock, held until the
    // command ends; a CommandFailure saying so while a screen program holds
    // it. Where the directory cannot be locked the command goes on, as the
    // screen program does.
    void claimForWriting();

    // Text on standard output in one write.
    void writeOut(std::string_view text);
    // Whatever writes standard output, such as a channel on it. A write that
    // fails is named as standard output's; a reader that has gone ends the
    // command quietly.
    void writeOut(const std::function<void()>& write);

    // What a RunError raised while the command ran says: the data file in use
    // named with what was wrong with it.
    std::string trouble(int errorNumber) const;

private:
    void loadDirectory();

    HeadlessBackend backend_;
    Console console_{backend_};
    ProgramContext program_;
    DataLocation location_;
    bool directoryLoaded_ = false;
    std::optional<DataLock> lock_;
    std::string inUse_;  // the data file being read (code page 437)
};

// Runs a command's work on the data: the status it returns; or, after the line
// naming what was wrong, troubleStatus (a missing, damaged or unreadable file,
// a car not listed, standard output that cannot be written); or 128 + SIGPIPE,
// quietly, as a program ended by the broken pipe, when the reader of standard
// output has gone.
int runCommand(const DataLocation& location, int troubleStatus, const std::function<int(CommandData&)>& work);

}  // namespace kelvoran
