// KELVORAN: the maintenance schedule of up to ten cars, in the terminal.
#include <csignal>

#include "console/terminal/terminal_start.hpp"
#include "files/host_files.hpp"
#include "program/command_line.hpp"
#include "program/run_program.hpp"

int main(int argc, char** argv) {
    const kelvoran::CommandLineOutcome arguments = kelvoran::runCommandLine({argv + 1, argv + argc});
    if (arguments.exitStatus) return *arguments.exitStatus;
    const auto dataLock = kelvoran::claimDataDirectory(kelvoran::systemHostFiles(), arguments.data);
    if (!dataLock) return 1;
    // Past the file size limit a write fails (and reaches the error route)
    // instead of the signal ending the program with the terminal still taken.
    std::signal(SIGXFSZ, SIG_IGN);
    return kelvoran::runOnTerminal([&arguments](kelvoran::Console& console) {
        kelvoran::ProgramContext program(console, kelvoran::systemHostFiles(), kelvoran::PrinterSettings::fromEnvironment());
        return kelvoran::runProgram(program, arguments.data);
    });
}
