#include "core/program_context.hpp"

namespace kelvoran {

ProgramContext::ProgramContext(Console& programConsole, HostFiles& files, PrinterSettings printer)
    : console(programConsole), screen(programConsole.screen()), channels(screen, files, std::move(printer)) {}

}  // namespace kelvoran
