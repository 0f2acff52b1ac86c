#include "core/program_context.hpp"

namespace kelvoran {

ProgramContext::ProgramContext(Console& programConsole, HostFiles& hostFiles, PrinterSettings printer)
    : console(programConsole), screen(programConsole.screen()), files(hostFiles),
      channels(screen, hostFiles, std::move(printer)) {}

}  // namespace kelvoran
