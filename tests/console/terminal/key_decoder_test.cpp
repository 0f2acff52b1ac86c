/*
 * Checks how raw terminal bytes become the key texts the screens compare. Bytes go in through feed
 * with a time in seconds, advance moves the clock without input, and finished keys wait in a queue
 * until they are taken. The times are plain arguments, so delays are tested without sleeping. Most
 * tests compare a whole list of keys, which also catches stray bytes typed from a sequence that
 * should have been consumed. Tests that depend on split reads, pauses or requests drive a decoder
 * step by step, and there the order of the calls and their times matter.
 */
#include "console/terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvoran {
namespace {

// Empties the queue, so a second call on the same decoder sees just the keys that came after the
// first. The hasKey check is what ends the loop: takeKey on an empty queue returns an empty text
// and gives no other sign.
std::vector<std::string> takeAll(KeyDecoder& decoder) {
    std::vector<std::string> keys;
    while (decoder.hasKey()) keys.push_back(decoder.takeKey());
    return keys;
}

// Bytes fed at once, and then no more for a long time.
std::vector<std::string> decode(const std::string& bytes) {
    KeyDecoder decoder;
    // The second between the two calls is far longer than an escape delay, so whatever is still
    // held after feed, such as a lone Escape or half a sequence, is settled before the keys are
    // taken.
    decoder.feed(bytes, 10.0);
    decoder.advance(11.0);
    return takeAll(decoder);
}

// Builds the expected two-byte text from a PC scan code: ext(59) is F1, a zero byte followed by
// ';'.
std::string ext(int scanCode) { return keys::extended(scanCode); }

// Terminals spell one key in several ways, and all must end in the same text: F1 comes as ESC O P,
// ESC [ 11 ~ or ESC [ [ A. A modifier parameter is one plus a sum of bits, Shift 1, Alt 2 and Ctrl
// 4. So 5 is Ctrl and turns Left from 75 into 115, 6 is Ctrl with Shift and gives 115 too, while
// 2, Shift alone, leaves Right at 77.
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

// Typed UTF-8 comes out as one code page 437 byte, so C3 A9 gives 82. A character that cannot be
// typed still yields one untypable key in its place, whereas malformed bytes and the zero byte
// yield nothing. The overlong E0 80 8D matters because its bits spell 0x0D: if it were accepted,
// it would press Enter.
TEST(KeyDecoder, OrdinaryBytesAndTypedUnicode) {
    // Some literals are split in two because a hex escape takes in every hex digit that follows:
    // "\xaf" directly followed by c would be read as one longer escape. Join them only where the
    // next character is no hex digit.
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
        // Characters the program cannot take as typed: € 日 have no code, ☺ ← ♪ are glyphs of control codes.
        {"\xe2\x82\xac" "x", {keys::untypable, "x"}},
        {"\xe6\x97\xa5", {keys::untypable}},
        {"\xe2\x98\xba" "\xe2\x86\x90\xe2\x99\xaa" "q", {keys::untypable, keys::untypable, keys::untypable, "q"}},
        {"\xc3\x9cn\xc3\xaf" "c\xc3\xb8" "d\xc3\xa9", {"\x9a", "n", "\x8b", "c", keys::untypable, "d", "\x82"}},  // Ünïcødé
        {"\xe0\x80\x8d" "y", {"y"}},           // an overlong form: dropped
        {"\xff\x80y", {"y"}},                  // not UTF-8: dropped
        {std::string("\0z", 2), {"z"}},
    };
    for (const auto& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << testing::PrintToString(c.bytes);
}

// Sequences of both kinds stand directly between letters here, so a byte too many or too few taken
// by one of them would show as a missing or extra letter.
TEST(KeyDecoder, KeysComeOutInTheOrderTyped) {
    EXPECT_EQ(decode("ab\x1bOPc\x1b[1;5Dd"), (std::vector<std::string>{"a", "b", ext(59), "c", ext(115), "d"}));
}

TEST(KeyDecoder, LoneEscapeIsAKeyOnceTheDelayHasPassed) {
    KeyDecoder decoder(0.025);
    decoder.feed("\x1b", 1.000);
    EXPECT_FALSE(decoder.hasKey());
    // The deadline is the time of the Escape plus the delay, 1.000 + 0.025, and tells the caller
    // when to call advance if no byte arrives. It is asserted first because reading an empty
    // optional is undefined. Once the Escape has been given out, nothing is pending and the
    // deadline is gone.
    ASSERT_TRUE(decoder.deadline().has_value());
    EXPECT_DOUBLE_EQ(*decoder.deadline(), 1.025);
    decoder.advance(1.020);
    EXPECT_FALSE(decoder.hasKey());
    decoder.advance(1.030);
    EXPECT_EQ(takeAll(decoder), std::vector<std::string>{"\x1b"});
    EXPECT_FALSE(decoder.deadline().has_value());
}

// The last read comes 0.020 after the Escape, still inside the delay, so the three pieces join
// into ESC [1;5C, which is Ctrl+Right.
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
    // feed has to settle what has expired by its own time before it adds the new bytes. If it
    // appended first, the three bytes would form ESC [ A and come out as Up instead of three keys.
    decoder.feed("[A", 1.100);  // nobody asked in between: the Escape has still expired
    EXPECT_EQ(takeAll(decoder), (std::vector<std::string>{"\x1b", "[", "A"}));
}

