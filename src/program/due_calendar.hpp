// The dates of a due list as an iCalendar file (RFC 5545), for a calendar
// that subscribes to it: an all-day event per item due by date, and one per
// item's estimated date by miles (its summary says "estimated"), each with a
// UID that stays the same from run to run for the car, the item and the kind.
#pragma once

#include <optional>
#include <string>

#include "program/due_list.hpp"

namespace kelvoran {

// Every date of the list, or with days only those up to the days-th day from
// today (those already past too). stamp: the moment of writing, in UTC, as
// iCalendar writes it (20261231T040000Z). CR LF, folded at 75 octets.
std::string dueCalendar(const DueList& list, std::optional<int> days, const std::string& stamp);

}  // namespace kelvoran
