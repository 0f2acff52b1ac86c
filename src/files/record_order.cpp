/*
 * Builds a record's sort key, leaving the defaults where no day or mileage can be read.
 */
#include "files/record_order.hpp"

#include <optional>
#include <string_view>

#include "text/date.hpp"

namespace kelvoran {

RecordOrder recordOrder(const HistoryRecord& record) {
    RecordOrder order;
    std::optional<Date> day = readDate(record.date);
    // Only the first ten characters count; a shorter text is passed whole, without throwing.
    if (!day) day = readIsoDate(std::string_view(record.recorded).substr(0, 10));
    if (day) order.day = dayNumber(*day);
    if (const std::optional<std::int32_t> mileage = record.mileageValue()) order.mileage = *mileage;
    return order;
}

}  // namespace kelvoran