// The Escape in front is dropped and the key stays. ESC [ followed by a pause counts as Alt with
// '[', although the same two bytes also begin a sequence. The last case shows that the key after
// the Escape may be a character of several bytes.
TEST(KeyDecoder, AltWithAKeyGivesTheKeyAlone) {
    EXPECT_EQ(decode("\x1bx"), std::vector<std::string>{"x"});
    EXPECT_EQ(decode("\x1b["), std::vector<std::string>{"["});
    EXPECT_EQ(decode("\x1b\xc3\xa9"), std::vector<std::string>{"\x82"});
}

// Digits 1 to 9 map to scan codes 59 to 67, and 0 counts as ten and gives 68. In the protocol
// forms the code is the character's number, so 49;3 is '1' with Alt, 7 adds Ctrl (1+2+4) and 67
// adds Caps Lock (1+2+64). A shifted key after the colon decides when Shift is held: 38:49;4 gives
// the digit 1 and so F1, while 49:33;4 gives '!' and is typed as it is.
TEST(KeyDecoder, AltWithADigitIsItsFunctionKey) {
    const struct {
        std::string bytes;
        std::vector<std::string> keys;
    } cases[] = {
        {"\x1b" "1", {ext(59)}},  {"\x1b" "2", {ext(60)}},  {"\x1b" "3", {ext(61)}},  {"\x1b" "4", {ext(62)}},
        {"\x1b" "5", {ext(63)}},  {"\x1b" "6", {ext(64)}},  {"\x1b" "7", {ext(65)}},  {"\x1b" "8", {ext(66)}},
        {"\x1b" "9", {ext(67)}},  {"\x1b" "0", {ext(68)}},
        {"\x1b" "12", {ext(59), "2"}},           // only the digit right after the Escape
        {"\x1b\x1b" "9", {"\x1b", ext(67)}},    // Escape, then Alt+9
        {"5\x1b" "5", {"5", ext(63)}},
        // The key protocols: Alt (modifier 3), also with Ctrl or Caps Lock, and the keypad's digits.
        {"\x1b[49;3u", {ext(59)}},     {"\x1b[48;3u", {ext(68)}},      {"\x1b[51;7u", {ext(61)}},
        {"\x1b[50;67u", {ext(60)}},    {"\x1b[57400;3u", {ext(59)}},   {"\x1b[57399;3u", {ext(68)}},
        {"\x1b[38:49;4u", {ext(59)}},  // Shift gives a digit on this layout
        {"\x1b[27;3;53~", {ext(63)}},  // modifyOtherKeys
        // Not Alt with a digit: the key as before.
        {"\x1b[49:33;4u", {"!"}},      {"\x1b[49;5u", {"1"}},          {"\x1b[57411;3u", {"*"}},
        {"\x1b[120;3u", {"x"}},        {"\x1b" "a", {"a"}},
    };
    for (const auto& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << testing::PrintToString(c.bytes);
}

// Alt+digit is Escape and the digit within the escape delay, however the reads
// split them; after the delay they are the two keys, whether or not the
// program asked in between.
TEST(KeyDecoder, EscapeThenADigitIsAltOnlyWithinTheDelay) {
    const struct {
        const char* what;
        double digitAt;
        bool askedBetween;
        std::vector<std::string> keys;
    } cases[] = {
        {"split across reads", 1.010, false, {ext(63)}},
        {"split, just inside the delay", 1.0249, true, {ext(63)}},
        {"typed slowly", 1.030, false, {"\x1b", "5"}},
        {"typed slowly, Escape taken first", 1.030, true, {"\x1b", "5"}},
        {"at the delay", 1.025, false, {"\x1b", "5"}},
    };
    // The delay is a half-open span: a digit at 1.0249 still joins the Escape, one at exactly
    // 1.025 does not.
    for (const auto& c : cases) {
        KeyDecoder decoder(0.025);
        decoder.feed("\x1b", 1.000);
        // Asks just before the digit arrives. For 1.0249 that is 1.0248, when the Escape must
        // still be held back; for 1.030 it is 1.0299, when it has already been released as a key.
        if (c.askedBetween) decoder.advance(c.digitAt - 0.0001);
        decoder.feed("5", c.digitAt);
        decoder.advance(2.0);
        EXPECT_EQ(takeAll(decoder), c.keys) << c.what;
    }
}

// A second Escape does not turn the first into Alt. The first is released as a key and the second
// starts afresh, so it can still open the sequence for Up.
TEST(KeyDecoder, EscapeTwiceGivesTwoEscapes) {
    EXPECT_EQ(decode("\x1b\x1b"), (std::vector<std::string>{"\x1b", "\x1b"}));
    EXPECT_EQ(decode("\x1b\x1b[A"), (std::vector<std::string>{"\x1b", ext(72)}));
}

// A sequence with no known meaning is consumed through its final byte, so that 99~ is not typed as
// text. One cut off after its parameters, such as ESC [1; is dropped at the pause, unlike the bare
// ESC [ that counts as Alt with a key. A character cut off in its middle is dropped too.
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
    // No deadline means nothing is held any longer: the decoder gave up on the forty digits
    // without waiting for a pause. Otherwise the x, which is a valid final byte, would be
    // swallowed as the end of the sequence.
    EXPECT_FALSE(decoder.deadline().has_value());
    decoder.feed("x", 1.001);
    EXPECT_EQ(takeAll(decoder), std::vector<std::string>{"x"});
}

