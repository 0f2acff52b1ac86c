#include "text/numbers.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "errors/errors.hpp"

namespace kelvoran {

// ---- Money ----------------------------------------------------------------

Money Money::fromWhole(std::int64_t whole) {
    std::int64_t units = 0;
    if (__builtin_mul_overflow(whole, unitsPerWhole, &units)) raiseError(err::overflow);
    return Money(units);
}

Money Money::operator+(Money other) const {
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
    if ((other.units_ > 0 && units_ > most - other.units_) || (other.units_ < 0 && units_ < least - other.units_))
        raiseError(err::overflow);
    return Money(units_ + other.units_);
}

std::int16_t Money::toInt16() const {
    std::int64_t whole = units_ / unitsPerWhole;
    const std::int64_t rest = units_ % unitsPerWhole;  // same sign as units_
    const std::int64_t half = unitsPerWhole / 2;
    const std::int64_t away = units_ < 0 ? -1 : 1;
    if (rest * away > half || (rest * away == half && whole % 2 != 0)) whole += away;
    if (whole < std::numeric_limits<std::int16_t>::min() || whole > std::numeric_limits<std::int16_t>::max())
        raiseError(err::overflow);
    return static_cast<std::int16_t>(whole);
}

// ---- Plain texts ----------------------------------------------------------

namespace {

// The magnitude without overflow for the most negative value.
std::uint64_t magnitude(std::int64_t value) {
    return value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

std::string digitsOf(std::uint64_t value) { return std::to_string(value); }

std::string signPosition(bool negative) { return negative ? "-" : " "; }

}  // namespace

std::string numberText(std::int64_t value) { return signPosition(value < 0) + digitsOf(magnitude(value)); }

std::string numberText(Money value) {
    const std::uint64_t units = magnitude(value.units());
    const std::uint64_t whole = units / Money::unitsPerWhole;
    const std::uint64_t fraction = units % Money::unitsPerWhole;
    std::string text = signPosition(value.units() < 0);
    if (whole != 0 || fraction == 0) text += digitsOf(whole);
    if (fraction != 0) {
        std::string decimals = digitsOf(fraction + Money::unitsPerWhole).substr(1);  // four digits
        decimals.erase(decimals.find_last_not_of('0') + 1);
        text += "." + decimals;
    }
    return text;
}

std::string printItem(std::int64_t value) { return numberText(value) + " "; }
std::string printItem(Money value) { return numberText(value) + " "; }

// ---- Numeric pictures -----------------------------------------------------

namespace {

struct Picture {
    int wholePositions;  // left of the point, "$$" included
    int decimals;
    bool dollar;
};

Picture pictureOf(std::string_view picture) {
    if (picture == "#######") return {7, 0, false};
    if (picture == "########") return {8, 0, false};
    if (picture == "$$###.##") return {5, 2, true};
    raiseError(err::illegalFunctionCall);
}

// A value already rounded to the picture's decimals: scaled is the magnitude
// times 10^decimals.
struct Rounded {
    std::uint64_t scaled;
    int decimals;
    bool negative;
};

std::uint64_t powerOfTen(int n) {
    std::uint64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// Exponent form for values far too wide: eight significant digits, rounded
// half away from zero, trailing zeros dropped, and a signed exponent of at
// least two digits, e.g. "1.2345679E+08" or "1E+11".
std::string exponentForm(const Rounded& value) {
    const std::string digits = digitsOf(value.scaled);
    int exponent = static_cast<int>(digits.size()) - 1 - value.decimals;
    constexpr std::size_t significant = 8;
    std::string kept = digits.substr(0, std::min(significant, digits.size()));
    if (digits.size() > significant && digits[significant] >= '5') {
        std::size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
        if (i == 0) {
            kept.insert(kept.begin(), '1');
            kept.pop_back();
            ++exponent;
        } else {
            ++kept[i - 1];
        }
    }
    kept.erase(std::max<std::size_t>(1, kept.find_last_not_of('0') + 1));
    std::string text = kept.substr(0, 1);
    if (kept.size() > 1) text += "." + kept.substr(1);
    const std::string power = digitsOf(static_cast<std::uint64_t>(std::abs(exponent)));
    return text + "E" + (exponent < 0 ? "-" : "+") + (power.size() < 2 ? "0" : "") + power;
}

std::string pictureText(const Picture& picture, const Rounded& value) {
    const std::uint64_t unit = powerOfTen(picture.decimals);
    const std::uint64_t whole = value.scaled / unit;
    const std::string wholeDigits = whole == 0 ? "" : digitsOf(whole);
    const int needed = static_cast<int>(wholeDigits.size()) + (picture.dollar ? 1 : 0) + (value.negative ? 1 : 0);
    const int free = picture.wholePositions - needed;
    const std::string sign = value.negative ? "-" : "";
    const std::string dollar = picture.dollar ? "$" : "";
    if (free < -4) return "%" + sign + dollar + exponentForm(value);

    // An empty whole part shows as "0" when a position is left for it.
    const bool zeroWhole = wholeDigits.empty() && free > 0;
    std::string text = free < 0 ? "%" : std::string(static_cast<std::size_t>(free - (zeroWhole ? 1 : 0)), ' ');
    text += sign + dollar + (zeroWhole ? "0" : wholeDigits);
    if (picture.decimals > 0)
        text += "." + digitsOf(value.scaled % unit + unit).substr(1);  // padded with zeros
    return text;
}

}  // namespace

std::string numericPicture(std::string_view picture, std::int64_t value) {
    const Picture layout = pictureOf(picture);
    if (layout.decimals != 0) raiseError(err::illegalFunctionCall);
    return pictureText(layout, {magnitude(value), 0, value < 0});
}

std::string numericPicture(std::string_view picture, Money value) {
    const Picture layout = pictureOf(picture);
    // Ten-thousandths to the picture's decimals, half away from zero, exactly.
    const std::uint64_t step = powerOfTen(4 - layout.decimals);
    const std::uint64_t units = magnitude(value.units());
    const bool roundsUp = step > 1 && units % step >= step / 2;
    const std::uint64_t scaled = units / step + (roundsUp ? 1 : 0);
    return pictureText(layout, {scaled, layout.decimals, value.units() < 0});
}

// ---- The number reader ----------------------------------------------------

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

int digitValue(char c, int base) {
    int d = 36;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (upper(c) >= 'A' && upper(c) <= 'F') d = upper(c) - 'A' + 10;
    return d < base ? d : -1;
}

// Walks the text; end is just past the last character taken into the number.
class NumberScanner {
public:
    explicit NumberScanner(std::string_view text) : text_(text) {}

