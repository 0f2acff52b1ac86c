// KELVORAN: the maintenance schedule of up to ten cars, in the terminal.
#include <clocale>
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>

#include "files/host_files.hpp"
#include "console/terminal/terminal_backend.hpp"
#include "program/command_line.hpp"
#include "program/run_program.hpp"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    if (const auto status = kelvoran::runCommandLine({argv + 1, argv + argc})) return *status;
    const auto dataLock = kelvoran::claimDataDirectory(kelvoran::systemHostFiles());
    if (!dataLock) return 1;
    // Past the file size limit a write fails (and reaches the error route)
    // instead of the signal ending the program with the terminal still taken.
    std::signal(SIGXFSZ, SIG_IGN);
    std::unique_ptr<kelvoran::TerminalBackend> terminal;
    try {
        terminal = std::make_unique<kelvoran::TerminalBackend>();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    int status = 0;
    {
        kelvoran::Console console(*terminal);
        kelvoran::ProgramContext program(console, kelvoran::systemHostFiles(),
                                  kelvoran::PrinterSettings::fromEnvironment());
        status = kelvoran::runProgram(program);
    }
    terminal.reset();  // gives the terminal back and leaves the messages in it
    return status;
}