// The three bytes make U+2500, the horizontal line, which is C4 in code page 437. Two of them
// alone are incomplete, not malformed, and must be held for the next read.
TEST(KeyDecoder, UnicodeSplitAcrossReadsIsOneCharacter) {
    KeyDecoder decoder;
    decoder.feed("\xe2\x94", 1.000);
    EXPECT_FALSE(decoder.hasKey());
    decoder.feed("\x80", 1.001);
    EXPECT_EQ(takeAll(decoder), std::vector<std::string>{"\xc4"});
}

// Added sequences are matched before the built-in reading. ESC [ M would otherwise open a mouse
// report and take the next three bytes with it; once added, it is complete after three bytes of
// its own.
TEST(KeyDecoder, TheTerminalsOwnSequencesWinAndMayArriveInParts) {
    KeyDecoder decoder;
    decoder.addSequence("\x1b[M", ext(59));   // would otherwise be dropped
    decoder.addSequence("\x1b[25z", ext(63));
    decoder.addSequence("\x7f", ext(83));      // not an escape sequence: ignored
    // The tail ESC [2 is the beginning of the added ESC [25z, so it has to wait. The next read
    // brings 5z and completes it, and the 7F after that is still Backspace, since its entry was
    // ignored.
    decoder.feed("\x1b[M\x1b[2", 1.000);
    EXPECT_EQ(takeAll(decoder), std::vector<std::string>{ext(59)});
    decoder.feed("5z\x7f", 1.010);
    EXPECT_EQ(takeAll(decoder), (std::vector<std::string>{ext(63), "\b"}));
}

