// A whole program on the in-memory backend, run in a fresh data directory on
// the fake host, its printer a file there. The tests read what the user saw:
// the screen as of the last render point. OnDirectoryScreen, OnStatusScreen and
// ReportFixture are the same program started where the car list, the editing
// and the report tests begin.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/car_identity.hpp"
#include "program/run_program.hpp"
#include "reports/report_frame.hpp"
#include "support/data_directory.hpp"
#include "support/data_files.hpp"
#include "support/fake_host_files.hpp"
#include "support/memory_backend.hpp"
#include "support/row_text.hpp"

namespace kelvoran::testing {

inline const std::string printerFile = "printer.out";

class ProgramFixture : public ::testing::Test {
protected:
    ProgramFixture() {
        backend.keysAfterRender = true;
    }

    // Runs the program until it ends (its exit status) or the keys run out (-1).
    int run() {
        try {
            return runProgram(program);
        } catch (const KeysExhausted&) {
            return -1;
        }
    }

    static void writeFile(const std::string& name, const std::string& bytes) { testing::writeFile(name, bytes); }
    static std::string readFile(const std::string& name) { return testing::readFile(name); }
    static std::vector<std::string> files() { return testing::files(); }
    // Works one directory further down, so that "../" names stay inside the test's own.
    static void enterSubdirectory() {
        std::filesystem::create_directory("inner");
        std::filesystem::current_path("inner");
    }

    // Cars listed in the directory file, each with its car file.
    void haveCars(const std::vector<Car>& cars, int mileage = 900) {
        writeFile("KELVORAN.CFG", directoryBytes(cars));
        for (const Car& car : cars) writeFile(carFileNameOf(car.make, car.model, car.year), carFileBytes(mileage));
    }
    // Keys that fill the add-car form.
    void answerForm(const std::string& make, const std::string& model, const std::string& year,
                    const std::string& mileage) {
        for (const std::string* answer : {&make, &model, &year, &mileage}) {
            backend.type(*answer);
            backend.press(keys::enter);
        }
    }
    void pressAll(std::initializer_list<std::string> keyTexts) {
        for (const auto& key : keyTexts) backend.press(key);
    }

    // What the user sees once a screen drawn without a wait is shown: the
    // render point of the next wait.
    void render() { backend.present(screen); }

    std::string row(int r) const { return backend.rowText(r); }
    std::string text(int r, int column, int length) const { return backend.rowText(r, column, length); }
    std::uint8_t attribute(int r, int column) const { return backend.cell(r, column).attribute; }
    // True when some row of the screen holds the text.
    bool screenShows(const std::string& wanted) const {
        for (int r = 1; r <= 25; ++r)
            if (row(r).find(wanted) != std::string::npos) return true;
        return false;
    }

    DataDirectory directory;
    MemoryBackend backend;
    Console console{backend};
    FakeHostFiles host{backend};
    ProgramContext program{console, host, PrinterSettings{printerFile}};
    ProgramState& state = program.state;
    Screen& screen = console.screen();
};

// The directory screen, once start() has listed the cars and passed the welcome screen.
class OnDirectoryScreen : public ProgramFixture {
protected:
    void start(const std::vector<Car>& cars) {
        haveCars(cars);
        backend.press(" ");  // welcome
    }
};

inline const std::vector<Car> threeCars = {{"FORD", "TAURUS", "1990"}, {"HONDA", "CIVIC", "88"}, {"VW__", "GOLF", "85"}};

// The status screen of one car, ready for F3 or F5: Ford Taurus 1990, never
// serviced since 900 miles, a current mileage of 1500 (so the 250-mile coolant
// check, item 10, is overdue by 350).
inline const std::string carFile = "FORDTAUR.90";

// A run of cells on one row, first to last column.
struct Span {
    int row = 0, first = 0, last = 0;
    bool operator==(const Span&) const = default;
};

class OnStatusScreen : public ProgramFixture {
protected:
    OnStatusScreen() {
        haveCars({{"FORD", "TAURUS", "1990"}});
        pressAll({" ", keys::enter});  // welcome, the only car
        backend.type("1500");
        backend.press(keys::enter);
    }

    // The lines of the car file, each without its CR LF.
    static std::vector<std::string> carFileLines() { return linesOf(readFile(carFile)); }
    // The default car file with some of its lines (0-based) replaced.
    static std::string carFileWith(std::initializer_list<std::pair<int, std::string>> changes) {
        std::vector<std::string> lines = linesOf(carFileBytes(900));
        for (const auto& [index, text] : changes) lines.at(static_cast<std::size_t>(index)) = text;
        std::string bytes;
        for (const std::string& line : lines) bytes += line + "\r\n";
        return bytes;
    }
    // Line index of a field of item n (1-based): 0 name, 1 interval, 2 date, 3 mileage, 4 place, 5 cost.
    static int lineOf(int item, int field) { return 6 * (item - 1) + field; }

    // The cells of rows 6 to 22 shown in the attribute, run by run.
    std::vector<Span> spansOf(std::uint8_t wanted) const {
        std::vector<Span> spans;
        for (int r = 6; r <= 22; ++r)
            for (int c = 1; c <= 80; ++c) {
                if (attribute(r, c) != wanted) continue;
                if (!spans.empty() && spans.back().row == r && spans.back().last == c - 1)
                    spans.back().last = c;
                else
                    spans.push_back({r, c, c});
            }
        return spans;
    }
    long tones(int hertz) const {
        long count = 0;
        for (const RecordedTone& tone : backend.tones) count += tone.hertz == hertz ? 1 : 0;
        return count;
    }
};

// A cost as the car file holds it.
inline Money costOf(const char* text) { return toMoney(readNumber(text)); }

// A program whose car has items each report test sets, with every screen the
// user was shown recorded, for the reports and the printer dialogue.
class ReportFixture : public ProgramFixture {
protected:
    ReportFixture() {
        backend.recordFrames = true;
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
};

}  // namespace kelvoran::testing
