/*
 * Builds an amount digit by digit as a whole number of ten-thousandths, so ".75" becomes 7500
 * units and nothing is rounded.
 */
#include "text/cost_text.hpp"

#include <limits>

namespace kelvoran {

std::optional<Money> readCost(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    // A lone "-" or "." has no digits and is refused; a fifth decimal is refused, not rounded.
    if ((whole.empty() && decimals.empty()) || decimals.size() > 4) return std::nullopt;
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    std::int64_t units = 0;
    const auto add = [&](char c) {
        if (c < '0' || c > '9') return false;
        const std::int64_t digit = c - '0';
        // Tested before the multiplication, since signed overflow is undefined; dividing the limit
        // keeps the test itself in range.
        if (units > (most - digit) / 10) return false;
        units = units * 10 + digit;
        return true;
    };
    for (const char c : whole)
        if (!add(c)) return std::nullopt;
    // Four decimals always: 12.5 is 125000 units.
    for (std::size_t i = 0; i < 4; ++i)
        if (!add(i < decimals.size() ? decimals[i] : '0')) return std::nullopt;
    return Money::fromUnits(negative ? -units : units);
}

}  // namespace kelvoran