TEST(KeyDecoder, ClearDropsKeysAndWaitingBytes) {
    KeyDecoder decoder;
    decoder.feed("ab\x1b[", 1.0);
    // The held ESC [ goes along with the two letters. If it stayed, the A fed next would complete
    // it and press Up.
    decoder.clear();
    decoder.feed("A", 1.001);
    EXPECT_EQ(takeAll(decoder), std::vector<std::string>{"A"});
    EXPECT_EQ(decoder.takeKey(), "");
}

// Mouse reports, answers to queries, key releases and the like must leave no key behind. The old
// mouse report is ESC [ M and exactly three more bytes of whatever value, even an Escape or the
// letters OP. ESC [1;5R could also be read as F3 with Ctrl, but is taken as a cursor position.
TEST(KeyDecoder, TerminalInputThatIsNoKeyPressIsConsumedWhole) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"X10 mouse report", "\x1b[M !!"},
        {"X10 mouse report with high bytes", "\x1b[M\xff\xc3\x1b"},
        {"X10 mouse report looking like text", "\x1b[M#OP"},
        {"SGR mouse press", "\x1b[<0;12;5M"},
        {"SGR mouse release", "\x1b[<0;12;5m"},
        {"urxvt mouse report", "\x1b[32;12;5M"},
        {"cursor position report", "\x1b[12;40R"},
        {"cursor position report of row 1", "\x1b[1;5R"},
        {"OSC ended by BEL", "\x1b]11;rgb:0000/0000/0000\x07"},
        {"OSC ended by ST", "\x1b]10;rgb:ffff/ffff/ffff\x1b\\"},
        {"OSC holding control bytes", "\x1b]52;c;\r\x03\x7f\x1b\\"},
        {"DCS answer", "\x1bP1$r0;1m\x1b\\"},
        {"APC string", "\x1b_Gi=1;OK\x1b\\"},
        {"string cancelled by CAN", "\x1b]0;title\x18"},
        {"focus in", "\x1b[I"},
        {"mode report", "\x1b[?2004;1$y"},
        {"key protocol answer", "\x1b[?1u"},
        {"key release, CSI u", "\x1b[97;1:3u"},
        {"key release, cursor key", "\x1b[1;1:3A"},
        {"key release, function key", "\x1b[15;1:3~"},
        {"Shift pressed alone", "\x1b[57441;2u"},
        {"F13", "\x1b[57376u"},
        {"stray paste end", "\x1b[201~"},
    };
    for (const auto& c : cases) {
        // The z appended to the input guards both sides: bytes left over from the sequence would
        // appear before it, and a sequence that took too much would swallow it.
        EXPECT_EQ(decode(c.bytes + "z"), std::vector<std::string>{"z"}) << c.what;
    }
}

