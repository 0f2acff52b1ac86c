/*
 * Reads dates, distances, costs and factors from text written in several locales, and gives either
 * an exact value or a refusal. Distances and costs share one number reader, which works out from
 * the marks themselves which one groups and which one starts the decimals; the two differ in how
 * they take a lone mark before three digits. Values stay integers throughout, in ten-thousandths
 * for amounts and billionths for factors, so rounding happens only when a distance is scaled by
 * its factor.
 */
#include "text/export_values.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <vector>

namespace kelvoran {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The blanks a locale writes around and within numbers: space, no-break
// space, narrow no-break space and thin space (UTF-8).
std::size_t blankAt(std::string_view text, std::size_t at) {
    // The result is the width of the blank in bytes, 0 for none, so callers can both test it and
    // step over it.
    const std::string_view rest = text.substr(at);
    if (rest.starts_with(' ') || rest.starts_with('\t')) return 1;
    if (rest.starts_with("\xC2\xA0")) return 2;
    if (rest.starts_with("\xE2\x80\xAF") || rest.starts_with("\xE2\x80\x89")) return 3;
    return 0;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && blankAt(text, 0) != 0) text.remove_prefix(blankAt(text, 0));
    // A blank at the end may be one to three bytes wide, so each width is tried, and a cut counts
    // only when the blank fills exactly that width. The loop runs until a pass cuts nothing.
    for (bool cut = true; cut && !text.empty();) {
        cut = false;
        for (std::size_t width = 1; width <= 3 && width <= text.size(); ++width) {
            if (blankAt(text, text.size() - width) == width) {
                text.remove_suffix(width);
                cut = true;
                break;
            }
        }
    }
    return text;
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

bool leapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysIn(int month, int year) {
    // The month must be 1 to 12: at throws for anything else, so callers check the month first.
    constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : days.at(static_cast<std::size_t>(month - 1));
}

// Expects digits only, and few enough for an int; the date reader passes at most four.
int numberOf(std::string_view digits) {
    int value = 0;
    for (const char c : digits) value = value * 10 + (c - '0');
    return value;
}

// How a number's separators are read where a lone one is followed by three digits.
enum class LoneThree { groups, refused };

// The digits and separators of a number, its sign and currency or unit taken off.
std::variant<Units, std::string> readNumber(std::string_view text, LoneThree loneThree) {
    // The messages quote the text as it was before the currency, sign and unit come off.
    const std::string shown = quoted(trimmed(text));
    const std::string notNumber = shown + " is not a number";
    std::string_view s = trimmed(text);
    const auto numberChar = [](char c) { return isDigit(c) || c == '.' || c == ','; };
    // The currency or unit around it: whatever stands before the sign or the
    // first digit, and after the last digit.
    while (!s.empty() && !numberChar(s.front()) && s.front() != '-' && s.front() != '+' && s.front() != '(') s.remove_prefix(1);
    while (!s.empty() && !isDigit(s.back()) && s.back() != ')') s.remove_suffix(1);
    bool negative = false;
    // Brackets around the number mean a negative amount: (3.00) gives -30000 units. A minus inside
    // them leaves it negative rather than turning it back.
    if (s.starts_with('(') && s.ends_with(')')) {
        negative = true;
        s = s.substr(1, s.size() - 2);
    }
    if (s.starts_with('-') || s.starts_with('+')) {
        negative = negative || s.front() == '-';
        s.remove_prefix(1);
    }
    while (!s.empty() && !numberChar(s.front())) s.remove_prefix(1);  // "-$5.00"
    while (!s.empty() && !isDigit(s.back())) s.remove_suffix(1);
    // Only digits, dots and commas go into core, so blanks and apostrophes need no further rule:
    // 1'234.5 becomes 1234.5. Anything else between the digits, such as a letter, refuses the
    // number.
    std::string core;
    for (std::size_t i = 0; i < s.size();) {
        if (const std::size_t blank = blankAt(s, i)) {
            i += blank;  // a blank groups thousands
        } else if (s[i] == '\'') {
            ++i;  // so does an apostrophe
        } else if (numberChar(s[i])) {
            core += s[i++];
        } else {
            return notNumber;
        }
    }
    if (core.find_first_of("0123456789") == std::string::npos) return notNumber;

    const std::size_t lastDot = core.rfind('.'), lastComma = core.rfind(',');
    const std::size_t dots = std::count(core.begin(), core.end(), '.');
    const std::size_t commas = std::count(core.begin(), core.end(), ',');
    char decimal = 0, group = 0;
    // With both marks present the later one starts the decimals, and it may occur only once:
    // 1.234.567,8 passes, while 1,234.5.6 is refused.
    if (dots > 0 && commas > 0) {
        decimal = lastDot > lastComma ? '.' : ',';
        group = decimal == '.' ? ',' : '.';
        if ((decimal == '.' ? dots : commas) != 1) return notNumber;
    } else if (dots + commas > 1) {
        // A mark that occurs twice or more cannot start decimals, so it groups: 1.234.567 is
        // 1234567.
        group = dots > 0 ? '.' : ',';
    } else if (dots + commas == 1) {
        const char separator = dots > 0 ? '.' : ',';
        const std::size_t after = core.size() - core.find(separator) - 1;
        // A mark with nothing before it cannot group, so .125 is read as decimals even with three
        // digits after it.
        if (after == 3 && core.find(separator) > 0) {
            if (loneThree == LoneThree::refused) {
                const std::string whole = std::string(core).erase(core.find(separator), 1);
                return shown + " could be " + whole + " or " + std::string(core).replace(core.find(separator), 1, ".") +
                       " (a locale's grouping or its decimals)";
            }
            group = separator;
        } else {
            decimal = separator;
        }
    }
    // When there is no decimal mark, point is the length of core, which makes whole all of it and
    // decimals empty.
    const std::size_t point = decimal != 0 ? core.find(decimal) : core.size();
    const std::string_view whole = std::string_view(core).substr(0, point);
    const std::string_view decimals = point < core.size() ? std::string_view(core).substr(point + 1) : std::string_view();
    if (decimals.find_first_not_of("0123456789") != std::string_view::npos) return notNumber;
    if (decimal != 0 && decimals.empty()) return notNumber;
    // A unit is a ten-thousandth, so a fifth decimal could only be kept by rounding; it is refused
    // instead.
    if (decimals.size() > 4) return shown + " has more than four decimals";
    // Groups of three after the first.
    std::string digits;
    if (group != 0) {
        std::size_t start = 0;
        for (bool first = true;; first = false) {
            const std::size_t end = whole.find(group, start);
            const std::string_view part = whole.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
            // The first group has one to three digits and the later ones exactly three, so
            // 1,23,456 is refused, while 12,345,678 gives 12345678.
            if (part.empty() || part.size() > 3 || (!first && part.size() != 3)) return notNumber;
            digits += part;
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
    } else {
        digits = whole;
    }
    if (digits.find_first_not_of("0123456789") != std::string::npos) return notNumber;
    constexpr Units most = std::numeric_limits<Units>::max() / 10;
    Units units = 0;
    for (const char c : digits) {
        if (units > most) return shown + " is too large";
        units = units * 10 + (c - '0');
    }
    // Four decimal places are always appended, missing ones as 0: 1234 with decimals 50 becomes
    // 12345000 units.
    for (std::size_t i = 0; i < 4; ++i) {
        if (units > most) return shown + " is too large";
        units = units * 10 + (i < decimals.size() ? decimals[i] - '0' : 0);
    }
    return negative ? -units : units;
}

}  // namespace

std::string ExportDate::text() const {
    const auto two = [](int value) { return std::string(value < 10 ? "0" : "") + std::to_string(value); };
    return two(month) + "-" + two(day) + "-" + std::to_string(year);
}

std::optional<DateOrder> dateOrderNamed(std::string_view name) {
    if (name == "mdy") return DateOrder::mdy;
    if (name == "dmy") return DateOrder::dmy;
    if (name == "ymd") return DateOrder::ymd;
    return std::nullopt;
}

DateReading readExportDate(std::string_view text, DateOrder order) {
    text = trimmed(text);
    const std::string noDate = quoted(text) + " is not a date";
    // A time of day after the date.
    const std::size_t time = text.find_first_of(" T");
    std::string_view date = text.substr(0, time);
    if (date.ends_with('.')) date.remove_suffix(1);  // "14.03.2026."
    const std::size_t first = date.find_first_of("/.-");
    if (first == std::string_view::npos) return noDate;
    // The first mark found must part all three numbers: 3/14-2026 splits into two parts and is
    // refused.
    const char separator = date[first];
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = date.find(separator, start);
        parts.push_back(date.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (parts.size() != 3) return noDate;
    // At most four digits a part keeps numberOf far from overflow; signs and letters are refused
    // here too.
    for (const std::string_view part : parts)
        if (part.empty() || part.size() > 4 || part.find_first_not_of("0123456789") != std::string_view::npos) return noDate;
    ExportDate read;
    if (parts[0].size() == 4) {
        read = {numberOf(parts[0]), numberOf(parts[1]), numberOf(parts[2])};
    } else if (parts[2].size() == 4) {
        if (order == DateOrder::ymd) return quoted(text) + " is not year-month-day";
        const int a = numberOf(parts[0]), b = numberOf(parts[1]);
        read.year = numberOf(parts[2]);
        bool dayFirst = order == DateOrder::dmy;
        if (order == DateOrder::unknown) {
            // Exactly one number above 12 settles the order: 14/3 is day first and 3/14 month
            // first. With both at most 12 and different, either reading could hold, so the caller
            // must supply an order.
            if (a == b || (a > 12) == (b > 12)) {
                if (a != b && a <= 12) return AmbiguousDate{};
                dayFirst = false;  // the same either way, or no date either way
            } else {
                dayFirst = a > 12;
            }
        }
        read.month = dayFirst ? b : a;
        read.day = dayFirst ? a : b;
    } else {
        return quoted(text) + " has no four-digit year";
    }
    // The month is tested before daysIn is called, which needs it in range. A year such as 0026
    // has four digits but is refused for being below 1000.
    if (read.year < 1000 || read.month < 1 || read.month > 12 || read.day < 1 || read.day > daysIn(read.month, read.year))
        return noDate;
    return read;
}

std::variant<Units, std::string> readDistance(std::string_view text) {
    // Unlike a cost, a distance may not be left out, so empty text gets a reason.
    if (trimmed(text).empty()) return std::string("no distance");
    std::variant<Units, std::string> read = readNumber(text, LoneThree::groups);
    // The sign is tested after reading, so a bracketed amount is refused as well, while -0 passes
    // as 0.
    if (const Units* units = std::get_if<Units>(&read); units != nullptr && *units < 0)
        return quoted(trimmed(text)) + " is below 0";
    return read;
}

std::variant<std::optional<Money>, std::string> readCost(std::string_view text) {
    // An empty optional means no cost was given; the string alternative is kept for refusals, so
    // callers must tell the two apart.
    if (trimmed(text).empty()) return std::optional<Money>();
    std::variant<Units, std::string> read = readNumber(text, LoneThree::refused);
    if (const std::string* why = std::get_if<std::string>(&read)) return *why;
    return std::optional<Money>(Money::fromUnits(std::get<Units>(read)));
}

// Stricter than the number reader: no blanks, sign, comma or unit is passed over. Digits may be
// missing before the point but not after it, so .5 is a factor and 5. is not.
std::optional<std::int64_t> readFactor(std::string_view text) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.empty() && decimals.empty()) return std::nullopt;
    // Six digits and nine decimals make at most 15 digits, which fit in 64 bits with room to
    // spare.
    if (whole.size() > 6 || decimals.size() > 9) return std::nullopt;
    for (const std::string_view part : {whole, decimals})
        if (part.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    if (point != std::string_view::npos && decimals.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : whole) value = value * 10 + (c - '0');
    // Decimals are padded to nine places: 1.609344 gives 1609344000.
    for (std::size_t i = 0; i < 9; ++i) value = value * 10 + (i < decimals.size() ? decimals[i] - '0' : 0);
    if (value <= 0) return std::nullopt;
    return value;
}

std::optional<std::int32_t> scaledDistance(Units distance, std::int64_t factor) {
    // Ten-thousandths times billionths: exact in 128 bits.
    __extension__ using Wide = __int128;
    // One whole unit of distance is 10000 times factorOne, or 10^13, in the product. A distance of
    // 421500000 units with factor 1 gives 42150.
    constexpr Wide scale = static_cast<Wide>(10000) * factorOne;
    const Wide product = static_cast<Wide>(distance) * factor;
    Wide whole = product / scale;
    const Wide rest = product % scale;
    // Comparing twice the remainder with the scale finds the half without fractions: 2.5 stays 2
    // and 3.5 becomes 4. This counts on a remainder of 0 or more, which values from readDistance
    // and readFactor give.
    if (rest * 2 > scale || (rest * 2 == scale && whole % 2 != 0)) ++whole;
    // The range is tested after rounding, which can itself carry the result past the limit.
    if (whole < 0 || whole > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(whole);
}

}  // namespace kelvoran
