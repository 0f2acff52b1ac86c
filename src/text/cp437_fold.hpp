// Text from elsewhere made fit for the data files, which hold code page 437:
// each character the code page lacks becomes its nearest form there (a letter
// without its accent, a plain dash or quote), or "?" where it has none.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvoran {

struct FoldedText {
    std::string cp437;
    std::size_t replaced = 0;  // characters not kept as they were
};

// UTF-8 to code page 437: "é" stays "é", "ő" becomes "o", "–" "-", "€" "?".
// A control character (a line break in a note) becomes a blank and a byte
// that is not UTF-8 a "?", each counted as replaced.
FoldedText foldToCp437(std::string_view utf8);

}  // namespace kelvoran
