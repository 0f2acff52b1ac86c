// Number kinds and their texts: plain number text, print items, numeric
// pictures, the number reader and rounding.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>


namespace kelvoran {

// Fixed-point currency: a signed 64-bit count of ten-thousandths.
class Money {
public:
    static constexpr std::int64_t unitsPerWhole = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t units) { return Money(units); }
    // Whole units; error 6 when the amount does not fit.
    static Money fromWhole(std::int64_t whole);
    constexpr std::int64_t units() const { return units_; }

    // Exact; a result outside the range raises error 6.
    Money operator+(Money other) const;
    Money& operator+=(Money other) { return *this = *this + other; }
    constexpr auto operator<=>(const Money&) const = default;

    // Divided by 10000, halves to even; error 6 outside the 16-bit range.
    std::int16_t toInt16() const;

private:
    constexpr explicit Money(std::int64_t units) : units_(units) {}
    std::int64_t units_ = 0;
};

// Sign position (blank or "-") and the digits: 7500 gives " 7500".
std::string numberText(std::int64_t value);
// Money: whole digits, then "." and up to four decimals without trailing zeros.
std::string numberText(Money value);
// numberText and one blank: the form of a number on the screen and in files.
std::string printItem(std::int64_t value);
std::string printItem(Money value);

// Right-aligned in the field of "#######", "########" (integers) or "$$###.##"
// (money); "%" and the plain form when the field is too narrow. Other pictures
// raise error 5.
std::string numericPicture(std::string_view picture, std::int64_t value);
std::string numericPicture(std::string_view picture, Money value);

// The number at the start of text; 0 when there is none.
long double readNumber(std::string_view text);
// The same, also telling where the number ended: end is the index just past
// the last character taken into the number (blanks inside it included, blanks
// after it not); 0 when nothing was taken ("", blanks only, "abc"). A "#" or "!"
// directly after the digits belongs to the number; "%", "&" and "@" end it.
long double readNumber(std::string_view text, std::size_t& end);

// Nearest whole number, halves to the even neighbour.
long double roundHalfEven(long double value);
// Rounded as above; a result outside the kind's range raises error 6.
std::int16_t toInt16(long double value);
std::int32_t toInt32(long double value);
// Times 10000, rounded as above; error 6 outside the range.
Money toMoney(long double value);

}  // namespace kelvoran
