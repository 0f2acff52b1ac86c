#include "core/program_context.hpp"

namespace kelvoran {

<<<<<<< HEAD
ProgramContext::ProgramContext(Console& programConsole, HostFiles& hostFiles, PrinterSettings printer)
    : console(programConsole), screen(programConsole.screen()), files(hostFiles),
      channels(screen, hostFiles, std::move(printer)) {}
=======
namespace {

// The printer waits as the program does: the screen shown, the signals heard.
PrinterSettings waitingOn(Console& console, PrinterSettings printer) {
    if (printer.waits == nullptr) printer.waits = &console;
    return printer;
}

}  // namespace

ProgramContext::ProgramContext(Console& programConsole, HostFiles& files, PrinterSettings printer)
    : console(programConsole),
      screen(programConsole.screen()),
      channels(screen, files, waitingOn(programConsole, std::move(printer))) {}
>>>>>>> main

}  // namespace kelvoran
