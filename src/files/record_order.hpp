// The order the history's views take records in: by the day of the service or
// reading, then by mileage, whatever their place in the file (an import
// appends old records after newer ones).
#pragma once

#include <cstdint>
#include <limits>

#include "files/history_file.hpp"

namespace kelvoran {

struct RecordOrder {
    // dayNumber of the Date field where it reads as a date, else of the day
    // the record was recorded; the lowest for neither.
    long day = std::numeric_limits<long>::min();
    // -1 where the record has none, so that a car's added record stands
    // before the services of its day.
    std::int64_t mileage = -1;
    auto operator<=>(const RecordOrder&) const = default;
};

RecordOrder recordOrder(const HistoryRecord& record);

}  // namespace kelvoran