TEST(KeyDecoder, StringMayArriveInPartsAndEndsAtAPause) {
    KeyDecoder decoder(0.025);
    decoder.feed("\x1b]11;rgb:00", 1.000);
    decoder.feed("00/0000/0000\x1b", 1.010);
    // The Escape that ended the previous read is the first half of the terminator ESC \, so the
    // backslash closes the string and the a is an ordinary key. Treating that Escape as a key of
    // its own would end in a stray backslash.
    decoder.feed("\\a", 1.020);
    EXPECT_EQ(takeAll(decoder), std::vector<std::string>{"a"});

    decoder.feed("\x1bP1$r", 2.000);  // never ended: the string is over at the pause
    decoder.feed("b", 2.100);
    EXPECT_EQ(takeAll(decoder), std::vector<std::string>{"b"});

    // An Escape inside a string that is not followed by a backslash ends the string and opens a
    // new sequence, so the cursor key behind it is not lost.
    decoder.feed("\x1b]0;cut off by a key\x1b[A", 3.000);
    EXPECT_EQ(takeAll(decoder), std::vector<std::string>{ext(72)});
}

// With nothing after them, these bytes cannot be told from Alt with ']' or 'P', so the pause turns
// them into that key. Once some content has followed, as in ESC P1$r, the pause drops the string
// instead.
TEST(KeyDecoder, StringIntroducerAloneIsAltWithTheKey) {
    EXPECT_EQ(decode("\x1b]"), std::vector<std::string>{"]"});
    EXPECT_EQ(decode("\x1bP"), std::vector<std::string>{"P"});
}

// With Ctrl a letter gives its low five bits: 99 & 0x1F is 3, and 104 gives 8, which is Backspace.
// A digit has no such code and stays itself. Caps Lock, modifier 65 (1+64), gives the capital just
// as Shift does. Keypad keys have numbers of their own from 57399 on and come out as the digit,
// sign, Enter or cursor key they stand for.
TEST(KeyDecoder, KeyProtocolsGiveThePlainKeyTexts) {
    const struct {
        const char* bytes;
        std::string key;
    } cases[] = {
        // CSI u: code ; modifier u, the shifted key after ':'.
        {"\x1b[13u", "\r"},         {"\x1b[27u", "\x1b"},      {"\x1b[9u", "\t"},         {"\x1b[9;2u", ext(15)},
        {"\x1b[127u", "\b"},        {"\x1b[97u", "a"},         {"\x1b[97;2u", "A"},       {"\x1b[97;65u", "A"},
        {"\x1b[49:33;2u", "!"},     {"\x1b[99;5u", "\x03"},    {"\x1b[113;5u", "\x11"},   {"\x1b[121;5u", "\x19"},
        {"\x1b[115;7u", "\x13"},    {"\x1b[99;6u", "\x03"},    {"\x1b[120;3u", "x"},      {"\x1b[49;5u", "1"},
        {"\x1b[233u", "\x82"},      {"\x1b[13;1:2u", "\r"},    {"\x1b[57414u", "\r"},     {"\x1b[57399u", "0"},
        {"\x1b[57411u", "*"},       {"\x1b[57419u", ext(72)},  {"\x1b[57417;5u", ext(115)}, {"\x1b[57426u", ext(83)},
        {"\x1b[97;1:1u", "a"},      {"\x1b[8364u", keys::untypable},  {"\x1b[27;1;248~", keys::untypable},
        // modifyOtherKeys: 27 ; modifier ; code ~.
        {"\x1b[27;5;99~", "\x03"},  {"\x1b[27;2;13~", "\r"},   {"\x1b[27;5;27~", "\x1b"}, {"\x1b[27;2;9~", ext(15)},
        {"\x1b[27;5;104~", "\b"},   {"\x1b[27;2;65~", "A"},    {"\x1b[27;3;120~", "x"},
        // The legacy keys with the event type of the kitty protocol.
        {"\x1b[1;1:1A", ext(72)},   {"\x1b[1;5:2D", ext(115)}, {"\x1b[15;1:1~", ext(63)},
        // Plain F3 forms are no cursor position report.
        {"\x1b[R", ext(61)},        {"\x1b[13~", ext(61)},
    };
    for (const auto& c : cases) EXPECT_EQ(decode(c.bytes), std::vector<std::string>{c.key}) << testing::PrintToString(c.bytes);
}

