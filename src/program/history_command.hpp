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

// The exit status, as the other commands': 0; 1 for a car the directory does
// not list or a file that is missing (the directory, read only for a car),
// damaged or unreadable; 2 for an item out of range.
int historyCommand(const HistoryOptions& options);

}  // namespace kelvoran
