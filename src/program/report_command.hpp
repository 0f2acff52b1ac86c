// `kelvoran report KIND`: what the Disk destination writes into the report
// file, on standard output instead, for a script or a mail.
#pragma once

#include "program/command.hpp"

namespace kelvoran {

extern const Command reportCommand;

}  // namespace kelvoran
