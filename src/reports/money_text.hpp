// The text of a cost or a cost total in the reports.
#pragma once

#include <string>

#include "text/numbers.hpp"

namespace kelvoran {

// "$" and the amount with at least two decimals and no blanks: 12.5 gives
// "$12.50", 0.5 "$.50", 12.345 "$12.345", -3.25 "$-3.25", 0 "$0.00".
std::string moneyText(Money value);

}  // namespace kelvoran
