/*
 * Builds one sentence and cuts it greedily into lines no wider than the terminal, dropping
 * whatever is left when the rows run out.
 */
#include "console/terminal/size_message.hpp"

#include <algorithm>

namespace kelvoran {

std::vector<std::string> sizeMessageLines(int rows, int columns) {
    const std::string message = "KELVORAN needs a terminal of at least 80 columns and 25 rows (this one has " +
                                std::to_string(columns) + " x " + std::to_string(rows) + ").";
    std::vector<std::string> lines;
    if (columns <= 0) return lines;
    std::size_t start = 0;
    for (int row = 0; row < rows && start < message.size(); ++row) {
        std::size_t length = std::min<std::size_t>(message.size() - start, static_cast<std::size_t>(columns));
        if (start + length < message.size()) {
            // The search includes the character just past the width, so a word that exactly fills
            // the line stays: 14 columns give "KELVORAN needs". A word wider than the line is
            // split.
            const std::size_t space = message.rfind(' ', start + length);
            if (space != std::string::npos && space > start) length = space - start;
        }
        lines.push_back(message.substr(start, length));
        start += length;
        while (start < message.size() && message[start] == ' ') ++start;
    }
    return lines;
}

}  // namespace kelvoran
