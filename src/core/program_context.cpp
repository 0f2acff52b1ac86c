#include "core/program_context.hpp"

namespace kelvoran {

namespace {

// The printer waits as the program does: the screen shown, the signals heard.
PrinterSettings waitingOn(Console& console, PrinterSettings printer) {
    if (printer.waits == nullptr) printer.waits = &console;
    return printer;
}

}  // namespace

ProgramContext::ProgramContext(Console& programConsole, HostFiles& hostFiles, PrinterSettings printer)
    : console(programConsole),
      screen(programConsole.screen()),
      files(hostFiles),
      channels(screen, hostFiles, waitingOn(programConsole, std::move(printer))) {}

}  // namespace kelvoran
