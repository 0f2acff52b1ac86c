// Screen rows as text, and the rows and lines the tests expect.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

#include "console/screen.hpp"
#include "console/screen_image.hpp"

namespace kelvoran::testing {

// The character codes of a row, from column on for length cells (up to column 80).
inline std::string rowText(const ScreenImage& image, int row, int column = 1, int length = Screen::columns) {
    std::string text;
    for (int c = column; c < column + length && c <= Screen::columns; ++c)
        text += static_cast<char>(image.at(row, c).code);
    return text;
}
// A row of the live screen model, not only of what was shown.
inline std::string rowText(const Screen& screen, int row) { return rowText(ScreenImage::of(screen), row); }

// A line of a report: each text at its column, blanks between, nothing after.
inline std::string line(std::initializer_list<std::pair<int, std::string>> parts) {
    std::string text;
    for (const auto& [column, part] : parts) {
        text.resize(std::max<std::size_t>(text.size(), column - 1), ' ');
        text.replace(column - 1, part.size(), part);
    }
    return text;
}

// A row of 80 blanks with texts placed at their columns.
inline std::string rowWith(std::initializer_list<std::pair<int, std::string>> parts) {
    std::string row = line(parts);
    row.resize(Screen::columns, ' ');
    return row;
}

}  // namespace kelvoran::testing
