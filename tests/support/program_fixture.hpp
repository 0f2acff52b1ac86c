// A whole program on the in-memory backend, run in a fresh data directory.
// The tests read what the user saw: the screen as of the last render point.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "files/host_files.hpp"
#include "program/run_program.hpp"
#include "support/data_directory.hpp"
#include "support/data_files.hpp"
#include "support/memory_backend.hpp"

namespace kelvoran::testing {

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
        for (const Car& car : cars) {
            CurrentCar current{car.make, car.model, car.year};
            writeFile(carFileName(current), carFileBytes(mileage));
        }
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
    ProgramContext program{console, systemHostFiles()};
    ProgramState& state = program.state;
    Screen& screen = console.screen();
};

// A row of 80 blanks with texts placed at their columns.
inline std::string rowWith(std::initializer_list<std::pair<int, std::string>> parts) {
    std::string row(80, ' ');
    for (const auto& [column, text] : parts) row.replace(column - 1, text.size(), text);
    return row.substr(0, 80);
}

}  // namespace kelvoran::testing
