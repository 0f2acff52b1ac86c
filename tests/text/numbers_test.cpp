/*
 * Checks the path of numbers from text to typed values and back. readNumber turns text into a long
 * double, and toInt32, toInt16 and toMoney round that to the target type, halves to even, and
 * raise overflow when the result does not fit. In the other direction numberText and printItem
 * write plain numbers, while numericPicture fills fixed-width fields. Money counts ten-thousandths
 * in 64 bits, and the tests of its sums and its rounding come last.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "errors/errors.hpp"
#include "support/run_error.hpp"
#include "text/numbers.hpp"

namespace kelvoran {
namespace {

constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();

// Amounts are given in ten-thousandths, so units(125000) is 12.5.
Money units(std::int64_t n) { return Money::fromUnits(n); }

using testing::runErrorOf;

// A number that is not negative gets a blank where the minus sign would stand. printItem adds one
// more blank after the number.
TEST(NumberText, IntegersHaveASignPosition) {
    struct Case { std::int64_t value; const char* text; } cases[] = {
        {7500, " 7500"}, {-12, "-12"}, {0, " 0"},
        {2147483647, " 2147483647"}, {-2147483648LL, "-2147483648"},
        {int64Min, "-9223372036854775808"},
    };
    for (const Case& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
    EXPECT_EQ(printItem(std::int64_t{0}), " 0 ");
    EXPECT_EQ(printItem(std::int64_t{7500}), " 7500 ");
}

// The smallest amount is its own case because its magnitude, 9223372036854775808 units, does not
// fit in 64 signed bits: code that negates first and then writes digits would overflow.
TEST(NumberText, MoneyDropsTrailingZerosAndTheLeadingZero) {
    struct Case { std::int64_t units; const char* text; } cases[] = {
        {125000, " 12.5"}, {75000000, " 7500"}, {5000, " .5"}, {12345678, " 1234.5678"},
        {-30000, "-3"}, {0, " 0"}, {1, " .0001"}, {-1, "-.0001"}, {1000000, " 100"},
        {10001, " 1.0001"}, {int64Min, "-922337203685477.5808"}, {int64Max, " 922337203685477.5807"},
    };
    for (const Case& c : cases) EXPECT_EQ(numberText(units(c.units)), c.text) << c.units;
    EXPECT_EQ(printItem(units(1)), " .0001 ");
    EXPECT_EQ(printItem(Money::fromWhole(100)), " 100 ");
    EXPECT_EQ(printItem(units(125000)), " 12.5 ");
}

// Values are set to the right, and the sign takes a place: -999999 just fills seven, while
// -9999999 needs eight and gets the % mark. Up to four characters too wide, the digits are still
// written out. From five on, the exponent form takes over, with at most eight significant digits
// and no trailing zeros, so 999999999999 rounds up to 1E+12.
TEST(NumericPicture, IntegerFields) {
    struct Case { const char* picture; std::int64_t value; const char* text; } cases[] = {
        {"#######", 7500, "   7500"},
        {"#######", 0, "      0"},
        {"#######", -42, "    -42"},
        {"#######", 9999999, "9999999"},
        {"#######", -999999, "-999999"},
        {"#######", -9999999, "%-9999999"},
        {"#######", 10000000, "%10000000"},
        {"#######", 2147483647, "%2147483647"},
        {"#######", -2147483648LL, "%-2147483648"},
        {"#######", 2147483647LL + 100000, "%2147583647"},  // a sum beyond 32 bits
        {"#######", 99999999999LL, "%99999999999"},          // four too wide: still plain
        {"#######", 123456789012LL, "%1.2345679E+11"},       // five too wide: exponent form
        {"#######", -12345678901LL, "%-1.2345679E+10"},
        {"#######", 999999999999LL, "%1E+12"},
        {"#######", int64Min, "%-9.223372E+18"},
        {"########", 7500, "    7500"},
        {"########", 12345678, "12345678"},
        {"########", -12345678, "%-12345678"},
    };
    for (const Case& c : cases) EXPECT_EQ(numericPicture(c.picture, c.value), c.text) << c.picture << " " << c.value;
}

// The field is eight characters wide, counting the dollar sign, the point and any minus sign. So
// 1234.50 fits exactly, and -1000.00 is one too wide. Halves of a cent go away from zero here,
// unlike the conversions further down, which take halves to even. The width is judged after
// rounding: 9999.995 becomes 10000.00 and no longer fits.
TEST(NumericPicture, DollarField) {
    struct Case { std::int64_t units; const char* text; } cases[] = {
        {125000, "  $12.50"},
        {0, "   $0.00"},
        {12345000, "$1234.50"},
        {150000000, "%$15000.00"},
        {-50000, "  -$5.00"},
        {123450, "  $12.35"},         // half a cent rounds away from zero
        {-123450, " -$12.35"},
        {123449, "  $12.34"},
        {5000, "   $0.50"},
        {40, "   $0.00"},             // 0.004
        {-5000, "  -$0.50"},
        {99999950, "%$10000.00"},     // half a cent below 10000 rounds up
        {99999949, "$9999.99"},
        {-9999949, "-$999.99"},
        {-10000000, "%-$1000.00"},
        {999999999900, "%$99999999.99"},     // four too wide
        {1234567890000, "%$1.2345679E+08"},  // five too wide
        {1000000000000, "%$1E+08"},
        {999999995000000, "%$1E+11"},        // rounding carries into the exponent
        {int64Max, "%$9.223372E+14"},
    };
    for (const Case& c : cases) EXPECT_EQ(numericPicture("$$###.##", units(c.units)), c.text) << c.units;
}

// A picture must match in length and in the kind of value: nine number signs are refused where
// seven and eight pass, and the dollar picture, valid for Money, is refused for an integer.
TEST(NumericPicture, OtherPicturesAreIllegal) {
    for (const char* picture : {"", "###", "##.##", "$$###.##x", "#########"})
        EXPECT_EQ(runErrorOf([&] { numericPicture(picture, std::int64_t{1}); }), err::illegalFunctionCall) << picture;
    EXPECT_EQ(runErrorOf([] { numericPicture("$$$##.##", units(1)); }), err::illegalFunctionCall);
    EXPECT_EQ(runErrorOf([] { numericPicture("$$###.##", std::int64_t{1}); }), err::illegalFunctionCall);
}

// The second argument receives how many characters were used. Blanks between digits are skipped,
// so "7 500" is 7500, but blanks after the number are not counted: " 1 500 " ends at 6 of its 7
// characters. Text without a number gives 0 and end 0, even if it is all blanks, yet a lone sign
// counts as used.
TEST(ReadNumber, DecimalForms) {
    struct Case { const char* text; long double value; std::size_t end; } cases[] = {
        {"", 0, 0},
        {"abc", 0, 0},
        {"   ", 0, 0},
        {"1E3", 1000, 3},
        {"1e3", 1000, 3},
        {"2.5D2", 250, 5},
        {"1E-2", 0.01L, 4},
        {"-7.5", -7.5L, 4},
        {"+42", 42, 3},
        {" 1 500 ", 1500, 6},
        {"7 500", 7500, 5},
        {"1,500", 1, 1},
        {"\t\r\n12", 12, 5},
        {"- 3 . 2 5", -3.25L, 9},
        {"1 E 2", 100, 5},
        {".5", 0.5L, 2},
        {"5.", 5, 2},
        {"1.2.3", 1.2L, 3},
        {"12abc", 12, 2},
        {"1E", 1, 2},           // an exponent without digits adds nothing
        {"-", 0, 1},
        {"12#", 12, 3},         // floating marks belong to the number
        {"12!", 12, 3},
        {"12 #", 12, 2},        // ... only directly after it
        {"12%", 12, 2},         // other type marks end it
        {"12&", 12, 2},
        {"12@", 12, 2},
        {"00012", 12, 5},
        {"12345678901234567890123", 12345678901234567890123.0L, 23},
    };
    for (const Case& c : cases) {
        // No case expects 99, so a call that leaves end unset fails the check below.
        std::size_t end = 99;
        const long double value = readNumber(c.text, end);
        // The tolerance is relative to the expected value, as decimal fractions have no exact
        // binary form. For an expected 0 it shrinks to 0, so those cases must match exactly.
        EXPECT_NEAR(static_cast<double>(value), static_cast<double>(c.value), std::fabs(static_cast<double>(c.value)) * 1e-15)
            << '"' << c.text << '"';
        EXPECT_EQ(end, c.end) << '"' << c.text << '"';
    }
}

// Hex values are not wrapped to 16 bits: &HFFFF is 65535, not -1. A known prefix without a valid
// digit after it still uses its two characters, while an unknown one uses none.
TEST(ReadNumber, HexAndOctal) {
    struct Case { const char* text; long double value; std::size_t end; } cases[] = {
        {"&H1F", 31, 4}, {"&hff", 255, 4}, {"&HFFFF", 65535, 6}, {"&O17", 15, 4}, {"&o8", 0, 2},
        {"  &H10", 16, 6}, {"&H1 0", 1, 3},  // no blanks inside
        {"&H", 0, 2}, {"&", 0, 0}, {"&X1", 0, 0}, {"&HG", 0, 2},
    };
    for (const Case& c : cases) {
        std::size_t end = 99;
        EXPECT_EQ(readNumber(c.text, end), c.value) << c.text;
        EXPECT_EQ(end, c.end) << c.text;
    }
}

// The exponents here do not fit in 32 bits. Zero is a case of its own, since 0 times an infinite
// power of ten would be NaN. readNumber itself hands on infinity without an error; the overflow is
// raised by the conversion that follows.
TEST(ReadNumber, HugeExponentsStayFinitelyDefined) {
    EXPECT_TRUE(std::isinf(readNumber("1E999999999999")));
    EXPECT_EQ(readNumber("1E-999999999999"), 0);
    EXPECT_EQ(readNumber("0E999999999999"), 0);  // not NaN
    EXPECT_EQ(runErrorOf([] { toInt32(readNumber("1E999999999999")); }), err::overflow);
}

// For example 123.5 and 122.5 go to 124 and 122, both even. Only exact halves are treated so:
// 2.5001 goes to 3.
TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    struct Case { long double value, rounded; } cases[] = {
        {123.5L, 124}, {122.5L, 122}, {-7.5L, -8}, {-6.5L, -6}, {0.5L, 0}, {1.5L, 2},
        {-0.5L, 0}, {2.4999L, 2}, {2.5001L, 3}, {-2.6L, -3}, {7, 7},
    };
    for (const Case& c : cases) EXPECT_EQ(roundHalfEven(c.value), c.rounded) << static_cast<double>(c.value);
}

// The range applies to the rounded value, so 2147483647.4 still fits.
TEST(Conversions, TextToIntegers) {
    struct Case { const char* text; std::int32_t value; } cases[] = {
        {"123.5", 124}, {"122.5", 122}, {"-7.5", -8}, {"1E3", 1000}, {"", 0},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}, {"2147483647.4", 2147483647},
    };
    for (const Case& c : cases) EXPECT_EQ(toInt32(readNumber(c.text)), c.value) << c.text;
    EXPECT_EQ(toInt16(readNumber("32767")), 32767);
    EXPECT_EQ(toInt16(readNumber("-32768.4")), -32768);
}

// 2147483647.5 lies between an odd and an even number and rounds up to 2147483648, just out of
// range. NaN needs its own care: every ordered comparison with it is false, so a check that only
// asks whether a value is too small or too large would let it pass.
TEST(Conversions, OutOfRangeIsOverflow) {
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    for (long double v : {2147483647.5L, 2147483648.0L, -2147483648.6L, 1e30L, inf, -inf, nan})
        EXPECT_EQ(runErrorOf([&] { toInt32(v); }), err::overflow) << static_cast<double>(v);
    for (long double v : {32767.5L, 32768.0L, -32768.6L, inf, nan})
        EXPECT_EQ(runErrorOf([&] { toInt16(v); }), err::overflow) << static_cast<double>(v);
    for (long double v : {1e15L, -1e15L, 922337203685477.5808L, inf, -inf, nan})
        EXPECT_EQ(runErrorOf([&] { toMoney(v); }), err::overflow) << static_cast<double>(v);
    EXPECT_EQ(toInt16(-32768.5L), -32768);  // the half goes to the even end of the range
}

// A text such as 0.00155 means 15.5 units, but its binary value can lie slightly beside the half.
// It must still count as a half and go to the even 16, just as 0.00505, or 50.5 units, goes to 50.
TEST(Conversions, TextToMoneyIsExactToFourDecimals) {
    struct Case { const char* text; std::int64_t units; } cases[] = {
        {"12.3456", 123456}, {"12.5", 125000}, {"0.0001", 1}, {"1234.5678", 12345678},
        {"0.00005", 0}, {"0.00015", 2}, {"0.00025", 2}, {"-0.00015", -2},  // halves to even
        {"12.34565", 123456}, {"12.34575", 123458}, {"19.99", 199900},
        {"0.00155", 16}, {"0.00215", 22}, {"0.00505", 50}, {"0.00635", 64},  // halves a step off
        {"12345678901.23455", 123456789012346}, {"230584300921.3693", 2305843009213693},
        {"99999999999.9999", 999999999999999}, {"-123456789.1234", -1234567891234},
        {"922337203685477.5807", int64Max}, {"-922337203685477.5808", int64Min},
    };
    for (const Case& c : cases) EXPECT_EQ(toMoney(readNumber(c.text)).units(), c.units) << c.text;
}

// Signed overflow is undefined in C++, so a sum has to be checked without first being computed in
// plain 64-bit arithmetic.
TEST(Money, AdditionIsExactAndOverflowIsAnError) {
    EXPECT_EQ((units(125000) + units(1)).units(), 125001);
    EXPECT_EQ((units(int64Max) + units(int64Min)).units(), -1);
    EXPECT_EQ((units(int64Max - 1) + units(1)).units(), int64Max);
    EXPECT_EQ(runErrorOf([] { units(int64Max) + units(1); }), err::overflow);
    EXPECT_EQ(runErrorOf([] { units(int64Min) + units(-1); }), err::overflow);
    Money sum;
    sum += units(5);
    sum += units(-7);
    EXPECT_EQ(sum.units(), -2);
    EXPECT_LT(units(-1), units(0));
    EXPECT_EQ(Money::fromWhole(3), units(30000));
    // This is the smallest whole amount whose count of units, 10000 times as large, exceeds 64
    // signed bits.
    EXPECT_THROW(Money::fromWhole(int64Max / 10000 + 1), RunError);
}

// The ends of the range are not alike: 32767.5 rounds to the even 32768 and overflows, whereas
// -32768.5 rounds to the even -32768 and fits. One unit further down, -32768.5001 rounds to -32769
// and fails.
TEST(Money, ToInt16RoundsHalvesToEven) {
    struct Case { std::int64_t units; std::int16_t value; } cases[] = {
        {25000, 2}, {35000, 4}, {-25000, -2}, {-35000, -4}, {24999, 2}, {25001, 3},
        {5000, 0}, {-5000, 0}, {327674999, 32767}, {-327684999, -32768}, {-327685000, -32768},
    };
    for (const Case& c : cases) EXPECT_EQ(units(c.units).toInt16(), c.value) << c.units;
    for (std::int64_t u : {std::int64_t{327675000}, std::int64_t{-327685001}, int64Max, int64Min})
        EXPECT_EQ(runErrorOf([&] { units(u).toInt16(); }), err::overflow) << u;
}

}  // namespace
}  // namespace kelvoran
