/*
 * Works out service distances in 64 bits by widening one operand before the sum or difference is
 * taken: 2147483647 + 3000 gives 2147486647.
 */
#include "core/program_state.hpp"

namespace kelvoran {

std::int64_t nextServiceMileage(const MaintenanceItem& item) {
    return std::int64_t{item.lastMileage} + item.interval;
}

std::int64_t milesToGo(const MaintenanceItem& item, std::int32_t currentMileage) {
    return nextServiceMileage(item) - currentMileage;
}

// Strictly greater: at an interval of 3000, 3000 miles are not overdue but 3001 are.
bool isOverdue(const MaintenanceItem& item) { return item.milesSinceService > item.interval; }

std::int64_t milesSince(std::int32_t currentMileage, std::int32_t lastMileage) {
    return std::int64_t{currentMileage} - lastMileage;
}

}  // namespace kelvoran
