// What a terminal smaller than the screen shows in its place: the size that is
// needed and the size it has, word-wrapped to its width.
#pragma once

#include <string>
#include <vector>

namespace kelvoran {

// The message's lines for a terminal of `rows` x `columns`, as many as fit.
std::vector<std::string> sizeMessageLines(int rows, int columns);

}  // namespace kelvoran
