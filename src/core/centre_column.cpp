/*
 * Halves the length rounding down, so 5 characters start at column 38.
 */
#include "core/screens.hpp"

namespace kelvoran {

std::int16_t centreColumn(std::string_view text) {
    return static_cast<std::int16_t>(40 - static_cast<long>(text.size() / 2));
}

}  // namespace kelvoran
