/*
 * Checks the string operations, which count positions from 1 and work on single bytes. Lengths
 * beyond the end of a text are cut to what is there, while negative counts, bad start positions
 * and codes outside 0 to 255 raise an illegal function call, which isIllegal tests for through
 * runErrorOf.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "errors/errors.hpp"
#include "support/run_error.hpp"
#include "text/text_ops.hpp"

namespace kelvoran {
namespace {

bool isIllegal(const std::function<void()>& action) {
    return testing::runErrorOf(action) == err::illegalFunctionCall;
}

// Only a to z change case: byte 0x84 and the brace, which directly follows z in ASCII, stay as
// they are. Trimming takes blanks but stops at a tab.
TEST(TextOps, CaseAndTrimmingTouchOnlyTheirBytes) {
    EXPECT_EQ(upperCase("Ford f-150 \x84z{"), "FORD F-150 \x84Z{");
    EXPECT_EQ(trimLeft("  \tab  "), "\tab  ");
    EXPECT_EQ(trimRight("  ab\t  "), "  ab\t");
    EXPECT_EQ(trimLeft("   "), "");
    EXPECT_EQ(trimRight(""), "");
}

// A start just past the end, such as 6 in "Honda", gives an empty text, but a start of 0 is an
// error.
TEST(TextOps, Parts) {
    struct Case { std::string got, want; } cases[] = {
        {leftPart("Honda", 0), ""}, {leftPart("Honda", 3), "Hon"}, {leftPart("Honda", 9), "Honda"},
        {rightPart("Honda", 0), ""}, {rightPart("Honda", 2), "da"}, {rightPart("Honda", 9), "Honda"},
        {middlePart("Honda", 2, 3), "ond"}, {middlePart("Honda", 5, 1), "a"}, {middlePart("Honda", 6, 1), ""},
        {middlePart("Honda", 3), "nda"}, {middlePart("Honda", 1, 0), ""}, {middlePart("", 1), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
    EXPECT_TRUE(isIllegal([] { leftPart("ab", -1); }));
    EXPECT_TRUE(isIllegal([] { rightPart("ab", -1); }));
    EXPECT_TRUE(isIllegal([] { middlePart("Honda", 0, 1); }));
    EXPECT_TRUE(isIllegal([] { middlePart("Honda", 1, -1); }));
}

TEST(TextOps, OverwriteKeepsTheLength) {
    struct Case { std::string t; int start, n; std::string r, want; } cases[] = {
        {"abcdef", 2, 3, "XYZW", "aXYZef"},   // at most n
        {"abcdef", 2, 9, "XY", "aXYdef"},     // at most the length of r
        {"abcdef", 5, 9, "XYZ", "abcdXY"},    // never past the end
        {"abcdef", 6, 1, "X", "abcdeX"},
        {"abcdef", 1, 0, "X", "abcdef"},
    };
    // The reference is not const because the call changes the text of the case itself.
    for (Case& c : cases) {
        overwriteInPlace(c.t, c.start, c.n, c.r);
        EXPECT_EQ(c.t, c.want);
    }
    std::string t = "abc";
    EXPECT_TRUE(isIllegal([&] { overwriteInPlace(t, 4, 1, "X"); }));
    EXPECT_TRUE(isIllegal([&] { overwriteInPlace(t, 0, 1, "X"); }));
    std::string empty;
    EXPECT_TRUE(isIllegal([&] { overwriteInPlace(empty, 1, 1, "X"); }));
    // The refused calls above must have left the text unchanged.
    EXPECT_EQ(t, "abc");
}

// The result is a position from 1, or 0 when nothing is found. An empty pattern is found at 1,
// except in an empty text, where the answer is 0.
TEST(TextOps, Search) {
    EXPECT_EQ(search("Engine Oil", "Oil"), 8);
    EXPECT_EQ(search("abab", "ab"), 1);
    EXPECT_EQ(search("abc", "x"), 0);
    EXPECT_EQ(search("abc", ""), 1);
    EXPECT_EQ(search("", "a"), 0);
    EXPECT_EQ(search("", ""), 0);
    EXPECT_EQ(search("ab", "abc"), 0);
}

TEST(TextOps, CharactersAndRepeats) {
    EXPECT_EQ(repeatChar(3, '-'), "---");
    EXPECT_EQ(repeatChar(0, '-'), "");
    EXPECT_EQ(repeatChar(2, 205), "\xCD\xCD");
    EXPECT_EQ(blanks(4), "    ");
    EXPECT_EQ(blanks(0), "");
    EXPECT_EQ(character(0), std::string(1, '\0'));
    EXPECT_EQ(character(255), "\xFF");
    // The literal is split because a hex escape takes in every hex digit that follows, and 'a' is
    // one.
    EXPECT_EQ(code("\xFF" "a"), 255);  // bytes above 127 are not negative
    EXPECT_EQ(code("A"), 65);
    for (int bad : {-1, 256})
        EXPECT_TRUE(isIllegal([&] { character(bad); })) << bad;
    EXPECT_TRUE(isIllegal([] { repeatChar(-1, 'a'); }));
    EXPECT_TRUE(isIllegal([] { repeatChar(1, 256); }));
    EXPECT_TRUE(isIllegal([] { blanks(-1); }));
    EXPECT_TRUE(isIllegal([] { code(""); }));
}

// std::string compares its chars as unsigned bytes, even where plain char is signed.
TEST(TextOps, ComparisonIsByteOrder) {
    EXPECT_NE(std::string("abc"), std::string("ABC"));
    EXPECT_LT(std::string("AB"), std::string("ABC"));
    EXPECT_GT(std::string("B"), std::string("ABC"));
    EXPECT_LT(std::string("Z"), std::string("\x80"));  // codes above 127 sort last
}

}  // namespace
}  // namespace kelvoran
