#include "directory/add_car_banner.hpp"

#include <string_view>

namespace kelvoran {

namespace {

// The letters on a grid of half cells: each text row shows two of these rows,
// as a full, an upper-half or a lower-half block, so that the letters are
// eight rows high on four text rows.
constexpr std::string_view letterRows[8] = {
    "##...##.#######.##......##...##..#####..######....###...##...##",
    "##..##..##......##......##...##.##...##.##...##..##.##..###..##",
    "##.##...##......##......##...##.##...##.##...##.##...##.####.##",
    "####....######..##......##...##.##...##.######..##...##.##.####",
    "####....##......##.......##.##..##...##.####....#######.##..###",
    "##.##...##......##.......##.##..##...##.##.##...##...##.##...##",
    "##..##..##......##........###...##...##.##..##..##...##.##...##",
    "##...##.#######.#######....#.....#####..##...##.##...##.##...##",
};

constexpr char lightShade = static_cast<char>(177);
constexpr char fullBlock = static_cast<char>(219);
constexpr char lowerHalf = static_cast<char>(220);
constexpr char upperHalf = static_cast<char>(223);
// The shaded frame: a whole line above and below, two columns at each side.
constexpr int frameColumns = 2;

char blockOf(char top, char bottom) {
    if (top == '#') return bottom == '#' ? fullBlock : upperHalf;
    return bottom == '#' ? lowerHalf : ' ';
}

std::array<std::string, 6> buildBanner() {
    static_assert(letterRows[0].size() + 2 * frameColumns == bannerWidth);
    std::array<std::string, 6> lines;
    lines.front() = lines.back() = std::string(bannerWidth, lightShade);
    for (int line = 1; line <= 4; ++line) {
        const std::string_view top = letterRows[2 * line - 2];
        const std::string_view bottom = letterRows[2 * line - 1];
        std::string text(frameColumns, lightShade);
        for (std::size_t i = 0; i < top.size(); ++i) text += blockOf(top[i], bottom[i]);
        text.append(frameColumns, lightShade);
        lines[line] = text;
    }
    return lines;
}

}  // namespace

const std::array<std::string, 6>& addCarBanner() {
    static const std::array<std::string, 6> banner = buildBanner();
    return banner;
}

}  // namespace kelvoran
