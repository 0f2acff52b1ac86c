/*
 * Checks the UTF-8 encoder and decoder against each other, then that the code page conversions and
 * the width count follow the same rules. A decoding step tells complete, invalid and incomplete
 * input apart, and its length says how far a caller may move on.
 */
#include "text/utf8.hpp"

#include <gtest/gtest.h>

#include "text/cp437.hpp"

namespace kelvoran {
namespace {

TEST(Utf8, EncodesAndDecodesEachLength) {
    // One, two, three, three, four and four bytes, up to the last code point.
    for (const char32_t c : {U'A', U'é', U'─', U'€', U'\U0001F697', U'\U0010FFFF'}) {
        const std::string bytes = utf8Bytes(c);
        const Utf8Step step = decodeUtf8(bytes);
        EXPECT_EQ(step.kind, Utf8Step::complete) << static_cast<unsigned>(c);
        EXPECT_EQ(step.value, c);
        EXPECT_EQ(step.length, bytes.size());
    }
    // A surrogate is no character, so U+FFFD is written in its place.
    EXPECT_EQ(utf8Bytes(0xD800), "\xEF\xBF\xBD");
}

TEST(Utf8, RefusesWhatIsNotOneSpellingOfACharacter) {
    const struct {
        const char* bytes;
        Utf8Step::Kind kind;
        // Bytes to step over. A broken sequence stops before the byte that broke it, so the A
        // after E2 82 is still read; an incomplete one consumes nothing.
        std::size_t length;
    } cases[] = {
        {"\xC0\x81", Utf8Step::invalid, 2},          // overlong 'A'-range
        {"\xE0\x80\xAF", Utf8Step::invalid, 3},      // overlong '/'
        {"\xF0\x82\x82\xAC", Utf8Step::invalid, 4},  // overlong euro sign
        {"\xED\xA0\x80", Utf8Step::invalid, 3},      // a surrogate
        {"\xF4\x90\x80\x80", Utf8Step::invalid, 4},  // past U+10FFFF
        {"\x80", Utf8Step::invalid, 1},              // a continuation alone
        {"\xE2\x82" "A", Utf8Step::invalid, 2},      // broken before its end
        {"\xE2\x82", Utf8Step::incomplete, 0},       // more to come
    };
    for (const auto& c : cases) {
        const Utf8Step step = decodeUtf8(c.bytes);
        EXPECT_EQ(step.kind, c.kind) << c.bytes;
        EXPECT_EQ(step.length, c.length) << c.bytes;
    }
}

TEST(Utf8, TheCodePageTableAgreesWithTheDecoder) {
    // One question mark for each of the two bytes.
    EXPECT_EQ(utf8ToCp437("\xC0\x81"), "??");  // an overlong form is no character
    EXPECT_EQ(utf8ToCp437(cp437ToUtf8("\x01\xC4\xFE")), "\x01\xC4\xFE");
    // Width counts characters, not the five bytes. The literal is split because \x80b would read
    // as one escape.
    EXPECT_EQ(displayWidth("a\xE2\x94\x80" "b"), 3u);
}

}  // namespace
}  // namespace kelvoran
