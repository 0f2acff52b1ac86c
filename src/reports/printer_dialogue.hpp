// The printer dialogue of a device fault.
#pragma once

#include <string>

#include "core/error_route.hpp"
#include "core/program_context.hpp"
#include "errors/errors.hpp"

namespace kelvoran {

// Slides the not-online message in on row 24 until a key is pressed, with why
// the printer faulted, where that is known, centred on row 23 (blanked again
// at the end). True to try the printer again; false after Escape, which gives
// the printer up.
bool printerNotOnline(ProgramContext& program);

// Why the printer faulted, in a line for the user (UTF-8); "" when it has not.
std::string printerFaultReason(const PrinterFault& fault, const PrinterSettings& printer);

// Thrown when the printer dialogue was left with Escape: the report set that is
// printing is given up, since the printer may never come online from here.
struct PrinterGivenUp {};

// The recovery of every printing step: a device fault brings the dialogue, then
// the step runs again.
inline constexpr Recovery printerRecovery{err::deviceFault, printerNotOnline, [] { throw PrinterGivenUp{}; }};

// Returns after n hundredths of a second.
void waitHundredths(ProgramContext& program, int n);

}  // namespace kelvoran