    long double read();
    std::size_t end() const { return end_; }

private:
    // The next character that is not a blank, or '\0' at the end of the text.
    char peek() {
        while (at_ < text_.size() && isBlank(text_[at_])) ++at_;
        return at_ < text_.size() ? text_[at_] : '\0';
    }
    void take() { end_ = ++at_; }

    long double readBased(int base);
    long double readDecimal();
    void readDigits(bool afterPoint);
    int readExponent();

    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t end_ = 0;
    // The decimal form as an integer mantissa times a power of ten, so that
    // up to 19 significant digits convert with a single rounding.
    std::uint64_t mantissa_ = 0;
    long long scale_ = 0;
    bool anyDigit_ = false;
};

long double NumberScanner::read() {
    if (peek() == '&' && at_ + 1 < text_.size()) {
        const char kind = upper(text_[at_ + 1]);
        if (kind == 'H' || kind == 'O') {
            take();
            take();
            return readBased(kind == 'H' ? 16 : 8);
        }
    }
    return readDecimal();
}

long double NumberScanner::readBased(int base) {
    long double value = 0;
    for (int d; at_ < text_.size() && (d = digitValue(text_[at_], base)) >= 0; take()) value = value * base + d;
    return value;
}

void NumberScanner::readDigits(bool afterPoint) {
    constexpr std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() / 10;
    for (char c = peek(); c >= '0' && c <= '9'; c = peek()) {
        take();
        anyDigit_ = true;
        if (mantissa_ < limit) {
            mantissa_ = mantissa_ * 10 + static_cast<std::uint64_t>(c - '0');
            if (afterPoint) --scale_;
        } else if (!afterPoint) {
            ++scale_;  // digits past the precision only move the point
        }
    }
}

// The exponent after "E" or "D", clamped far beyond any finite long double.
int NumberScanner::readExponent() {
    int sign = 1;
    if (peek() == '+' || peek() == '-') {
        sign = peek() == '-' ? -1 : 1;
        take();
    }
    int exponent = 0;
    for (char c = peek(); c >= '0' && c <= '9'; c = peek()) {
        take();
        exponent = std::min(exponent * 10 + (c - '0'), 100000);
    }
    return sign * exponent;
}

long double tenTo(long long n) {
    // Powers up to 10^27 are exact in long double; multiplying keeps them so.
    if (n > 27) return std::pow(10.0L, static_cast<long double>(n));
    long double p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

long double NumberScanner::readDecimal() {
    bool negative = false;
    if (peek() == '+' || peek() == '-') {
        negative = peek() == '-';
        take();
    }
    readDigits(false);
    if (peek() == '.') {
        take();
        readDigits(true);
    }
    if (upper(peek()) == 'E' || upper(peek()) == 'D') {
        take();
        scale_ += readExponent();
    }
    // A "#" or "!" written directly after the digits marks a floating
    // constant and belongs to the number; other type marks end it.
    if (anyDigit_ && at_ == end_ && at_ < text_.size() && (text_[at_] == '#' || text_[at_] == '!')) take();

    if (mantissa_ == 0) return 0;
    const long double m = static_cast<long double>(mantissa_);
    long double value = 0;
    if (scale_ >= 0) value = m * tenTo(scale_);
    else if (scale_ >= -27) value = m / tenTo(-scale_);
    else value = m / tenTo(27) / tenTo(-scale_ - 27);
    return negative ? -value : value;
}

}  // namespace

long double readNumber(std::string_view text, std::size_t& end) {
    NumberScanner scanner(text);
    const long double value = scanner.read();
    end = scanner.end();
    return value;
}

long double readNumber(std::string_view text) {
    std::size_t end = 0;
    return readNumber(text, end);
}

// ---- Rounding and conversions ----------------------------------------------

long double roundHalfEven(long double value) {
    if (!std::isfinite(value)) return value;
    const long double below = std::floor(value);
    const long double rest = value - below;  // exact
    if (rest > 0.5L) return below + 1;
    if (rest < 0.5L) return below;
    return std::fmod(below, 2.0L) == 0 ? below : below + 1;
}

namespace {

// Rounded half to even and checked against [least, most]; NaN fails too.
template <class Int>
Int checkedWhole(long double value) {
    const long double whole = roundHalfEven(value);
    if (!(whole >= static_cast<long double>(std::numeric_limits<Int>::min()) &&
          whole <= static_cast<long double>(std::numeric_limits<Int>::max())))
        raiseError(err::overflow);
    return static_cast<Int>(whole);
}

// The number reader's result for a decimal text with a half in the fifth
// decimal ("0.00155") lies up to two rounding steps off the half once scaled
// to units; taking that as the half makes such texts round to even as whole
// numbers do. This holds while a step is at most 1/32 of a unit (amounts
// below about 5.7e13); four-decimal texts stay exact below about 2.3e14.
long double snappedToHalf(long double value) {
    if (!std::isfinite(value)) return value;
    const long double below = std::floor(value);
    const long double half = below + 0.5L;
    const long double size = std::fabs(value);
    const long double step = std::nextafter(size, std::numeric_limits<long double>::infinity()) - size;
    // Where the steps come near whole units there is no half to recover.
    if (step > 1.0L / 32) return value;
    return std::fabs(value - half) <= 2 * step ? half : value;
}

}  // namespace

std::int16_t toInt16(long double value) { return checkedWhole<std::int16_t>(value); }

std::int32_t toInt32(long double value) { return checkedWhole<std::int32_t>(value); }

Money toMoney(long double value) {
    const long double units = roundHalfEven(snappedToHalf(value * Money::unitsPerWhole));
    // 2^63 is exact in long double; the largest count is one below it.
    constexpr long double limit = 9223372036854775808.0L;
    if (!(units >= -limit && units < limit)) raiseError(err::overflow);
    return Money::fromUnits(static_cast<std::int64_t>(units));
}

}  // namespace kelvoran
