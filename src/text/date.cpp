#include "text/date.hpp"

#include <algorithm>

namespace kelvoran {

namespace {

// Zero-padded to width; values outside [0, 10^width) are clamped into it so
// the date keeps its ten characters in every layout that shows it.
std::string padded(int value, int width) {
    int most = 1;
    for (int i = 0; i < width; ++i) most *= 10;
    const std::string digits = std::to_string(std::clamp(value, 0, most - 1));
    return std::string(static_cast<std::size_t>(width) - digits.size(), '0') + digits;
}

}  // namespace

std::string dateText(const Date& date) {
    return padded(date.month, 2) + "-" + padded(date.day, 2) + "-" + padded(date.year, 4);
}

}  // namespace kelvoran
