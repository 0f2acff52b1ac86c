// The values of other trackers' exports: dates and numbers as a server's or a
// phone's locale writes them ("3/14/2026", "14.03.2026", "$1,234.50",
// "1.234,50 €", "42.150"), read exactly or refused with the reason, never
// guessed at.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "text/numbers.hpp"

namespace kelvoran {

struct ExportDate {
    int year = 0, month = 0, day = 0;
    // yyyymmdd: ordered as the dates are.
    std::int32_t key() const { return year * 10000 + month * 100 + day; }
    // mm-dd-yyyy, the program's own form.
    std::string text() const;
    auto operator<=>(const ExportDate&) const = default;
};

// How a date of three numbers is read where the numbers alone do not tell.
enum class DateOrder { unknown, mdy, dmy, ymd };

// "mdy", "dmy" or "ymd"; none for anything else.
std::optional<DateOrder> dateOrderNamed(std::string_view name);

// What a date reads as: the date, the reason it is none, or, without an
// order, both a day-month and a month-day reading (3/4/2026).
struct AmbiguousDate {};
using DateReading = std::variant<ExportDate, std::string, AmbiguousDate>;

// Day, month and a four-digit year apart by "/", "." or "-" (a time after a
// blank or a "T" is passed over); a four-digit year first is year-month-day
// whatever the order. Without an order a day above 12 tells day and month
// apart; two readings of one date (3/3/2026) are the same date.
DateReading readExportDate(std::string_view text, DateOrder order);

// A number of ten-thousandths: a distance before its factor.
using Units = std::int64_t;

// A distance, 0 or more: digits with "," or "." grouping thousands and up to
// four decimals; one separator followed by exactly three digits groups
// (odometers are not kept to thousandths). A unit after it ("km") is passed
// over. The reason when it is none.
std::variant<Units, std::string> readDistance(std::string_view text);

// A cost with its currency anywhere around it ("$1,234.50", "1.234,50 €",
// "-12.5", "(3.00)"): up to four decimals. One separator followed by exactly
// three digits ("1,234") is refused, as it is 1234 in one locale and 1.234 in
// another. Empty text is no cost (none without a reason).
std::variant<std::optional<Money>, std::string> readCost(std::string_view text);

// A factor for distances: digits with a "." and up to nine decimals, above 0,
// in billionths; none for anything else.
std::optional<std::int64_t> readFactor(std::string_view text);
inline constexpr std::int64_t factorOne = 1'000'000'000;

// The distance times the factor, to the nearest whole number (a half to the
// even one); none past the 32-bit range.
std::optional<std::int32_t> scaledDistance(Units distance, std::int64_t factor);

}  // namespace kelvoran
