#include "console/terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvoran {
namespace {

std::vector<std::string> takeAll(KeyDecoder& decoder) {
    std::vector<std::string> keys;
    while (decoder.hasKey()) keys.push_back(decoder.takeKey());
    return keys;
}

// Bytes fed at once, and then no more for a long time.
std::vector<std::string> decode(const std::string& bytes) {
    KeyDecoder decoder;
    decoder.feed(bytes, 10.0);
    decoder.advance(11.0);
    return takeAll(decoder);
}

std::string ext(int scanCode) { return keys::extended(scanCode); }

TEST(KeyDecoder, TerminalSequencesGiveThePcKeyTexts) {
    const struct {
        const char* bytes;
        std::string key;
    } cases[] = {
        {"\x1bOP", ext(59)},        {"\x1bOS", ext(62)},      {"\x1b[15~", ext(63)},     {"\x1b[21~", ext(68)},
        {"\x1b[11~", ext(59)},      {"\x1b[[A", ext(59)},     {"\x1b[[E", ext(63)},      {"\x1b[A", ext(72)},
        {"\x1bOB", ext(80)},        {"\x1b[D", ext(75)},      {"\x1bOC", ext(77)},       {"\x1b[H", ext(71)},
        {"\x1bOF", ext(79)},        {"\x1b[1~", ext(71)},     {"\x1b[4~", ext(79)},      {"\x1b[7~", ext(71)},
        {"\x1b[8~", ext(79)},       {"\x1b[5~", ext(73)},     {"\x1b[6~", ext(81)},      {"\x1b[2~", ext(82)},
        {"\x1b[3~", ext(83)},       {"\x1b[1;5D", ext(115)},  {"\x1b[1;5C", ext(116)},   {"\x1b[1;5F", ext(117)},
        {"\x1b[1;5H", ext(119)},    {"\x1b[5;5~", ext(132)},  {"\x1b[6;5~", ext(118)},   {"\x1bO5D", ext(115)},
        {"\x1b[5C", ext(116)},      {"\x1bOd", ext(115)},     {"\x1bOc", ext(116)},      {"\x1b[8^", ext(117)},
        {"\x1b[1;6D", ext(115)},    {"\x1b[Z", ext(15)},      {"\x1b[24~", ext(134)},    {"\x1bOM", "\r"},
        // Other modifiers, and Ctrl where the PC has no code of its own, give the plain key.
        {"\x1b[1;2C", ext(77)},     {"\x1b[1;3D", ext(75)},   {"\x1b[1;5A", ext(72)},    {"\x1b[3;5~", ext(83)},
        {"\x1b[15;2~", ext(63)},    {"\x1b[1;2P", ext(59)},   {"\x1b[c", ext(77)},
    };
    for (const auto& c : cases) EXPECT_EQ(decode(c.bytes), std::vector<std::string>{c.key}) << testing::PrintToString(c.bytes);
}

TEST(KeyDecoder, OrdinaryBytesAndTypedUnicode) {
    const struct {
        std::string bytes;
        std::vector<std::string> keys;
    } cases[] = {
        {"a", {"a"}},
        {"\r", {"\r"}},
        {"\t", {"\t"}},
        {"\x7f", {"\b"}},
        {"\x08", {"\b"}},
        {"\x03\x11\x13\x19", {"\x03", "\x11", "\x13", "\x19"}},
        {"\xc3\xa9", {"\x82"}},                // é
        {"\xe2\x94\x80\xe2\x96\x88", {"\xc4", "\xdb"}},  // ─ █
        {"\xe2\x98\xba" "\xe2\x86\x90\xe2\x99\xaa" "q", {"q"}},  // ☺ ← ♪ are glyphs of control codes: dropped
        {"\xe2\x82\xac" "x", {"x"}},           // € has no code: dropped
        {"\xff\x80y", {"y"}},                  // not UTF-8: dropped
        {std::string("\0z", 2), {"z"}},
    };
    for (const auto& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << testing::PrintToString(c.bytes);
}

TEST(KeyDecoder, KeysComeOutInTheOrderTyped) {
    EXPECT_EQ(decode("ab\x1bOPc\x1b[1;5Dd"), (std::vector<std::string>{"a", "b", ext(59), "c", ext(115), "d"}));
}

TEST(KeyDecoder, LoneEscapeIsAKeyOnceTheDelayHasPassed) {
    KeyDecoder decoder(0.025);
    decoder.feed("\x1b", 1.000);
    EXPECT_FALSE(decoder.hasKey());
    ASSERT_TRUE(decoder.deadline().has_value());
    EXPECT_DOUBLE_EQ(*decoder.deadline(), 1.025);
    decoder.advance(1.020);
    EXPECT_FALSE(decoder.hasKey());
    decoder.advance(1.030);
    EXPECT_EQ(takeAll(decoder), std::vector<std::string>{"\x1b"});
    EXPECT_FALSE(decoder.deadline().has_value());
}

TEST(KeyDecoder, SequenceSplitAcrossReadsWithinTheDelayIsOneKey) {
    KeyDecoder decoder(0.025);
    decoder.feed("\x1b", 1.000);
    decoder.feed("[1;", 1.010);
    decoder.feed("5C", 1.020);
    EXPECT_EQ(takeAll(decoder), std::vector<std::string>{ext(116)});
}

TEST(KeyDecoder, BytesAfterTheDelayAreKeysOfTheirOwn) {
    KeyDecoder decoder(0.025);
    decoder.feed("\x1b", 1.000);
    decoder.feed("[A", 1.100);  // nobody asked in between: the Escape has still expired
    EXPECT_EQ(takeAll(decoder), (std::vector<std::string>{"\x1b", "[", "A"}));
}

TEST(KeyDecoder, AltWithAKeyGivesTheKeyAlone) {
    EXPECT_EQ(decode("\x1bx"), std::vector<std::string>{"x"});
    EXPECT_EQ(decode("\x1b["), std::vector<std::string>{"["});
    EXPECT_EQ(decode("\x1b\xc3\xa9"), std::vector<std::string>{"\x82"});
}

TEST(KeyDecoder, EscapeTwiceGivesTwoEscapes) {
    EXPECT_EQ(decode("\x1b\x1b"), (std::vector<std::string>{"\x1b", "\x1b"}));
    EXPECT_EQ(decode("\x1b\x1b[A"), (std::vector<std::string>{"\x1b", ext(72)}));
}

TEST(KeyDecoder, UnknownAndCutOffSequencesAreDroppedWhole) {
    EXPECT_EQ(decode("\x1b[99~a"), std::vector<std::string>{"a"});
    EXPECT_EQ(decode("\x1b[?1;2cb"), std::vector<std::string>{"b"});       // a terminal's answer
    EXPECT_EQ(decode("\x1b[<0;12;5Mc"), std::vector<std::string>{"c"});    // a mouse report
    EXPECT_EQ(decode("\x1bOzd"), std::vector<std::string>{"d"});
    EXPECT_EQ(decode("\x1b[1;"), std::vector<std::string>{});
    EXPECT_EQ(decode("\xe2\x94"), std::vector<std::string>{});
}

TEST(KeyDecoder, EndlessSequenceDoesNotHoldBackLaterKeys) {
    KeyDecoder decoder;
    decoder.feed("\x1b[" + std::string(40, '1'), 1.0);
    EXPECT_FALSE(decoder.deadline().has_value());
    decoder.feed("x", 1.001);
    EXPECT_EQ(takeAll(decoder), std::vector<std::string>{"x"});
}

TEST(KeyDecoder, UnicodeSplitAcrossReadsIsOneCharacter) {
    KeyDecoder decoder;
    decoder.feed("\xe2\x94", 1.000);
    EXPECT_FALSE(decoder.hasKey());
    decoder.feed("\x80", 1.001);
    EXPECT_EQ(takeAll(decoder), std::vector<std::string>{"\xc4"});
}

TEST(KeyDecoder, TheTerminalsOwnSequencesWinAndMayArriveInParts) {
    KeyDecoder decoder;
    decoder.addSequence("\x1b[M", ext(59));   // would otherwise be dropped
    decoder.addSequence("\x1b[25z", ext(63));
    decoder.addSequence("\x7f", ext(83));      // not an escape sequence: ignored
    decoder.feed("\x1b[M\x1b[2", 1.000);
    EXPECT_EQ(takeAll(decoder), std::vector<std::string>{ext(59)});
    decoder.feed("5z\x7f", 1.010);
    EXPECT_EQ(takeAll(decoder), (std::vector<std::string>{ext(63), "\b"}));
}

TEST(KeyDecoder, ClearDropsKeysAndWaitingBytes) {
    KeyDecoder decoder;
    decoder.feed("ab\x1b[", 1.0);
    decoder.clear();
    decoder.feed("A", 1.001);
    EXPECT_EQ(takeAll(decoder), std::vector<std::string>{"A"});
    EXPECT_EQ(decoder.takeKey(), "");
}

TEST(KeyDecoder, EscapeDelayComesFromEscdelayMilliseconds) {
    EXPECT_DOUBLE_EQ(escapeDelaySeconds(nullptr), 0.025);
    EXPECT_DOUBLE_EQ(escapeDelaySeconds(""), 0.025);
    EXPECT_DOUBLE_EQ(escapeDelaySeconds("100"), 0.100);
    EXPECT_DOUBLE_EQ(escapeDelaySeconds("0"), 0.0);
    EXPECT_DOUBLE_EQ(escapeDelaySeconds("1000ms"), 0.025);
    EXPECT_DOUBLE_EQ(escapeDelaySeconds("-5"), 0.025);

    KeyDecoder immediate(0.0);
    immediate.feed("\x1b", 1.0);
    EXPECT_EQ(takeAll(immediate), std::vector<std::string>{"\x1b"});
}

}  // namespace
}  // namespace kelvoran
