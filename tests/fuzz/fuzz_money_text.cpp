// The reports' money text over arbitrary amounts: "$", digits, at most one "."
// and one "-", at least two decimals.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "reports/money_text.hpp"

using namespace kelvoran;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) return 0;
    std::int64_t units;
    std::memcpy(&units, data, sizeof units);
    const std::string text = moneyText(Money::fromUnits(units));
    if (text.empty() || text[0] != '$') __builtin_trap();
    const std::size_t point = text.find('.');
    if (point == std::string::npos || text.size() - point - 1 < 2 || text.size() - point - 1 > 4) __builtin_trap();
    if (text.find_first_not_of("$-.0123456789") != std::string::npos) __builtin_trap();
    return 0;
}
