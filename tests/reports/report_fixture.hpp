// What the report tests share: a program whose printer is a file in the test's
// directory, a car whose items each test sets, a host whose printer can be kept
// offline and made to fault, and a record of what row 24 showed at each render.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "files/host_files.hpp"
#include "program/run_program.hpp"
#include "reports/report_frame.hpp"
#include "support/data_directory.hpp"
#include "support/data_files.hpp"
#include "support/memory_backend.hpp"

namespace kelvoran::testing {

// A cost as the car file holds it.
inline Money costOf(const char* text) { return toMoney(readNumber(text)); }

// A line of a report: each text at its column, blanks between, nothing after.
inline std::string line(std::initializer_list<std::pair<int, std::string>> parts) {
    std::string text;
    for (const auto& [column, part] : parts) {
        text.resize(std::max<std::size_t>(text.size(), column - 1), ' ');
        text.replace(column - 1, part.size(), part);
    }
    return text;
}

// Every screen the user was shown, with the clock at that moment.
class RecordingBackend : public MemoryBackend {
public:
    struct Frame {
        double at;
        ScreenImage image;
        std::string row(int r) const {
            std::string text;
            for (int c = 1; c <= Screen::columns; ++c) text += static_cast<char>(image.at(r, c).code);
            return text;
        }
    };
    void present(const Screen& screen) override {
        MemoryBackend::present(screen);
        frames.push_back({monotonicSeconds(), shown()});
    }
    // A signal that the next wait for a device receives: it ends the program
    // from there, as the terminal's waits do.
    bool waitForDevice(int fd, short events, double seconds) override {
        if (signalInWait != 0) throw ProgramEnd{128 + std::exchange(signalInWait, 0)};
        return MemoryBackend::waitForDevice(fd, events, seconds);
    }
    std::vector<Frame> frames;
    int signalInWait = 0;
};

// The real host, with a printer that stays offline until the clock reaches
// onlineAt and that faults once when the bytes faultOn are sent, and a disk
// whose renames can be made to fail.
class TestHost : public HostFiles {
public:
    explicit TestHost(MemoryBackend& backend) : backend_(backend) {}
    double onlineAt = 0;
    std::string faultOn;
    int renameError = 0;
    int spoolerError = 0;  // the next spooler's exit, as the host reports it
    pid_t spooler = -1;    // the last spooler started

    int spawnSpooler(const std::string& command, int& fd, pid_t& pid) override {
        const int error = HostFiles::spawnSpooler(command, fd, pid);
        if (error == 0) spooler = pid;
        return error;
    }
    int waitSpooler(pid_t pid) override {
        const int error = HostFiles::waitSpooler(pid);
        return spoolerError != 0 ? std::exchange(spoolerError, 0) : error;
    }
    int rename(const std::string& from, const std::string& to) override {
        return renameError != 0 ? renameError : HostFiles::rename(from, to);
    }
    int openAppend(const std::string& path, int& fd) override {
        if (backend_.monotonicSeconds() < onlineAt) return ENOENT;
        return HostFiles::openAppend(path, fd);
    }
    int writeNow(int fd, std::string_view bytes, std::size_t& taken) override {
        if (!faultOn.empty() && bytes == faultOn) {
            faultOn.clear();
            taken = 0;
            return EIO;
        }
        return HostFiles::writeNow(fd, bytes, taken);
    }

private:
    MemoryBackend& backend_;
};

inline const std::string printerFile = "printer.out";

class ReportFixture : public ::testing::Test {
protected:
    ReportFixture() {
        backend.keysAfterRender = true;
        backend.date = {2026, 12, 21};
        state.car = {"FORD", "TAURUS", "1990", 40000, 35000};
        // Serviced at the last known mileage, due long after the current one.
        for (int number = 1; number <= itemCount; ++number)
            state.item(number) = {"Item " + std::to_string(number), 100000, "", 35000, "", Money(), 5000};
    }

    MaintenanceItem& item(int number) { return state.item(number); }

    // One report written into a channel opened on the destination; the bytes that arrived.
    std::string reportOn(void (*report)(ProgramContext&), const std::string& destination) {
        const std::string file = destination == printerDestination ? printerFile : destination;
        std::filesystem::remove(file);
        state.reportDestination = destination;
        program.channels.open(destination, reportChannel, ChannelMode::writing);
        report(program);
        program.channels.close(reportChannel);
        return readFile(file);
    }

    // The directory file and the car file of the schedule in memory, for a
    // whole run that picks the car and types its mileage.
    void haveCarOnDisk() {
        writeFile("KELVORAN.CFG", directoryBytes({{"Ford", "Taurus", "1990"}}));
        std::string bytes;
        for (const MaintenanceItem& i : state.schedule)
            bytes += i.partName + "\r\n" + printItem(std::int64_t{i.interval}) + "\r\n" + i.lastDate + "\r\n" +
                     printItem(std::int64_t{i.lastMileage}) + "\r\n" + i.place + "\r\n" + printItem(i.cost) + "\r\n";
        writeFile("FORDTAUR.90", bytes);
        backend.press(" ");  // welcome
        backend.press(keys::enter);
        backend.type("40000");
        backend.press(keys::enter);
    }
    // Runs the program until it ends (its exit status) or the keys run out (-1).
    int run() {
        try {
            return runProgram(program);
        } catch (const KeysExhausted&) {
            return -1;
        }
    }
    void pressAll(std::initializer_list<std::string> keyTexts) {
        for (const auto& key : keyTexts) backend.press(key);
    }
    // The screen as of the last render point.
    std::string row(int r) const { return backend.rowText(r); }
    bool screenShows(const std::string& wanted) const {
        for (int r = 1; r <= 25; ++r)
            if (row(r).find(wanted) != std::string::npos) return true;
        return false;
    }

    DataDirectory directory;
    RecordingBackend backend;
    Console console{backend};
    TestHost host{backend};
    ProgramContext program{console, host, PrinterSettings{printerFile}};
    ProgramState& state = program.state;
};

}  // namespace kelvoran::testing
