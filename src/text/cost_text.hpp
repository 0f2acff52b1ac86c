// A cost read from its digits exactly, as the history keeps it (12.5000) or
// as a user types it (12.5, 412, .75): never through floating point, so that
// sums of many costs come to the cent.
#pragma once

#include <optional>
#include <string_view>

#include "text/numbers.hpp"

namespace kelvoran {

// An optional minus, digits, and a point with up to four decimals (either
// side may be empty, not both); none for anything else or an amount beyond
// the money range.
std::optional<Money> readCost(std::string_view text);

}  // namespace kelvoran
