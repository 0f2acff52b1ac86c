// `kelvoran due`, for cron and a login shell: the items overdue, and those due
// within some miles, of every car at its latest known mileage.
#pragma once

#include <optional>

namespace kelvoran {

struct DueOptions {
    std::optional<int> within;  // miles; only the overdue items when none
    std::optional<int> car;     // entry of the directory; every car when none
};

// The exit status: 0 when no item is overdue, 1 when one is, 2 for an option
// out of range or a missing or damaged file (named on standard error).
int dueCommand(const DueOptions& options);

}  // namespace kelvoran
