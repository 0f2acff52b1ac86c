// The pad-to-column rule that the screen and the channels share.
#pragma once

#include <algorithm>

namespace kelvoran {

// The column a pad to `column` stops at on a line of `width` columns: columns
// past the width wrap round, and 0 or less mean column 1. A pad that is already
// past its column first starts a new line.
constexpr int padTarget(int column, int width) {
    int n = std::max(column, 0);
    if (n > width) n %= width;
    return n == 0 ? 1 : n;
}

}  // namespace kelvoran
