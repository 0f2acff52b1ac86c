// The list of what is due as one JSON document (RFC 8259) for scripts: an
// array with an object per rule that fired of each item due (an item due by
// miles and by date is in it twice, miles first), each with exactly the keys
// car {number, make, model, year, file}, item {number, part}, rule ("miles",
// "date" or "estimate"), miles_to_go, due_date and estimated_date (yyyy-mm-dd,
// or null where the item has none).
#pragma once

#include <string>

#include "program/due_list.hpp"

namespace kelvoran {

std::string dueJson(const DueList& list);

}  // namespace kelvoran
