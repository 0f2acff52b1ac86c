// `kelvoran calendar`: the due dates and the estimated dates of every item as
// an iCalendar file on standard output, for a calendar to subscribe to.
#pragma once

#include "program/command.hpp"

namespace kelvoran {

extern const Command calendarCommand;

}  // namespace kelvoran
