#include "core/program_context.hpp"

namespace kelvoran {

Program::Program(Console& programConsole, HostFiles& files, PrinterSettings printer)
    : console(programConsole), screen(programConsole.screen()), channels(screen, files, std::move(printer)) {}

}  // namespace kelvoran
