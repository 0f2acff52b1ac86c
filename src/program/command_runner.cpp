/*
 * Runs a command's work without a terminal and turns whatever it throws into one line on standard
 * error and an exit status. runCommand() builds a CommandData, and the work asks it for cars,
 * files and output. Car numbers go through car(), which reads the directory on first use, and
 * loadCar() puts its car into the shared program state, where the next call replaces it. Along the
 * way inUse_ holds the name of the last file asked for, from which trouble() names the file an
 * error belongs to.
 */
#include "program/command_runner.hpp"

#include <csignal>
#include <cstdio>

#include "core/car_identity.hpp"
#include "directory/car_file.hpp"
#include "directory/directory_file.hpp"
#include "errors/errors.hpp"
#include "files/current_records.hpp"
#include "files/host_files.hpp"
#include "files/output_stream.hpp"
#include "program/run_program.hpp"
#include "text/cp437.hpp"

namespace kelvoran {

void tellUser(const std::string& message) { std::fprintf(stderr, "kelvoran: %s\n", message.c_str()); }

CommandData::CommandData(DataLocation location)
    : program_(console_, systemHostFiles()), location_(std::move(location)) {
    // Nobody can answer a dialogue: the error route raises the error instead.
    program_.route.dialogues = false;
}

void CommandData::loadDirectory() {
    if (directoryLoaded_) return;
    // Set before the read, so that an error raised in the middle of it is named as the
    // directory's. The flag below is set only once the read has succeeded.
    inUse_ = directoryFileName;
    // Qualified, because the plain name would find this member function, which takes no argument.
    kelvoran::loadDirectory(program_);
    directoryLoaded_ = true;
}

int CommandData::car(int number) {
    loadDirectory();
    const int count = program_.state.directory.count;
    if (number < 1 || number > count) {
        throw CommandFailure{"there is no car " + std::to_string(number) + " in the directory (it lists " +
                             std::to_string(count) + ")"};
    }
    return number;
}

std::vector<int> CommandData::cars(std::optional<int> number) {
    // A single number is checked by car(); without one, an empty directory gives an empty list and
    // no failure.
    if (number) return {car(*number)};
    loadDirectory();
    std::vector<int> every;
    for (int entry = 1; entry <= program_.state.directory.count; ++entry) every.push_back(entry);
    return every;
}

std::string CommandData::carFile(int number) {
    return carFileNameOf(program_.state.entry(car(number)));
}

std::string CommandData::loadCar(int number) {
    // carFile() may set inUse_ to the directory while it loads it; this assignment comes after
    // that and leaves the car's own file named.
    inUse_ = carFile(number);
    const DirectoryEntry& entry = program_.state.entry(number);
    program_.state.car = {entry.make, entry.model, entry.year};
    loadCarFile(program_);
    return inUse_;
}

void CommandData::readCountingRecords(const std::vector<int>& cars, const HistoryVisit& visit, std::string_view event) {
    std::vector<std::string> carFiles;
    // carFile() gives code page 437, and the history is matched by names in UTF-8.
    for (const int number : cars) carFiles.push_back(cp437ToUtf8(carFile(number)));
    CountingRecords::ofCars(program_.files, std::move(carFiles)).visit(program_.files, visit, event);
}

void CommandData::claimForWriting() {
    if (lock_) return;
    DataLock lock;
    if (lock.outcome() == DataLock::Outcome::busy) throw CommandFailure{dataInUse(location_, lock)};
    lock_.emplace(std::move(lock));
}

void CommandData::writeOut(std::string_view text) {
    writeOut([&] { OutputStream(program_.files, 1).write(text, false); });
}

void CommandData::writeOut(const std::function<void()>& write) {
    // Text still in stdio's buffer goes out first, ahead of what is written to the descriptor
    // directly.
    std::fflush(stdout);
    try {
        write();
    } catch (const RunError& error) {
        // An overflow is arithmetic on the data (a report's total beyond the
        // money range), never the output's: the file in use is named.
        if (error.number() == err::overflow) throw;
        // Thrown as a CommandFailure so that trouble() does not put the blame on the data file
        // read last.
        throw CommandFailure{"standard output: " + errorMessage(error.number())};
    }
}

std::string CommandData::trouble(int errorNumber) const {
    // No file has been asked for yet, so there is none to name.
    if (inUse_.empty()) return errorMessage(errorNumber);
    const std::string file = location_.fileName(inUse_) + ": ";
    if (errorNumber == err::fileNotFound) return file + "not found";
    // Bytes other than the program writes: cut short, or a number out of range.
    const bool damaged = errorNumber == err::inputPastEnd || errorNumber == err::overflow;
    return file + (damaged ? "damaged: " : "") + errorMessage(errorNumber);
}

int runCommand(const DataLocation& location, int troubleStatus, const std::function<int(CommandData&)>& work) {
    // Built outside the try block, so that the handlers can still ask it for trouble().
    CommandData data(location);
    try {
        return work(data);
    } catch (const CommandFailure& failure) {
        tellUser(failure.message);
    } catch (const RunError& error) {
        tellUser(data.trouble(error.number()));
    } catch (const HistoryError& error) {
        tellUser(location.fileName(error.file()) + ": " + error.reason());
    } catch (const OutputClosed&) {
        return 128 + SIGPIPE;
    }
    return troubleStatus;
}

}  // namespace kelvoran
