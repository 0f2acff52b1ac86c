// A whole program on the in-memory backend, run in a fresh temporary directory.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "files/host_files.hpp"
#include "support/memory_backend.hpp"
#include "program/run_program.hpp"

namespace kelvoran::testing {

class ProgramFixture : public ::testing::Test {
protected:
    ProgramFixture() {
        char pattern[] = "/tmp/kelvoran-test-XXXXXX";
        dir_ = mkdtemp(pattern);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        installRecovery(program);
        backend.keysAfterRender = true;
    }
    ~ProgramFixture() override {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
    }

    // Runs the program until it ends (its exit status) or the keys run out (-1).
    int run() {
        try {
            return runProgram(program);
        } catch (const KeysExhausted&) {
            return -1;
        }
    }

    static void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static std::string readFile(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    static std::vector<std::string> files() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    // What the user sees once a screen drawn without a wait is shown: the
    // render point of the next wait.
    void render() { backend.present(screen); }

    std::string row(int r) const { return backend.rowText(r); }
    std::string text(int r, int column, int length) const { return backend.rowText(r, column, length); }
    std::uint8_t attribute(int r, int column) const { return backend.cell(r, column).attribute; }

    MemoryBackend backend;
    Console console{backend};
    Program program{console, systemHostFiles()};
    ProgramState& state = program.state;
    Screen& screen = console.screen();

private:
    std::filesystem::path dir_;
    std::filesystem::path previous_;
};

// A row of 80 blanks with texts placed at their columns.
inline std::string rowWith(std::initializer_list<std::pair<int, std::string>> parts) {
    std::string row(80, ' ');
    for (const auto& [column, text] : parts) row.replace(column - 1, text.size(), text);
    return row.substr(0, 80);
}

}  // namespace kelvoran::testing
