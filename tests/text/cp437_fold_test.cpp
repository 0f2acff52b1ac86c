// Text from elsewhere for the car files: what code page 437 has stays, the rest
// becomes its nearest form there, and each change is counted.
#include <gtest/gtest.h>

#include "text/cp437.hpp"
#include "text/cp437_fold.hpp"

namespace kelvoran {
namespace {

TEST(Cp437Fold, NearestFormsAndTheCount) {
    struct Case {
        const char* utf8;
        const char* cp437;  // as UTF-8, to read
        std::size_t replaced;
    } cases[] = {
        {"Caf\xC3\xA9 M\xC3\xBCller", "Caf\xC3\xA9 M\xC3\xBCller", 0},     // é and ü are there
        {"Erd\xC5\x91s", "Erdos", 1},                                       // ő
        {"\xC5\x81\xC3\xB3\x64\xC5\xBA", "L\xC3\xB3\x64z", 2},             // Łódź: ó is there
        {"5\xE2\x82\xAC \xE2\x80\x93 ok", "5? - ok", 2},                    // € and the en dash
        {"\xE2\x80\x9CJoe\xE2\x80\x99s\xE2\x80\x9D\xE2\x80\xA6", "\"Joe's\"...", 4},
        {"\xC5\x92uvre \xC3\x98st", "OEuvre Ost", 2},
        {"two\r\nlines\ttab", "two  lines tab", 3},                         // control characters: blanks
        {"bad \xFF byte", "bad ? byte", 1},
        {"\xE2\x80\xA2 dot", "* dot", 1},  // a glyph whose code is a control code in a file
    };
    for (const Case& c : cases) {
        const FoldedText folded = foldToCp437(c.utf8);
        EXPECT_EQ(cp437ToUtf8(folded.cp437), c.cp437) << c.utf8;
        EXPECT_EQ(folded.replaced, c.replaced) << c.utf8;
    }
}

}  // namespace
}  // namespace kelvoran