// A paste as the terminal brackets it.
std::string pasted(const std::string& text) { return "\x1b[200~" + text + "\x1b[201~"; }

// Pasted text may type but must not command. Line breaks before the first text are skipped, the
// next one ends what is taken, and no Enter is given. Control bytes and whole sequences vanish,
// and an Escape before a digit leaves the plain digit instead of a function key. A line break
// inside an embedded string belongs to that string, which is why the b after it is still typed.
TEST(KeyDecoder, PasteTypesTheTextOfItsFirstLineAndPressesNoKey) {
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> keys;
    } cases[] = {
        {"one line", "Ford", {"F", "o", "r", "d"}},
        {"the first line only, no Enter", "12\r\n34\r\n", {"1", "2"}},
        {"line ends before the text", "\n\n12\n34", {"1", "2"}},
        {"escape sequences", "a\x1b[A\x1bOP\x1b[15~\x1b[13u\x1b\x1b" "b", {"a", "b"}},
        {"control bytes", "a\x03\x08\x7f\t\x11\x1b" "b", {"a", "b"}},
        {"a string", "a\x1b]0;\r\x1b\\b", {"a", "b"}},
        {"a nested start", "a\x1b[200~b", {"a", "b"}},
        {"Escape and a digit, no Alt", "a\x1b" "1\x1b" "0\x1b[49;3u\x1b[27;3;53~b", {"a", "1", "0", "b"}},
        {"Unicode", "\xc3\xa9\xe2\x86\x90\xe2\x94\x80\xe2\x82\xac", {"\x82", keys::untypable, "\xc4", keys::untypable}},
    };
    for (const auto& c : cases) {
        // An Up follows the closing bracket, so each expected list gets ext(72) at its end. The
        // lambda works on a copy because the case itself is const.
        EXPECT_EQ(decode(pasted(c.text) + "\x1b[A"), [&] {
            auto keys = c.keys;
            keys.push_back(ext(72));  // keys after the paste act again
            return keys;
        }()) << c.what;
    }
}

TEST(KeyDecoder, PasteMayArriveInPartsAndNeverMakesAnEscape) {
    KeyDecoder decoder(0.025);
    decoder.feed("\x1b[20", 1.000);
    decoder.feed("0~ab\x1b", 1.010);
    decoder.advance(1.100);  // a cut-off Escape inside a paste is dropped
    decoder.feed("c\r", 1.200);
    // The d comes after the line break and is dropped, and then the closing bracket ends the
    // paste. The last Escape lies outside it, so the advance to 1.400 releases it as a normal key.
    decoder.feed("d\x1b[201~\x1b", 1.300);
    decoder.advance(1.400);
    EXPECT_EQ(takeAll(decoder), (std::vector<std::string>{"a", "b", "c", "\x1b"}));
}

TEST(KeyDecoder, PasteIsBoundedAndEndsAfterASilenceWhenItsEndIsLost) {
    // A paste of 100000 characters on one line yields exactly pasteLimit keys; the rest is
    // discarded.
    EXPECT_EQ(decode(pasted(std::string(100000, 'x'))).size(), KeyDecoder::pasteLimit);

    KeyDecoder decoder(0.025);
    decoder.feed("\x1b[200~ab", 1.0);
    decoder.clear();  // a discard keeps the paste: its rest must not act
    // Half a second has passed, twenty times the escape delay, yet the paste is still open, so
    // neither Enter nor Up acts. By 3.000 there have been 1.5 seconds of silence, which close the
    // paste without its end marker, and the next Up counts.
    decoder.feed("\r\x1b[A", 1.5);
    decoder.feed("\x1b[A", 3.0);
    EXPECT_EQ(takeAll(decoder), std::vector<std::string>{ext(72)});
}

