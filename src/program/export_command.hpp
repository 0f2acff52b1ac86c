// `kelvoran export`: the schedules as CSV for spreadsheets (a header row,
// fields quoted where needed, CR LF line ends, texts in UTF-8); with
// --history, the history's own CSV lines.
#pragma once

#include "program/command.hpp"

namespace kelvoran {

extern const Command exportCommand;

}  // namespace kelvoran
