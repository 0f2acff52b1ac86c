// `kelvoran history` and `kelvoran export --history`: the records of the
// history, oldest first, as a table or as the file's own CSV lines; and
// `kelvoran history --void`, the one way to cancel a record typed wrongly.
#pragma once

#include <optional>
#include <string>

#include "program/command.hpp"

namespace kelvoran {

extern const Command historyCommand;

struct HistoryOptions {
    std::optional<int> car;   // entry of the directory; every car when none
    std::optional<int> item;  // 1 to 17; every record of the cars when none
    bool csv = false;
};

// Writes the records asked for on standard output, as they are read (the
// table takes a pass for its widths first); 0. The CSV keeps the file's
// order; the table is by date, then mileage (see recordOrder), in bounded
// memory where the file holds them in another order. For a car, the records that
// count for it now; for every car, every record; voided ones passed over,
// void records shown. The directory file is read only for a car; an item out
// of range is refused.
int writeHistory(CommandData& data, const HistoryOptions& options);

// Appends the void record that cancels the record of options.car recorded at
// `recorded` (of options.item, where several were recorded then); 0. Under
// the data directory's lock; a record that does not count or is not there is
// refused, named.
int voidRecord(CommandData& data, const HistoryOptions& options, const std::string& recorded);

}  // namespace kelvoran
