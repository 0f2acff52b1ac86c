// `kelvoran history` and `kelvoran export --history`: the records of the
// history, oldest first, as a table or as the file's own CSV lines.
#pragma once

#include <optional>

#include "program/command.hpp"

namespace kelvoran {

extern const Command historyCommand;

struct HistoryOptions {
    std::optional<int> car;   // entry of the directory; every car when none
    std::optional<int> item;  // 1 to 17; every record of the cars when none
    bool csv = false;
};

// Writes the records asked for on standard output; 0. The directory file is
// read only for a car; an item out of range is refused.
int writeHistory(CommandData& data, const HistoryOptions& options);

}  // namespace kelvoran
