/*
 * Checks the mapping between code page 437 bytes and Unicode in both directions, and the glyphs
 * drawn for the bytes. Two views of a byte are kept apart: cp437ToUnicode with its inverse
 * unicodeToCp437, and cp437Glyph, which gives what a cell shows. They differ at code 255, which is
 * a no-break space as a character but a plain blank as a glyph.
 */
#include "text/cp437.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>

namespace kelvoran {
namespace {

// The loop starts at 1 because code 0 has no way back: unicodeToCp437 gives none for U+0000.
TEST(Cp437, EveryCodeComesBackFromItsCharacter) {
    for (int code = 1; code < 256; ++code) {
        const auto byte = static_cast<std::uint8_t>(code);
        EXPECT_EQ(unicodeToCp437(cp437ToUnicode(byte)), byte) << "code " << code;
    }
}

TEST(Cp437, GlyphsOfTheControlBoxAndBlockCodes) {
    const struct {
        int code;
        char32_t glyph;
    } cases[] = {
        {1, U'☺'},  {3, U'♥'},  {7, U'•'},  {8, U'◘'},   {10, U'◙'},  {13, U'♪'},  {24, U'↑'},
        {25, U'↓'}, {26, U'→'}, {27, U'←'}, {31, U'▼'},  {32, U' '},  {65, U'A'},  {127, U'⌂'},
        {128, U'Ç'}, {158, U'₧'}, {174, U'«'}, {175, U'»'}, {176, U'░'}, {179, U'│'}, {186, U'║'},
        {196, U'─'}, {201, U'╔'}, {219, U'█'}, {223, U'▀'}, {224, U'α'}, {227, U'π'}, {254, U'■'},
    };
    for (const auto& c : cases) EXPECT_EQ(cp437Glyph(static_cast<std::uint8_t>(c.code)), c.glyph) << "code " << c.code;
}

TEST(Cp437, NulAndNoBreakSpaceAreDrawnBlank) {
    EXPECT_EQ(cp437Glyph(0), U' ');
    EXPECT_EQ(cp437Glyph(255), U' ');
    EXPECT_EQ(cp437ToUnicode(255), U'\u00A0');
    EXPECT_EQ(unicodeToCp437(U'\u00A0'), 255);
}

TEST(Cp437, CharactersWithoutACodeGiveNone) {
    EXPECT_EQ(unicodeToCp437(U'€'), std::nullopt);
    EXPECT_EQ(unicodeToCp437(U'\u2603'), std::nullopt);
    EXPECT_EQ(unicodeToCp437(U'\x1b'), std::nullopt);  // control codes are keys, not glyphs
    EXPECT_EQ(unicodeToCp437(U'\0'), std::nullopt);
}

// A glyph that a terminal draws two cells wide would push the rest of its row over.
TEST(Cp437, EveryGlyphIsOneCellWide) {
    // wcwidth follows LC_CTYPE, so a UTF-8 locale must be set first. Line-drawing and block
    // characters have no dependable width in the "C" locale.
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
    for (int code = 0; code < 256; ++code) {
        EXPECT_EQ(::wcwidth(static_cast<wchar_t>(cp437Glyph(static_cast<std::uint8_t>(code)))), 1) << "code " << code;
    }
    std::setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace kelvoran
