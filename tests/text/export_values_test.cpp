// Dates and numbers as other trackers write them in their locales: read
// exactly, or refused with the reason, never guessed.
#include <gtest/gtest.h>

#include "text/export_values.hpp"

namespace kelvoran {
namespace {

// Folds the three outcomes of a reading into one text. The last std::get would throw if the
// variant held anything but a date, so the other two are ruled out first.
std::string readAs(std::string_view text, DateOrder order) {
    const DateReading read = readExportDate(text, order);
    if (std::holds_alternative<AmbiguousDate>(read)) return "ambiguous";
    if (const std::string* why = std::get_if<std::string>(&read)) return *why;
    return std::get<ExportDate>(read).text();
}

// With the order unknown, a part above 12 can only be the day: 14.03 is day first and 3/14 month
// first, while 3/4 fits both and is refused as ambiguous. An order that is given is not overruled
// by the numbers, so 14/3 under mdy is month 14 and no date. Finding the order is not enough
// either: 2/29/2026 must be month first, yet that year has no such day.
TEST(ExportDates, LocaleFormsReadAndAmbiguousOnesNeedTheOrder) {
    struct Case {
        const char* text;
        DateOrder order;
        const char* expected;
    } cases[] = {
        {"3/14/2026", DateOrder::unknown, "03-14-2026"},
        {"14.03.2026", DateOrder::unknown, "03-14-2026"},
        {"2026-03-14", DateOrder::unknown, "03-14-2026"},
        {"2026-03-14 18:02:11", DateOrder::unknown, "03-14-2026"},
        {"2026-03-14T18:02:11", DateOrder::dmy, "03-14-2026"},  // year first tells itself
        {" 14.03.2026. ", DateOrder::unknown, "03-14-2026"},
        {"3/3/2026", DateOrder::unknown, "03-03-2026"},         // the same either way
        {"3/4/2026", DateOrder::unknown, "ambiguous"},
        {"3/4/2026", DateOrder::mdy, "03-04-2026"},
        {"3/4/2026", DateOrder::dmy, "04-03-2026"},
        {"14/3/2026", DateOrder::mdy, "'14/3/2026' is not a date"},
        {"3/4/2026", DateOrder::ymd, "'3/4/2026' is not year-month-day"},
        {"2/29/2024", DateOrder::unknown, "02-29-2024"},
        {"2/29/2026", DateOrder::unknown, "'2/29/2026' is not a date"},
        {"31.04.2026", DateOrder::unknown, "'31.04.2026' is not a date"},
        {"3/14/26", DateOrder::mdy, "'3/14/26' has no four-digit year"},
        {"14/03-2026", DateOrder::unknown, "'14/03-2026' is not a date"},
        {"yesterday", DateOrder::unknown, "'yesterday' is not a date"},
        {"13/14/2026", DateOrder::unknown, "'13/14/2026' is not a date"},
    };
    for (const Case& c : cases) EXPECT_EQ(readAs(c.text, c.order), c.expected) << c.text;
}

// An empty cost is a successful reading without a value ("none"), distinct from a refusal, which
// carries its reason. Units are ten-thousandths, so 45 gives 450000.
std::string cost(std::string_view text) {
    const auto read = readCost(text);
    if (const std::string* why = std::get_if<std::string>(&read)) return *why;
    const std::optional<Money> money = std::get<std::optional<Money>>(read);
    return money ? std::to_string(money->units()) : "none";
}

TEST(ExportCosts, CurrencyAndGroupingOfEitherLocaleAndTheAmbiguousRefused) {
    struct Case {
        const char* text;
        const char* units;
    } cases[] = {
        {"$1,234.50", "12345000"},
        {"1.234,50 \xE2\x82\xAC", "12345000"},        // 1.234,50 €
        {"1\xC2\xA0" "234,50\xC2\xA0\xE2\x82\xAC", "12345000"},  // no-break spaces grouping and before the sign
        {"CHF 1'234.50", "12345000"},
        {"45", "450000"},
        {"45.5", "455000"},
        {"12.5000", "125000"},
        {"-$5.00", "-50000"},
        {"($3.00)", "-30000"},
        {"$1,234,567.89", "12345678900"},
        {"", "none"},
        {"1,234", "'1,234' could be 1234 or 1.234 (a locale's grouping or its decimals)"},
        {"1.23456", "'1.23456' has more than four decimals"},
        {"12,34,5", "'12,34,5' is not a number"},
        {"1.234.5,6.7", "'1.234.5,6.7' is not a number"},
        {"free", "'free' is not a number"},
        {"99999999999999999999", "'99999999999999999999' is too large"},
    };
    for (const Case& c : cases) EXPECT_EQ(cost(c.text), c.units) << c.text;
}

// Distances settle what costs refuse: 42,150 is taken as grouped. They are also in ten-thousandths
// until scaledDistance, which multiplies by the factor and returns whole miles.
TEST(ExportDistances, GroupedOrWithDecimalsAndScaledToTheNearestMile) {
    // An empty text is a refusal here, unlike in readCost.
    const auto distance = [](std::string_view text) {
        const auto read = readDistance(text);
        if (const std::string* why = std::get_if<std::string>(&read)) return *why;
        return std::to_string(std::get<Units>(read));
    };
    EXPECT_EQ(distance("42150"), "421500000");
    EXPECT_EQ(distance("42,150"), "421500000");
    EXPECT_EQ(distance("42.150"), "421500000");  // a lone separator and three digits groups
    EXPECT_EQ(distance("42150.5 km"), "421505000");
    EXPECT_EQ(distance("1.042.150,25"), "10421502500");
    EXPECT_EQ(distance("-5"), "'-5' is below 0");
    EXPECT_EQ(distance(""), "no distance");

    // A factor is held in billionths, so 0.621371 becomes 621371000.
    const std::int64_t toMiles = *readFactor("0.621371");
    EXPECT_EQ(toMiles, 621371000);
    // 642100000 units are 64210; times 0.621371 that is 39898.23, rounded to 39898.
    EXPECT_EQ(scaledDistance(642100000, toMiles), 39898);  // 64210 km
    EXPECT_EQ(scaledDistance(25000, factorOne), 2);        // 2.5: a half to the even one
    EXPECT_EQ(scaledDistance(35000, factorOne), 4);
    // This is 2147483647.5: the half goes to the even 2147483648, one more than a signed 32-bit
    // number holds.
    EXPECT_EQ(scaledDistance(21474836475000, factorOne), std::nullopt);  // past 32 bits
    // Digits must follow a point but need not precede it: "1." is refused and ".5" below is read.
    // The last case has ten decimals, one more than billionths can hold.
    for (const char* wrong : {"0", "-1", "abc", "1.", ".", "", "1,5", "1.0000000001"})
        EXPECT_EQ(readFactor(wrong), std::nullopt) << wrong;
    EXPECT_EQ(readFactor(".5"), 500000000);
}

}  // namespace
}  // namespace kelvoran
