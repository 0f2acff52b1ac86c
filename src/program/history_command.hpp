// `kelvoran history` and `kelvoran export --history`: the records of the
// history, oldest first, as a table or as the file's own CSV lines.
#pragma once

#include <optional>

namespace kelvoran {

struct HistoryOptions {
    std::optional<int> car;   // entry of the directory; every car when none
    std::optional<int> item;  // 1 to 17; every record of the cars when none
    bool csv = false;
};

// The exit status: 0, or 2 for an option out of range or a file that is
// missing (only the directory, and only with a car), damaged or unreadable.
int historyCommand(const HistoryOptions& options);

}  // namespace kelvoran
