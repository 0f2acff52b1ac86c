#include "core/screens.hpp"

#include <algorithm>

namespace kelvoran {

std::int16_t centreColumn(std::string_view text) {
    return static_cast<std::int16_t>(40 - static_cast<long>(text.size() / 2));
}

void writeAt(Screen& screen, int row, int column, std::string_view text) {
    screen.moveCursor(row, column);
    screen.writeText(text);
}

void writeCentred(Screen& screen, int row, std::string_view text) {
    writeAt(screen, row, std::max<int>(1, centreColumn(text)), text);
}

}  // namespace kelvoran

namespace kelvoran {

void invalidKeyTones(Program& program) {
    for (const int hertz : {1000, 2000, 3000}) program.console.playTone(hertz, 1);
}

}  // namespace kelvoran
