// The system date and its text, and the calendar the time intervals count in.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace kelvoran {

struct Date {
    int year = 1990;
    int month = 1;
    int day = 1;

    // Earlier dates first: year, then month, then day.
    auto operator<=>(const Date&) const = default;
};

// mm-dd-yyyy.
std::string dateText(const Date& date);
// yyyy-mm-dd (ISO 8601), as the files for scripts write a day.
std::string isoDateText(const Date& date);

bool isLeapYear(int year);
int daysInMonth(int year, int month);

// A date as a person types it and F5 stores it: mm-dd-yyyy, a month or day of
// one digit, "/" in place of "-" (the same mark twice), blanks around it; the
// year of four digits. None for anything else, or a day the calendar lacks.
std::optional<Date> readDate(std::string_view text);

// yyyy-mm-dd, as the history's Recorded field begins; none otherwise.
std::optional<Date> readIsoDate(std::string_view text);

// The months later, the day kept within the month: 08-31 and 6 months is
// 02-28, or 02-29 in a leap year.
Date addMonths(const Date& date, int months);

// Days from 01-01-1970 (negative before it), so that days can be counted and
// added; dateOfDay is its inverse.
long dayNumber(const Date& date);
Date dateOfDay(long day);

}  // namespace kelvoran