// Ctrl+Z in every form a terminal sends it asks for a suspend, and Ctrl+L for
// the screen drawn again; neither is a key. Pasted, or cancelling a string,
// they are nothing.
TEST(KeyDecoder, CtrlZAndCtrlLAreRequestsAndNoKeys) {
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> keys;
        bool suspend;
        bool redraw;
    } cases[] = {
        {"the byte", "\x1a", {}, true, false},
        {"between keys, which stay in order", "1\x1a" "2", {"1", "2"}, true, false},
        {"CSI u", "\x1b[122;5u", {}, true, false},
        {"modifyOtherKeys", "\x1b[27;5;122~", {}, true, false},
        {"pasted", pasted("a\x1a\x1b[122;5ub"), {"a", "b"}, false, false},
        {"ending a string", "\x1b]0;title\x1a" "c", {"c"}, false, false},
        {"Ctrl+Y beside it", "\x19", {"\x19"}, false, false},
        {"Ctrl+L", "\x0c", {}, false, true},
        {"Ctrl+L between keys", "1\x0c" "2", {"1", "2"}, false, true},
        {"Ctrl+L as CSI u", "\x1b[108;5u", {}, false, true},
        {"Ctrl+L as modifyOtherKeys", "\x1b[27;5;108~", {}, false, true},
        {"Ctrl+L pasted", pasted("a\x0c\x1b[108;5ub"), {"a", "b"}, false, false},
        {"both", "\x0c\x1a", {}, true, true},
        {"Ctrl+K beside it", "\x0b", {"\x0b"}, false, false},
    };
    for (const auto& c : cases) {
        // The decoder is driven here rather than through decode, which returns keys alone and
        // would lose the two requests along with its decoder. In the protocol forms 122 & 0x1F is
        // 0x1A and 108 & 0x1F is 0x0C, the same control codes as the plain bytes.
        KeyDecoder decoder;
        decoder.feed(c.bytes, 10.0);
        decoder.advance(11.0);
        EXPECT_EQ(takeAll(decoder), c.keys) << c.what;
        EXPECT_EQ(decoder.takeSuspend(), c.suspend) << c.what;
        // Taking a request clears it, so a caller that polls in a loop acts once per press.
        EXPECT_FALSE(decoder.takeSuspend()) << c.what << ": asked once";
        EXPECT_EQ(decoder.takeRedraw(), c.redraw) << c.what;
        EXPECT_FALSE(decoder.takeRedraw()) << c.what << ": asked once";
    }
}

TEST(KeyDecoder, DropKeysKeepsWhatWaitsForMore) {
    KeyDecoder decoder;
    decoder.feed("ab\x1b[1;", 1.0);
    // Unlike clear, this empties just the queue. The held ESC [1; survives and 5C completes it to
    // Ctrl+Right; after clear the same two bytes would be typed as 5 and C.
    decoder.dropKeys();
    decoder.feed("5C", 1.001);
    EXPECT_EQ(takeAll(decoder), std::vector<std::string>{ext(116)});
}

// A null, empty, negative or partly numeric setting falls back to 0.025, so "1000ms" is refused
// whole rather than read as 1000. Zero is a valid setting of its own and not a request for the
// default.
TEST(KeyDecoder, EscapeDelayComesFromEscdelayMilliseconds) {
    EXPECT_DOUBLE_EQ(escapeDelaySeconds(nullptr), 0.025);
    EXPECT_DOUBLE_EQ(escapeDelaySeconds(""), 0.025);
    EXPECT_DOUBLE_EQ(escapeDelaySeconds("100"), 0.100);
    EXPECT_DOUBLE_EQ(escapeDelaySeconds("0"), 0.0);
    EXPECT_DOUBLE_EQ(escapeDelaySeconds("1000ms"), 0.025);
    EXPECT_DOUBLE_EQ(escapeDelaySeconds("-5"), 0.025);

    KeyDecoder immediate(0.0);
    // With no delay feed itself releases the Escape, without a call to advance.
    immediate.feed("\x1b", 1.0);
    EXPECT_EQ(takeAll(immediate), std::vector<std::string>{"\x1b"});
}

}  // namespace
}  // namespace kelvoran
