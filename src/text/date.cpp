/*
 * Writes dates as text, reads them back and counts in months and days, without changing state of
 * its own. The two readers take numbers and marks off the front of a shrinking view, which must be
 * empty at the end; both then pass through checked, so a date that does not exist gives none.
 * dayNumber and dateOfDay are inverses through a count in which 1970-01-01 is day 0.
 */
#include "text/date.hpp"

#include <algorithm>

namespace kelvoran {

namespace {

// Zero-padded to width; values outside [0, 10^width) are clamped into it so
// the date keeps its ten characters in every layout that shows it.
std::string padded(int value, int width) {
    int most = 1;
    for (int i = 0; i < width; ++i) most *= 10;
    const std::string digits = std::to_string(std::clamp(value, 0, most - 1));
    return std::string(static_cast<std::size_t>(width) - digits.size(), '0') + digits;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The digits at the start of text, between least and most of them; takes them off.
std::optional<int> takeNumber(std::string_view& text, std::size_t least, std::size_t most) {
    std::size_t count = 0;
    int value = 0;
    while (count < text.size() && count < most && isDigit(text[count])) value = value * 10 + (text[count++] - '0');
    // A digit left over after the longest allowed run refuses the number, so "123" does not pass
    // as month 12. The text is shortened only on success.
    if (count < least || (count < text.size() && isDigit(text[count]))) return std::nullopt;
    text.remove_prefix(count);
    return value;
}

bool takeMark(std::string_view& text, char mark) {
    if (text.empty() || text.front() != mark) return false;
    text.remove_prefix(1);
    return true;
}

std::optional<Date> checked(int year, int month, int day) {
    // The month is tested before the day because daysInMonth uses it as a table index.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return std::nullopt;
    return Date{year, month, day};
}

}  // namespace

std::string dateText(const Date& date) {
    return padded(date.month, 2) + "-" + padded(date.day, 2) + "-" + padded(date.year, 4);
}

std::string isoDateText(const Date& date) {
    return padded(date.year, 4) + "-" + padded(date.month, 2) + "-" + padded(date.day, 2);
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

std::optional<Date> readDate(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    const std::optional<int> month = takeNumber(text, 1, 2);
    if (!month || text.empty()) return std::nullopt;
    const char mark = text.front();
    if (mark != '-' && mark != '/') return std::nullopt;
    text.remove_prefix(1);
    const std::optional<int> day = takeNumber(text, 1, 2);
    if (!day || !takeMark(text, mark)) return std::nullopt;
    const std::optional<int> year = takeNumber(text, 4, 4);
    if (!year || !text.empty()) return std::nullopt;
    return checked(*year, *month, *day);
}

std::optional<Date> readIsoDate(std::string_view text) {
    const std::optional<int> year = takeNumber(text, 4, 4);
    if (!year || !takeMark(text, '-')) return std::nullopt;
    const std::optional<int> month = takeNumber(text, 2, 2);
    if (!month || !takeMark(text, '-')) return std::nullopt;
    const std::optional<int> day = takeNumber(text, 2, 2);
    if (!day || !text.empty()) return std::nullopt;
    return checked(*year, *month, *day);
}

Date addMonths(const Date& date, int months) {
    // Months counted from year 0: January 31, 1990 plus 1 gives 23881, which divides into year
    // 1990 and remainder 1, February; the day is then cut to 28.
    const long index = static_cast<long>(date.year) * 12 + (date.month - 1) + months;
    const int year = static_cast<int>(index / 12);
    const int month = static_cast<int>(index % 12) + 1;
    return {year, month, std::min(date.day, daysInMonth(year, month))};
}

// The civil-calendar day count of Howard Hinnant's "days_from_civil".
long dayNumber(const Date& date) {
    // Years run from March here, so the leap day falls last and January and February belong to the
    // year before.
    const long year = date.month <= 2 ? date.year - 1 : date.year;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yearOfEra = year - era * 400;
    // March counts as 0 and January as 10: (153 * 10 + 2) / 5 is 306, the days from March 1 to
    // January 1.
    const long dayOfYear = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

Date dateOfDay(long day) {
    day += 719468;
    // Shifted for negative days, as division truncates toward zero and the era must round down.
    const long era = (day >= 0 ? day : day - 146096) / 146097;
    const long dayOfEra = day - era * 146097;
    // Leap days are taken out before dividing by 365: the era's last day, 146096, becomes 145999
    // and gives year 399, not 400.
    const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long shifted = (5 * dayOfYear + 2) / 153;
    const int dayOfMonth = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
    const int month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
    // January and February close the March year, so they fall in the next calendar year.
    const long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<int>(year), month, dayOfMonth};
}

}  // namespace kelvoran
